// The writer's queue and its single worker thread; waiters are woken after every job.
#include "game/painting/DrawingWriter.h"

#include <algorithm>
#include <exception>
#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include "engine/core/Log.h"

namespace Quillby::Sketchory {
namespace {
std::filesystem::path Normal(const std::filesystem::path& p) { return p.lexically_normal(); }

// The writer works behind the frame: as a batch thread, its wake-up on a new job does not
// preempt the thread that queued it (the frame's) on a busy processor. Best effort.
void RunBehindTheFrame() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}
}  // namespace

DrawingWriter& DrawingWriter::Instance() {
    static DrawingWriter writer;
    return writer;
}

DrawingWriter::~DrawingWriter() {
    WaitAll();
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

bool DrawingWriter::Touches(const Entry& e, const std::filesystem::path& file) {
    return std::find(e.files.begin(), e.files.end(), file) != e.files.end();
}

void DrawingWriter::Submit(std::vector<std::filesystem::path> files, Job job) {
    for (auto& f : files) f = Normal(f);
    std::sort(files.begin(), files.end());
    {
        std::lock_guard lock(mutex);
        // Queued jobs whose every file this job writes again are dropped. The job takes the
        // place of the first of them, unless a job left in the queue after that place
        // writes one of its files: then it goes after that one, so a later save of a file
        // always runs later and wins, whatever else either job holds.
        const auto coveredBy = [&](const Entry& e) {
            return std::includes(files.begin(), files.end(), e.files.begin(), e.files.end());
        };
        const auto overlaps = [&](const Entry& e) {
            return std::any_of(files.begin(), files.end(), [&](const std::filesystem::path& f) { return Touches(e, f); });
        };
        size_t place = queue.size();
        bool first = true;
        for (size_t i = 0; i < queue.size();) {
            if (coveredBy(queue[i])) {
                if (first) place = i;
                first = false;
                queue.erase(queue.begin() + ptrdiff_t(i));
                ++replaced;
            } else {
                ++i;
            }
        }
        if (place > queue.size()) place = queue.size();
        for (size_t i = place; i < queue.size(); ++i)
            if (overlaps(queue[i])) place = i + 1;
        queue.insert(queue.begin() + ptrdiff_t(place), Entry{std::move(files), std::move(job)});
        if (!worker.joinable()) worker = std::thread([this] { Run(); });
    }
    wake.notify_one();
}

void DrawingWriter::Run() {
    RunBehindTheFrame();
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stop || !queue.empty(); });
        if (queue.empty()) return;  // stop asked and nothing left
        Entry e = std::move(queue.front());
        queue.pop_front();
        running = e.files;
        busy = true;
        lock.unlock();
        try {
            e.job();
        } catch (const std::exception& ex) {
            engine::Log::Error(std::string("drawing write failed: ") + ex.what());
        } catch (...) {
            engine::Log::Error("drawing write failed");
        }
        e.job = nullptr;  // release the job's buffers before anyone is told it is done
        lock.lock();
        running.clear();
        busy = false;
        done.notify_all();
    }
}

void DrawingWriter::WaitFor(const std::filesystem::path& file) {
    const std::filesystem::path f = Normal(file);
    std::unique_lock lock(mutex);
    done.wait(lock, [&] {
        if (busy && std::find(running.begin(), running.end(), f) != running.end()) return false;
        return std::none_of(queue.begin(), queue.end(), [&](const Entry& e) { return Touches(e, f); });
    });
}

void DrawingWriter::WaitAll() {
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return queue.empty() && !busy; });
}

size_t DrawingWriter::PendingCount() const {
    std::lock_guard lock(mutex);
    return queue.size() + (busy ? 1 : 0);
}

uint64_t DrawingWriter::ReplacedCount() const {
    std::lock_guard lock(mutex);
    return replaced;
}

}  // namespace Quillby::Sketchory
