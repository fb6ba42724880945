// When a window's next frame may start, for a display whose swap does not wait for the
// refresh: one refresh after the previous frame began, or sooner when input is waiting so
// a finger's paint is shown by the next frame instead of a refresh later. A press, a
// release or a key starts the frame at once; pointer motion alone waits at least half a
// refresh (a fast mouse would otherwise drive the loop at its own report rate).
// Pure arithmetic on seconds; the backend does the waiting.
#pragma once

namespace engine {

enum class InputWaiting { Nothing, Motion, Press };

struct FramePacer {
    double period = 1.0 / 60.0;  // seconds between frames when nothing is waiting

    // Seconds still to wait at `now` before a frame may start (0: start it now), for a
    // previous frame that started at `lastStart`. Never more than one period, so a frame
    // that ran late is followed at once rather than caught up.
    double Wait(double lastStart, double now, InputWaiting waiting) const {
        const double gap = waiting == InputWaiting::Press ? 0.0 : waiting == InputWaiting::Motion ? period / 2 : period;
        const double wait = lastStart + gap - now;
        return wait > 0 ? (wait < period ? wait : period) : 0.0;
    }
};

}  // namespace engine
