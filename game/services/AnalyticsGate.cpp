/*
 * Holds gated events back until a readiness check, run on a worker thread, has answered.
 * Initialize queues its callback and starts the worker if no check is under way; RunCheck stores
 * the answer, opens the gate and runs the queued callbacks. From then on LogEvent passes names
 * through Analytics::ServiceName to Analytics::Send, even when the answer was one of the
 * Unavailable values.
 */
#include "game/services/AnalyticsGate.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/Analytics.h"

namespace {
struct GateState {
    std::recursive_mutex lock;  // the lock of initializedCallbacks, guarding all three; callbacks run under it and may send gated events
    bool initialized = false;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    std::vector<AnalyticsGate::Callback> initializedCallbacks;
    bool checking = false;
    std::function<DependencyStatus()> check = [] { return DependencyStatus::Available; };
    std::jthread worker;  // joined when replaced and at exit
};

GateState& State() {
    static GateState state;
    return state;
}

void RunCheck() {
    GateState& s = State();
    std::function<DependencyStatus()> check;
    {
        std::lock_guard guard(s.lock);
        // The check is copied and then run without the lock, so a slow one does not block
        // IsInitialized or LogEvent. An empty function counts as UnavailableOther.
        check = s.check;
    }
    const DependencyStatus result = check ? check() : DependencyStatus::UnavailableOther;
    std::vector<AnalyticsGate::Callback> callbacks;
    {
        std::lock_guard guard(s.lock);
        s.dependencyStatus = result;
        s.initialized = true;  // whatever the answer: the gate stops waiting
        s.checking = false;
        // The list is emptied before the calls. A callback that calls Initialize again finds the
        // gate open and is answered directly.
        callbacks.swap(s.initializedCallbacks);
        for (auto& callback : callbacks)
            if (callback) callback(result);
    }
}
}  // namespace

void AnalyticsGate::Initialize(Callback callback) {
    GateState& s = State();
    std::unique_lock guard(s.lock);
    if (s.initialized) {
        const DependencyStatus status = s.dependencyStatus;
        guard.unlock();
        if (callback) callback(status);
        return;
    }
    s.initializedCallbacks.push_back(std::move(callback));
    // A check is already running and will serve the callback just queued.
    if (s.checking) return;
    s.checking = true;
    // Released before the join, because RunCheck needs this lock to finish; holding it here would
    // deadlock.
    guard.unlock();
    if (s.worker.joinable()) s.worker.join();
    s.worker = std::jthread(RunCheck);
}

bool AnalyticsGate::IsInitialized() {
    std::lock_guard guard(State().lock);
    return State().initialized;
}

DependencyStatus AnalyticsGate::Status() {
    std::lock_guard guard(State().lock);
    return State().dependencyStatus;
}

void AnalyticsGate::LogEvent(const std::string& eventname) {
    if (!IsInitialized()) return;
    const std::string name = Quillby::Sketchory::Analytics::ServiceName(eventname);
    engine::Log::Info(name);
    Quillby::Sketchory::Analytics::Send(name, {});
}

void AnalyticsGate::LogEvent(const std::string& eventtype, const std::string& measurement, double amount) {
    if (!IsInitialized()) return;
    Quillby::Sketchory::Analytics::Send(Quillby::Sketchory::Analytics::ServiceName(eventtype),
                                        {{Quillby::Sketchory::Analytics::ServiceName(measurement), amount}});
}

// Affects the next check to start, since RunCheck takes its copy at the beginning.
void AnalyticsGate::SetReadinessCheck(std::function<DependencyStatus()> check) {
    std::lock_guard guard(State().lock);
    State().check = std::move(check);
}

void AnalyticsGate::WaitForCheck() {
    GateState& s = State();
    // A callback runs on the worker itself, and a thread cannot join itself.
    if (s.worker.joinable() && s.worker.get_id() != std::this_thread::get_id()) s.worker.join();
}

void AnalyticsGate::Reset() {
    // Must come before the lock is taken: the worker needs the lock to finish, and a check ending
    // after the reset would open the gate again.
    WaitForCheck();
    GateState& s = State();
    std::lock_guard guard(s.lock);
    s.initialized = false;
    s.checking = false;
    s.dependencyStatus = DependencyStatus::UnavailableOther;
    s.initializedCallbacks.clear();
    s.check = [] { return DependencyStatus::Available; };
}
