#include "app/export/BackgroundJob.h"

#include <exception>

namespace app {

bool BackgroundJob::Start(Work work) {
    if (thread.joinable() || !work) return false;
    progress.store(0);
    finished.store(false);
    error.clear();
    thread = std::thread([this, work = std::move(work)] {
        try {
            error = work(progress);
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown failure";
        }
        finished.store(true, std::memory_order_release);
    });
    return true;
}

std::optional<std::string> BackgroundJob::TakeResult() {
    if (!thread.joinable() || !finished.load(std::memory_order_acquire)) return std::nullopt;
    thread.join();
    return std::move(error);
}

void BackgroundJob::Wait() {
    if (thread.joinable()) thread.join();
}

}  // namespace app
