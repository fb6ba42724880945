// The SDL platform's vibration: the first game controller that rumbles, else the first
// haptic device with a rumble effect; opened on first use, closed with the platform.
// Internal to the SDL backend.
#pragma once
#include "engine/backends/sdl2/SdlPlatform.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace engine {

struct SdlPlatform::Rumbler {
    Rumbler();
    ~Rumbler();
    bool Pulse(float strength, int milliseconds);

    bool initialised = false;
    _SDL_GameController* controller = nullptr;
    _SDL_Haptic* haptic = nullptr;
};

}  // namespace engine
