// The handler only stores the signal number: nothing else is safe inside it.
#include "engine/core/StopSignals.h"

#include <csignal>

namespace engine::StopSignals {
namespace {
volatile std::sig_atomic_t caught = 0;

void OnSignal(int signal) { caught = signal; }
}  // namespace

void Install() {
    caught = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal is not caught: it ends the process
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Requested() { return caught != 0; }

int Which() { return int(caught); }

}  // namespace engine::StopSignals
