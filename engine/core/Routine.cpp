#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace detail {
RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}
}  // namespace detail

using detail::RoutineState;
using detail::WaitKind;

namespace {
// The state of the routine being resumed right now, so await_transform can find the
// clock. Routines only run on the main thread.
thread_local RoutineScheduler* currentScheduler = nullptr;
}  // namespace

bool RoutineHandle::IsRunning() const {
    auto s = state.lock();
    return s && !s->stopped && !s->finished;
}

void RoutineHandle::Stop() {
    auto s = state.lock();
    if (!s || s->stopped || s->finished) return;
    s->stopped = true;
    // The frame is destroyed by the scheduler once it is not executing.
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
    state->finished = true;
}

namespace {
std::suspend_always Suspend(RoutineState& s, WaitKind kind, double wakeAt = 0.0, std::function<bool()> cond = {}) {
    s.wait = kind;
    s.wakeAt = wakeAt;
    s.condition = std::move(cond);
    return {};
}

}  // namespace

// The scheduler keeps the clock; a routine reaches it through its state.
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    double g = 0, r = 0;
    long long f = 0;
    if (state->scheduler) state->scheduler->ReadClock(g, r, f);
    state->suspendedFrame = f;
    return Suspend(*state, WaitKind::GameTime, g + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    double g = 0, r = 0;
    long long f = 0;
    if (state->scheduler) state->scheduler->ReadClock(g, r, f);
    state->suspendedFrame = f;
    return Suspend(*state, WaitKind::RealTime, r + w.seconds);
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    double g = 0, r = 0;
    long long f = 0;
    if (state->scheduler) state->scheduler->ReadClock(g, r, f);
    state->suspendedFrame = f;
    return Suspend(*state, WaitKind::NextFrame);
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) { return Suspend(*state, WaitKind::EndOfFrame); }
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    return Suspend(*state, WaitKind::Condition, 0.0, std::move(w.condition));
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    auto c = std::move(w.condition);
    return Suspend(*state, WaitKind::Condition, 0.0, [c] { return !c(); });
}
std::suspend_always Routine::promise_type::await_transform(RoutineHandle h) {
    return Suspend(*state, WaitKind::Condition, 0.0, [h] { return !h.IsRunning(); });
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : live) s->stopped = true;
    Collect();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.handle) return {};
    if (owner && !owner->IsActiveAndEnabled()) {
        Log::Warning("a routine cannot start on a disabled or inactive component");
        return {};
    }
    std::shared_ptr<RoutineState> s = routine.handle.promise().state;
    s->handle = routine.handle;
    routine.handle = {};  // the state owns the frame from now on
    s->owner = owner;
    s->scheduler = this;
    live.push_back(s);
    RoutineHandle h{s};
    Step(s);  // run at once up to the first wait
    return h;
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineState>& s) {
    if (s->stopped || s->finished) return;
    s->wait = WaitKind::None;
    s->running = true;
    RoutineScheduler* outer = currentScheduler;
    currentScheduler = this;
    s->handle.resume();
    currentScheduler = outer;
    s->running = false;
    if (s->handle.done()) s->finished = true;
}

bool RoutineScheduler::Ready(const RoutineState& s, double game, double real, long long frame) const {
    switch (s.wait) {
        case WaitKind::GameTime: return frame > s.suspendedFrame && game >= s.wakeAt;
        case WaitKind::RealTime: return frame > s.suspendedFrame && real >= s.wakeAt;
        case WaitKind::NextFrame: return frame > s.suspendedFrame;
        case WaitKind::Condition: return s.condition && s.condition();
        case WaitKind::EndOfFrame:
        case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFramePhase() {
    double g = 0, r = 0;
    long long f = 0;
    clock(g, r, f);
    // Routines started while resuming wait for the next pass.
    auto snapshot = live;
    for (auto& s : snapshot)
        if (!s->stopped && !s->finished && s->wait != WaitKind::EndOfFrame && Ready(*s, g, r, f)) Step(s);
    Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
    auto snapshot = live;
    for (auto& s : snapshot)
        if (!s->stopped && !s->finished && s->wait == WaitKind::EndOfFrame) Step(s);
    Collect();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& s : live)
        if (s->owner == owner) s->stopped = true;
    Collect();
}

size_t RoutineScheduler::LiveCount() const {
    size_t n = 0;
    for (auto& s : live)
        if (!s->stopped && !s->finished) ++n;
    return n;
}

void RoutineScheduler::Collect() {
    // A frame that is executing (a routine that stopped itself) is freed on a later pass.
    // Destroying the frame releases the promise's share of the state; ours goes below.
    std::vector<std::shared_ptr<RoutineState>> keep;
    keep.reserve(live.size());
    for (auto& s : live) {
        if ((s->stopped || s->finished) && !s->running) {
            auto h = s->handle;
            s->handle = {};
            if (h) h.destroy();
        } else {
            keep.push_back(s);
        }
    }
    live.swap(keep);
}

}  // namespace engine
