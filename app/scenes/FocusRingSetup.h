// The focus ring and the large pointer for play with the keyboard or a game controller:
// one persistent interface canvas above every scene's, so the ring carries on across
// scene switches. The pictures are drawn here. Leans on game/ui/FocusRing.
#pragma once
#include <glm/vec2.hpp>

namespace engine {
class Engine;
class Object;
class RectTransform;
}  // namespace engine

namespace app {

void InstallFocusRing(engine::Engine& engine);

// A place the keyboard's or a controller's pointer moves and presses in, as a finger would
// there: `parent`'s rectangle inset by `offsetMin` (from its lower left) and `offsetMax` (from
// its upper right, negative inwards), in canvas units. It has no picture and takes no taps.
engine::RectTransform* AddPointerArea(engine::Engine& engine, engine::Object* parent, glm::vec2 offsetMin,
                                      glm::vec2 offsetMax);

}  // namespace app
