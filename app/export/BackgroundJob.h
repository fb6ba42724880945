// One piece of work on a thread of its own, with a progress the main thread reads each
// frame and a result it takes once the work has ended. Destroying the job waits for the
// work (a keepsake being written is finished, never cut off halfway). On Linux the thread
// runs at a lower priority (niceness kNiceness), so it takes only the time the game leaves.
#pragma once
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace app {

class BackgroundJob {
public:
    // The work returns its error, empty when it succeeded; it may set `progress` (0..1).
    using Work = std::function<std::string(std::atomic<float>& progress)>;
    static constexpr int kNiceness = 10;

    BackgroundJob() = default;
    ~BackgroundJob() { Wait(); }
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // False (nothing started) while an earlier work is still unfinished or untaken.
    bool Start(Work work);
    bool Busy() const { return thread.joinable(); }
    // The work has ended and its result waits to be taken.
    bool Finished() const { return thread.joinable() && finished.load(std::memory_order_acquire); }
    float Progress() const { return progress.load(std::memory_order_relaxed); }
    // Once the work has ended: its error ("" for success), the thread joined; nullopt before.
    std::optional<std::string> TakeResult();
    void Wait();

private:
    std::thread thread;
    std::atomic<float> progress{0};
    std::atomic<bool> finished{false};
    std::string error;
};

}  // namespace app
