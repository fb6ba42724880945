// The pages of the settings panel's tabs, each built into its page object.
#pragma once
#include "app/scenes/OverlayScene.h"

namespace app {

void BuildGeneralPage(engine::Engine& e, OverlayParts& parts, engine::Object* page);
void BuildLanguagePage(engine::Engine& e, OverlayParts& parts, engine::Object* page);
void BuildHelpPage(engine::Engine& e, OverlayParts& parts, engine::Object* page);
void BuildAboutPage(engine::Engine& e, OverlayParts& parts, engine::Object* page);

}  // namespace app
