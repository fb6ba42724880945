// The painting scene's objects for going through the body parts: the home, back and next
// buttons (top left, in the holder the finale slides away), the hint hand over the next
// button, and the guide hand that traces the current body part's outline with its prompt.
#pragma once
#include "engine/core/Engine.h"
#include "game/painting/DaublyManager.h"

namespace app {

// Called while the canvas object is still inactive; `ui` is the painting interface.
void BuildPaintingSequence(engine::Engine& e, Quillby::Sketchory::DaublyManager& paint, engine::Object& ui);

}  // namespace app
