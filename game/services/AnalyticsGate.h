// AnalyticsGate: events that must wait until the analytics services have answered their
// readiness check. The check runs on a worker thread; its answer, the initialized flag and
// the waiting callbacks change only under one lock. Until the answer is in, gated events
// are dropped (on purpose: they would arrive out of order otherwise). On the desktop the
// check answers "Available" at once. Global namespace, static.
#pragma once
#include <functional>
#include <string>

enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableInvalid = 2, UnavailableMissing = 3, UnavailableOther = 4 };

class AnalyticsGate {
public:
    using Callback = std::function<void(DependencyStatus)>;

    // Calls `callback` with the answer: at once when it is in, else when the check completes
    // (on the worker thread). Starts the check when none has been started.
    static void Initialize(Callback callback);
    static bool IsInitialized();
    static DependencyStatus Status();

    // Dropped silently until initialized.
    static void LogEvent(const std::string& eventname);
    static void LogEvent(const std::string& eventtype, const std::string& measurement, double amount);

    // The readiness check the worker runs (the desktop's answers Available).
    static void SetReadinessCheck(std::function<DependencyStatus()> check);
    // Waits for a running check to finish (tests, shutdown).
    static void WaitForCheck();
    // Back to the start of a run: not initialized, no callbacks (tests).
    static void Reset();
};
