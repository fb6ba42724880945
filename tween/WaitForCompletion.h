// Waiting for a tween from a step routine: `co_await tween::WaitForCompletion(t);` resumes
// the routine in the first routine phase after the tween has ended, completed or killed
// (at once for an empty or already ended handle). A wait on the routine's owner side, not
// a callback: the tween is not kept alive by it.
#pragma once
#include "engine/core/Routine.h"
#include "tween/Tween.h"

namespace tween {

inline engine::WaitUntil WaitForCompletion(Tween tween) {
    return engine::WaitUntil{[tween] { return !tween.IsActive(); }};
}

}  // namespace tween
