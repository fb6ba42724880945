// The one background writer of drawing files: jobs that encode and write a body part's
// files run one at a time, in the order they were queued, on a single worker thread, so
// writes of the same file never interleave. A later save of a file always wins: a queued
// job that has not started and whose files a later job all writes again is dropped. Readers of a drawing
// file wait for its pending writes first (WaitFor), and everything pending is finished
// before the process exits (WaitAll, also run when the writer is destroyed).
// Not a general thread pool: nothing here runs game logic. Leans on the standard library.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Quillby::Sketchory {

class DrawingWriter {
public:
    using Job = std::function<void()>;

    // The process-wide writer (made on first use; its worker starts with the first job).
    static DrawingWriter& Instance();

    DrawingWriter() = default;
    ~DrawingWriter();  // finishes every queued job, then stops the worker
    DrawingWriter(const DrawingWriter&) = delete;
    DrawingWriter& operator=(const DrawingWriter&) = delete;

    // Queues `job`, which writes `files`. Queued jobs that have not started and write only
    // files among `files` never run; `job` takes the place of the first of them when no
    // job left after that place writes one of `files`, else it goes after the last such
    // job. So of two jobs writing one file, the later submitted always runs later.
    // Exceptions escaping a job are logged and end that job only.
    void Submit(std::vector<std::filesystem::path> files, Job job);

    // Returns once no queued or running job writes `file`.
    void WaitFor(const std::filesystem::path& file);
    // Returns once every job queued before or during the call has finished.
    void WaitAll();

    size_t PendingCount() const;    // queued plus running
    uint64_t ReplacedCount() const; // jobs dropped because a later one replaced them

private:
    struct Entry {
        std::vector<std::filesystem::path> files;  // normalised, sorted
        Job job;
    };
    void Run();
    static bool Touches(const Entry& e, const std::filesystem::path& file);

    mutable std::mutex mutex;
    std::condition_variable wake;  // the worker: a job arrived or stop was asked
    std::condition_variable done;  // waiters: a job finished
    std::deque<Entry> queue;
    std::vector<std::filesystem::path> running;  // files of the job being run
    bool busy = false;
    bool stop = false;
    uint64_t replaced = 0;
    std::thread worker;
};

}  // namespace Quillby::Sketchory
