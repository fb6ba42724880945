// The clock of one tween: delay, loops, the eased fraction of each frame and the single
// ending. It knows nothing of the value's type (ValueCore.h) or of the frame loop
// (TweenManager.cpp).
#include "tween/detail/TweenCore.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace tween::detail {
namespace {

// A throwing callback must not take the other tweens of the frame down with it.
void Call(const std::function<void()>& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("tween ") + what + " callback failed: " + e.what());
    } catch (...) {
        engine::Log::Error(std::string("tween ") + what + " callback failed with an unknown exception");
    }
}

}  // namespace

long long TweenCore::CurrentLoop() const {
    if (duration <= 0.0f) return 0;
    long long k = (long long)std::floor(elapsed / double(duration));
    if (!Endless() && k >= loops) k = loops - 1;
    return k < 0 ? 0 : k;
}

void TweenCore::Advance(double seconds) {
    if (delayElapsed < double(delay)) {
        delayElapsed += seconds;
        if (delayElapsed < double(delay)) return;
        seconds = delayElapsed - double(delay);  // the part of this frame after the delay
    }
    if (!started) {
        started = true;
        Capture();
    }
    elapsed += seconds;
    // A zero-length tween has nothing to play: it ends on its first frame, endless or not.
    if (duration <= 0.0f || (!Endless() && elapsed >= double(duration) * loops)) {
        End(true);
        return;
    }
    long long k = (long long)std::floor(elapsed / double(duration));
    double local = elapsed - double(k) * double(duration);
    float u = float(local / double(duration));
    bool backwards = loopType == LoopType::Yoyo && (k % 2 == 1);
    Show(k, Evaluate(ease, backwards ? 1.0f - u : u));
}

void TweenCore::ShowEnd() {
    if (Endless()) {
        // Endless tweens end where their current loop would, played forwards; for
        // Incremental that is the current loop's end, so a spin does not jump back.
        Show(CurrentLoop(), 1.0f);
        return;
    }
    long long last = loops - 1;
    bool backwards = loopType == LoopType::Yoyo && (last % 2 == 1);
    Show(last, backwards ? 0.0f : 1.0f);
}

void TweenCore::End(bool complete, bool silent) {
    if (!active) return;
    active = false;
    if (!TargetAlive()) silent = true;
    if (complete && !silent) {
        if (!started) {
            started = true;
            Capture();
        }
        ShowEnd();
    }
    // Taken out first: the callbacks may reach this tween again (Kill, new options).
    auto completed = std::move(onComplete);
    auto killed = std::move(onKill);
    onComplete = nullptr;
    onKill = nullptr;
    Release();
    if (silent) return;
    if (complete) Call(completed, "completion");
    Call(killed, "kill");
}

}  // namespace tween::detail
