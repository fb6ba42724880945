// Game controllers for the SDL platform: hot-plug, buttons and axes as Input data.
#include "engine/backends/sdl2/SdlControllers.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

SdlPlatform::Controllers::Controllers() {
    // SDL counts subsystem starts, and the rumble code starts this one too. The flag lets the
    // destructor give back a start only when this one succeeded.
    initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!initialised) Log::Warning(std::string("no game controller support: ") + SDL_GetError());
}

SdlPlatform::Controllers::~Controllers() {
    // Pads are closed while the subsystem still runs; after the quit their handles would no longer
    // be valid.
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
    if (initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlPlatform::Controllers::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here; SDL also reports the controllers present at start-up.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                Log::Warning(std::string("game controller not opened: ") + SDL_GetError());
                return true;
            }
            // The device index only serves for opening. Later button, axis and removal events
            // carry the instance id, so the map is keyed by that.
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads.count(id)) {
                SDL_GameControllerClose(c);  // opened twice: SDL counts references
                return true;
            }
            pads[id].controller = c;
            const char* name = SDL_GameControllerName(c);
            Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
            input.ControllersConnected(int(pads.size()));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads.find(e.cdevice.which);  // an instance id here
            // A controller that failed to open has no entry, so its removal changes nothing.
            if (it == pads.end()) return true;
            // No button-up events follow from an unplugged pad, so whatever it still held is
            // released here; otherwise Input would keep those buttons down.
            for (const std::string& button : it->second.held) input.ButtonReleased(button);
            SDL_GameControllerClose(it->second.controller);
            pads.erase(it);
            Log::Info("game controller disconnected");
            input.ControllersConnected(int(pads.size()));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
            // SDL has no name for a button it doesn't know; the event still counts as handled.
            if (!name) return true;
            auto it = pads.find(e.cbutton.which);
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                input.ButtonPressed(name);
                // Input is told of the press even when the pad isn't in the map; only known pads
                // record it for release on unplugging.
                if (it != pads.end()) it->second.held.push_back(name);
            } else {
                input.ButtonReleased(name);
                if (it != pads.end()) std::erase(it->second.held, std::string(name));
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const SDL_GameControllerAxis axis = SDL_GameControllerAxis(e.caxis.axis);
            const char* name = SDL_GameControllerGetStringForAxis(axis);
            if (!name) return true;
            // The raw range is lopsided, -32768 to 32767. Dividing by 32767 gives exactly 1 at the
            // top but about -1.00003 at the bottom, which the clamp brings back to -1.
            float value = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
            // SDL's y axes grow downwards; the engine's screen y grows upwards.
            if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) value = -value;
            input.AxisMoved(name, value);
            return true;
        }
        default: return false;
    }
}

}  // namespace engine
