/*
 * Converts languages between enumeration values and stored names, keeps the language preference,
 * and loads the panel's pictures on demand. An enumeration value is used directly as an index into
 * Localization::Languages(), so that list must keep the order of Languages.
 */
#include "game/settings/LanguageConstants.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/settings/Localization.h"

namespace Quillby::Core {

namespace {
// Fills the caller's cache variable through the reference. While it is null every call loads
// again, so a load that gave null is retried.
std::shared_ptr<engine::Texture> Cached(std::shared_ptr<engine::Texture>& cache, const std::string& resource) {
    if (!cache) cache = Localization::Resource(resource);
    return cache;
}
std::shared_ptr<engine::Texture> tabOn, tabOff, toggleOn, toggleOff;
}  // namespace

std::string NameOf(Languages value) {
    const auto& names = Localization::Languages();
    const size_t i = size_t(value);
    return i < names.size() ? names[i] : std::string();
}

// On failure value is left untouched, so callers must test the result before reading it.
bool ParseLanguage(const std::string& name, Languages& value) {
    const auto& names = Localization::Languages();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            value = Languages(i);
            return true;
        }
    return false;
}

std::string LanguageConstants::Language() {
    // Returns the stored text unchecked; LanguageSelect passes it through ParseLanguage before
    // using it.
    return engine::Engine::Current().Prefs().GetString(kCurrentLanguageKey, NameOf(Languages::English));
}

void LanguageConstants::SetLanguage(const std::string& language) {
    engine::Engine::Current().Prefs().SetString(kCurrentLanguageKey, language);
}

// With "CurrentLanguage" German and "Language" French, the run starts in German and "Language"
// becomes German. With no valid "CurrentLanguage" and "Language" French, French is used and stored
// under "CurrentLanguage".
std::string LanguageConstants::StartLanguage(engine::Preferences& prefs, const std::vector<std::string>& locales) {
    constexpr const char* kRowKey = "Language";  // daubly::ChangeLanguage's
    Languages parsed;
    std::string language;
    const std::string current = prefs.GetString(kCurrentLanguageKey, "");
    const std::string row = prefs.GetString(kRowKey, "");
    if (ParseLanguage(current, parsed)) {
        language = current;
    } else {
        language = ParseLanguage(row, parsed) ? row : Localization::FromLocales(locales);
        prefs.SetString(kCurrentLanguageKey, language);
    }
    // A "Language" that was never stored stays that way; only an existing, different one is
    // rewritten.
    if (!row.empty() && row != language) {
        engine::Log::Info("language keys out of step (\"" + row + "\", \"" + language + "\"): both now " + language);
        prefs.SetString(kRowKey, language);
    }
    return language;
}

std::shared_ptr<engine::Texture> LanguageConstants::TabOn() { return Cached(tabOn, std::string(tabButtonUI) + "Selected"); }
std::shared_ptr<engine::Texture> LanguageConstants::TabOff() { return Cached(tabOff, std::string(tabButtonUI) + "UnSelected"); }
std::shared_ptr<engine::Texture> LanguageConstants::ToggleOn() { return Cached(toggleOn, std::string(toggleButtonUI) + "on"); }
std::shared_ptr<engine::Texture> LanguageConstants::ToggleOff() { return Cached(toggleOff, std::string(toggleButtonUI) + "off"); }

}  // namespace Quillby::Core
