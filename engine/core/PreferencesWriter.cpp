/*
 * Hands file texts from callers to a single worker thread that writes them one at a time. Post
 * fills a map of waiting texts, the worker moves one out and writes it with the lock released, and
 * failures are kept per file until TakeFailure collects them or a later write succeeds. One mutex
 * guards this state, and one condition variable wakes both the worker and callers in Settle.
 */
#include "engine/core/PreferencesWriter.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Files.h"

namespace engine {
namespace fs = std::filesystem;

struct PreferencesWriter::State {
    std::mutex mutex;
    std::condition_variable changed;  // a text was queued, a write finished, or the worker must stop
    std::map<fs::path, std::string> waiting;
    std::map<fs::path, std::string> failures;
    fs::path writing;  // empty when idle
    bool stopping = false;
    std::thread worker;

    void Work() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !waiting.empty(); });
            // Stopping alone does not end the loop; queued texts are written first.
            if (waiting.empty()) return;  // stopping, nothing left
            auto it = waiting.begin();
            // Set under the same lock that removes the entry, so Settle never sees the file as
            // neither waiting nor being written.
            writing = it->first;
            std::string text = std::move(it->second);
            waiting.erase(it);
            // Post can queue a newer text of this file meanwhile; it gets its own pass. Only the
            // worker changes writing, so it is read here without the lock.
            lock.unlock();
            std::string error;
            const bool ok = Files::WriteAtomic(writing, text, &error);
            lock.lock();
            if (ok) failures.erase(writing);
            else failures[writing] = error;
            writing.clear();
            changed.notify_all();
        }
    }
};

PreferencesWriter& PreferencesWriter::Instance() {
    static PreferencesWriter writer;
    return writer;
}

PreferencesWriter::PreferencesWriter() : state(std::make_unique<State>()) {}

void PreferencesWriter::Post(const fs::path& file, std::string text) {
    State& s = *state;
    std::lock_guard lock(s.mutex);
    s.waiting[file] = std::move(text);
    // The thread starts with the first Post. It refers to the heap-held State, which outlives it
    // because the destructor joins.
    if (!s.worker.joinable()) s.worker = std::thread([&s] { s.Work(); });
    s.changed.notify_all();
}

void PreferencesWriter::Settle(const fs::path& file) {
    State& s = *state;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return !s.waiting.count(file) && s.writing != file; });
}

std::optional<std::string> PreferencesWriter::TakeFailure(const fs::path& file) {
    State& s = *state;
    std::lock_guard lock(s.mutex);
    auto it = s.failures.find(file);
    // An old failure is withheld while a newer write is pending, since that write will decide the
    // outcome.
    if (it == s.failures.end() || s.waiting.count(file) || s.writing == file) return std::nullopt;
    std::string error = std::move(it->second);
    s.failures.erase(it);
    return error;
}

PreferencesWriter::~PreferencesWriter() {
    State& s = *state;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.changed.notify_all();
    }
    // Must come after the lock is released, as the worker needs it to finish.
    if (s.worker.joinable()) s.worker.join();
}

}  // namespace engine
