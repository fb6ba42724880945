// The keepsake buttons in the scenes: the animation scene's button (top right) and the
// settings panel's gallery and print buttons (General page). Every one acts only after
// the parental gate: the files leave the play area. Object names for scripts:
// "KeepsakeButton", "GalleryButton", "PrintButton".
#pragma once
#include "app/export/KeepsakeButton.h"
#include "app/scenes/OverlayScene.h"
#include "engine/core/Engine.h"

namespace app {

// Turns the object (a button with its picture) into a keepsake button of `kind`: the
// progress bar along its foot, the tick, and the gated tap that starts it.
KeepsakeButton* AttachKeepsake(engine::Engine& e, engine::Object* button, KeepsakeButton::Kind kind);

// The animation scene's button, in `area` (the safe area).
void AddAnimationKeepsakeButton(engine::Engine& e, engine::Object* area);

// The settings page's two buttons (the gallery one on desktops only).
void AddKeepsakeSettingsButtons(engine::Engine& e, OverlayParts& parts, engine::Object* page);

}  // namespace app
