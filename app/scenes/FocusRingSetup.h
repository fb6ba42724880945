// The focus ring and the large pointer for play with the keyboard or a game controller:
// one persistent interface canvas above every scene's, so the ring carries on across
// scene switches. The pictures are drawn here. Leans on game/ui/FocusRing.
#pragma once

namespace engine {
class Engine;
}

namespace app {

void InstallFocusRing(engine::Engine& engine);

}  // namespace app
