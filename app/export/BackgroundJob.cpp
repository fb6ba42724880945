/*
 * Runs one piece of work on its own thread and keeps its error text for the owner. Start launches
 * it, a flag announces its end, and TakeResult or Wait joins the thread, which frees the job for
 * the next Start.
 */
#include "app/export/BackgroundJob.h"

#include <exception>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace app {

bool BackgroundJob::Start(Work work) {
    // A thread that has ended stays joinable until it is joined, and assigning over a joinable
    // std::thread terminates the program.
    if (thread.joinable() || !work) return false;
    progress.store(0);
    finished.store(false);
    error.clear();
    thread = std::thread([this, work = std::move(work)] {
#if defined(__linux__)
        // Below the game's own threads (and every thread this one starts): the frames come first.
        setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kNiceness);
#endif
        // An exception that left the thread's function would terminate the program, so it becomes
        // the error text.
        try {
            error = work(progress);
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown failure";
        }
        // Pairs with the acquire loads: whoever sees true also sees the finished `error`.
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
