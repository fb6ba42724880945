#include "app/scenes/ClipCache.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace app {
namespace fs = std::filesystem;
using ClipPtr = std::shared_ptr<engine::AudioClip>;

namespace {

class Cache {
public:
    ~Cache() { Stop(); }

    ClipPtr Ask(const fs::path& file) {
        std::lock_guard lock(mutex);
        return Entry(file).first;
    }

    ClipPtr Get(const fs::path& file) {
        ClipPtr clip = Ask(file);
        return clip && clip->Resolve() ? clip : nullptr;
    }

    void Prefetch(const std::vector<fs::path>& files) {
        std::lock_guard lock(mutex);
        for (const fs::path& f : files) {
            auto [clip, fresh] = Entry(f);
            if (fresh && clip) queue.push_back(clip);
        }
        if (!queue.empty() && !worker.joinable()) worker = std::thread([this] { Work(); });
        changed.notify_all();
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
            changed.notify_all();
        }
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex);
        stopping = false;
    }

    void Clear() {
        Stop();
        std::lock_guard lock(mutex);
        entries.clear();
    }

private:
    // The file's entry, made on first mention (with the lock held); second: made just now.
    // Whether the file exists is settled here: Sound() tries .ogg, then .wav, so a missing
    // one is no error and has no clip.
    std::pair<ClipPtr, bool> Entry(const fs::path& file) {
        auto [it, fresh] = entries.try_emplace(file.lexically_normal().string());
        std::error_code ec;
        if (fresh && fs::exists(file, ec))
            it->second = engine::AudioClip::Deferred(file.stem().string(),
                                                      [file] { return engine::AudioClip::Load(file).clip; });
        return {it->second, fresh};
    }

    void Work() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) {
                if (auto decoder = engine::AudioClip::Decoder()) decoder->ThreadEnding();
                return;
            }
            const ClipPtr clip = queue.front();
            queue.pop_front();
            lock.unlock();
            clip->Resolve();  // at once when a player decoded it meanwhile; waits while one decodes it
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;  // work was queued, or the worker must stop
    std::map<std::string, ClipPtr> entries;
    std::deque<ClipPtr> queue;
    std::thread worker;
    bool stopping = false;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

ClipPtr CachedClip(const fs::path& file) { return TheCache().Get(file); }
ClipPtr AskClip(const fs::path& file) { return TheCache().Ask(file); }
void PrefetchClips(const std::vector<fs::path>& files) { TheCache().Prefetch(files); }
void StopClipPrefetch() { TheCache().Stop(); }
void ClearClipCache() { TheCache().Clear(); }

}  // namespace app
