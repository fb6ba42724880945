// What every backend provides to the game: events in, frames out, the screen's size,
// the outside world (URLs). SDL2 and headless implement it; the app picks one. Nothing
// above the backends depends on which one runs.
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/gfx/DrawList.h"

namespace engine {

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin at the lower left
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual const char* Name() const = 0;                    // "sdl2", "headless"
    // Feeds the events since the last call into `input`; false once the user closed the game.
    virtual bool PumpEvents(Input& input) = 0;
    // Waits until the next frame is due, feeding the events that arrive meanwhile into
    // `input` (PumpEvents still takes the rest); false once the user closed the game. A
    // backend whose Present already waits for the display, or that runs on a fixed step,
    // returns at once.
    virtual bool WaitForNextFrame(Input& input) { return true; }
    virtual void Present(const DrawList& frame) = 0;         // shows (or renders) one frame
    virtual glm::ivec2 ScreenSize() const = 0;               // pixels
    virtual SafeArea GetSafeArea() const {
        auto s = ScreenSize();
        return {0, 0, float(s.x), float(s.y)};
    }
    virtual bool OpenURL(const std::string& url) = 0;        // false when it could not be handed on
    // The user's preferred locales, most wanted first ("fr-CA", "ja"); empty when unknown.
    virtual std::vector<std::string> PreferredLocales() const { return {}; }
    // A short vibration (strength 0..1) on a device that can; false when there is none.
    virtual bool Rumble(float strength, int milliseconds) { return false; }
    // Seconds since the previous frame: the wall clock in a window, a fixed step headless.
    virtual double FrameDelta() = 0;
    // Seconds the last Present spent handing the frame to the display (in a window with
    // vsync mostly the wait for the display's next refresh); 0 where there is no display.
    virtual double LastSwapSeconds() const { return 0; }

    // Called when the system is about to send the game to the background or end it (the
    // last safe moment to finish writes). May run on a thread of the system's.
    std::function<void()> whenSuspending;
};

}  // namespace engine
