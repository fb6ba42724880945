// What the app hands to the scenes it builds: the running platform and the frame's draw
// list. Scenes reach everything else through the engine.
#pragma once
#include "engine/backends/Platform.h"
#include "engine/gfx/DrawList.h"

namespace app {

struct GameContext {
    engine::Platform* platform = nullptr;
    engine::DrawList* frame = nullptr;
};

}  // namespace app
