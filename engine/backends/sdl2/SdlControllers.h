// The SDL platform's game controllers: opened as SDL reports them connected (also those
// present at start-up), closed when unplugged, their buttons and axes handed to Input by
// SDL's names. Internal to the SDL backend.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/backends/sdl2/SdlPlatform.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

struct SdlPlatform::Controllers {
    Controllers();
    ~Controllers();
    // True when `e` was a controller event (then handled).
    bool Handle(const SDL_Event& e, Input& input);

    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::vector<std::string> held;  // let go when the controller is unplugged
    };
    bool initialised = false;
    std::map<int, Pad> pads;  // by joystick instance id
};

}  // namespace engine
