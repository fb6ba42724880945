// The SDL platform's ties to the desktop around the game: preferred locales and rumble.
#include <SDL.h>

#include <algorithm>

#include "engine/backends/sdl2/SdlRumbler.h"
#include "engine/core/Log.h"

namespace engine {

std::vector<std::string> SdlPlatform::PreferredLocales() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The array ends at an entry without a language. A country is optional: "en" with "GB" gives
    // "en-GB", without it plain "en".
    for (SDL_Locale* l = locales; l->language; ++l)
        out.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : std::string()));
    // One free releases the whole array along with its strings, which is why they were copied
    // first.
    SDL_free(locales);
    return out;
}

bool SdlPlatform::Rumble(float strength, int milliseconds) {
    // The search for a device waits for the first call, and the device found then is kept for
    // later pulses.
    if (!rumbler) rumbler = std::make_unique<Rumbler>();
    return rumbler->Pulse(strength, milliseconds);
}

SdlPlatform::Rumbler::Rumbler() {
    initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    if (!initialised) return;
    // Takes the first controller that can rumble. Haptic devices are tried only when there is
    // none, and unsuitable devices are closed again at once.
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c)) controller = c;
        else if (c) SDL_GameControllerClose(c);
    }
    for (int i = 0; i < SDL_NumHaptics() && !controller && !haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic = h;
        else if (h) SDL_HapticClose(h);
    }
    if (!controller && !haptic) Log::Info("no device that vibrates: haptics do nothing");
}

SdlPlatform::Rumbler::~Rumbler() {
    if (controller) SDL_GameControllerClose(controller);
    if (haptic) SDL_HapticClose(haptic);
    if (initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

bool SdlPlatform::Rumbler::Pulse(float strength, int milliseconds) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    // A negative duration becomes 0; cast directly, -1 would wrap to about 49 days.
    const Uint32 ms = Uint32(std::max(0, milliseconds));
    if (controller) {
        // Both motors get the same level: a strength of 0.5 gives 32767 of 65535.
        const Uint16 level = Uint16(s * 0xFFFF);
        return SDL_GameControllerRumble(controller, level, level, ms) == 0;
    }
    return haptic && SDL_HapticRumblePlay(haptic, s, ms) == 0;
}

}  // namespace engine
