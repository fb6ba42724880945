// Configuration variants.
#include "game/flow/ConfigurationManager.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/Analytics.h"
#include "game/services/EventVocabulary.h"
#include "tween/To.h"

namespace Quillby::Sketchory {
namespace {
// Selects one entry of the scene's variant list and remembers the choice in the preferences.
// ApplyStoredVariant feeds the saved id through ApplyVariant, so it is stored again and its label
// is reported like a new one.
constexpr const char* kConfigLabels[] = {"config_a", "config_b", "config_c"};
}

const TestVariant& ConfigurationManager::CurrentVariant() const {
    static const TestVariant none;
    if (testVariant.empty()) return none;
    if (variantIndex >= 0 && size_t(variantIndex) < testVariant.size()) return testVariant[size_t(variantIndex)];
    return testVariant[0];
}

void ConfigurationManager::ApplyVariant(int id) {
    engine::Log::Info("VARIANT " + std::to_string(id) + " APPLIED");
    variantIndex = id;
    GetEngine().Prefs().SetString("ABTestID_ANDROID", std::to_string(id));
    // Keeps the index inside the three labels: id 1 reports config_b, while id 7 is already stored
    // by now but reports nothing.
    if (id < 0 || id > 2) return;
    tween::DelayedCall(3.0f, [id] { Analytics::SetUserProperty(EventTexts::ConfigProperty, kConfigLabels[id]); }, true).SetTarget(*this);
}

void ConfigurationManager::ApplyStoredVariant() {
    const engine::Preferences& prefs = GetEngine().Prefs();
    if (!prefs.HasKey("ABTestID_ANDROID")) return;
    const std::string text = prefs.GetString("ABTestID_ANDROID");
    int id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be a number: "2x" stops before its end and is ignored.
    if (ec != std::errc() || end != text.data() + text.size()) return;
    ApplyVariant(id);
}

}  // namespace Quillby::Sketchory
