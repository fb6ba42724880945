// The overlay scene "Quillby", loaded on top of every full-screen scene: the settings
// button, the settings panel with its tabs, the privacy notice, the rate-us panel, the
// parental gate in front of everything that leaves the play area, and the loading panel.
// Its objects are new after every scene switch and reached through the service object's
// `settings`; its pictures are kept from one build to the next (OverlayPictures.h). The pieces are built by the Overlay*.cpp files, each from the parts made
// before it.
#pragma once
#include "app/scenes/GameContext.h"
#include "engine/core/Engine.h"

namespace Quillby::Core {
class Settings;
}
namespace daubly {
class ChangeLanguage;
}

namespace app {

inline constexpr const char* kOverlaySceneName = "Quillby";
inline constexpr int kOverlayBuildIndex = 4;

void RegisterOverlayScene(engine::Engine& engine, GameContext& context);
// Adds the overlay on top of the loaded scenes (at the end of this frame) unless it is
// loaded already; nothing when it is not registered.
void LoadOverlay(engine::Engine& engine);

// What the overlay's builders share.
struct OverlayParts {
    engine::Object* canvas = nullptr;  // the overlay's root canvas
    Quillby::Core::Settings* settings = nullptr;
    daubly::ChangeLanguage* changeLanguage = nullptr;  // the language row, which re-fits localised pictures
};

// The builders, in the order the overlay calls them (later ones draw on top).
void BuildOverlaySettingsPanel(engine::Engine& e, OverlayParts& parts);
void BuildOverlayRateUsPanel(engine::Engine& e, OverlayParts& parts);
void BuildOverlayPrivacyPopUp(engine::Engine& e, OverlayParts& parts);
void BuildOverlayGate(engine::Engine& e, OverlayParts& parts);

}  // namespace app
