// Step routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine FadeIn() {
//       co_await WaitSeconds{0.5f};          // game time (scaled; never ends at scale 0)
//       co_await WaitRealSeconds{1.0f};      // real time (unscaled)
//       co_await NextFrame{};                // the next frame's routine phase
//       co_await EndOfFrame{};               // after this frame has been drawn
//       co_await WaitUntil{[&] { return done; }};
//       co_await otherHandle;                // until another routine has finished
//   }
//   RoutineHandle h = StartRoutine(FadeIn());  // runs at once up to its first wait
//
// A routine stops when it returns, when Stop() is called on its handle (also from inside
// itself), or when its owning component is disabled or destroyed. Write routines as
// member functions or free functions taking their inputs by value: a lambda coroutine's
// captures die with the lambda. Exceptions escaping a routine are logged and end it.
#pragma once
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Component;
class RoutineScheduler;

struct WaitSeconds { float seconds; };
struct WaitRealSeconds { float seconds; };
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

class RoutineHandle;

namespace detail {

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Condition };

struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0.0;             // for the two time waits
    long long suspendedFrame = 0;    // a NextFrame wait needs a later frame than this
    std::function<bool()> condition; // true = resume
    bool running = false;            // inside resume(): destruction must wait
    bool stopped = false;
    bool finished = false;
    RoutineScheduler* scheduler = nullptr;
    ~RoutineState();
};

}  // namespace detail

class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;  // not yet finished or stopped
    void Stop();             // safe from inside the routine itself; idempotent
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    friend class Routine;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state(std::move(s)) {}
    std::weak_ptr<detail::RoutineState> state;
};

// The coroutine return type. A Routine does nothing until given to StartRoutine.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(RoutineHandle h);
    };

    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> handle;
};

// Owns the live routines and resumes them; the frame loop calls the two Resume phases.
class RoutineScheduler {
public:
    using Clock = std::function<void(double& gameTime, double& realTime, long long& frame)>;
    explicit RoutineScheduler(Clock clock) : clock(std::move(clock)) {}
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, Component* owner);
    void StopAllOf(const Component* owner);
    void ResumeFramePhase();   // time, frame and condition waits
    void ResumeEndOfFrame();   // end-of-frame waits
    size_t LiveCount() const;
    void ReadClock(double& game, double& real, long long& frame) const { clock(game, real, frame); }

private:
    friend struct detail::RoutineState;
    void Step(const std::shared_ptr<detail::RoutineState>& s);
    bool Ready(const detail::RoutineState& s, double game, double real, long long frame) const;
    void Collect();
    Clock clock;
    std::vector<std::shared_ptr<detail::RoutineState>> live;
};

}  // namespace engine
