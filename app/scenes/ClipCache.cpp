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

enum class State { Queued, Decoding, Done };
struct Entry {
    State state = State::Queued;
    ClipPtr clip;
};
using EntryPtr = std::shared_ptr<Entry>;

ClipPtr Decode(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return nullptr;  // Sound() tries .ogg, then .wav: no error for a missing one
    return engine::AudioClip::Load(file).clip;
}

class Cache {
public:
    ~Cache() { Stop(); }

    ClipPtr Get(const fs::path& file) {
        const std::string key = Key(file);
        std::unique_lock lock(mutex);
        EntryPtr& slot = entries[key];
        if (!slot) slot = std::make_shared<Entry>();
        EntryPtr e = slot;
        if (e->state == State::Queued) return DecodeInto(lock, e, file);
        changed.wait(lock, [&] { return e->state == State::Done; });
        return e->clip;
    }

    void Prefetch(const std::vector<fs::path>& files) {
        std::lock_guard lock(mutex);
        for (const fs::path& f : files) {
            auto [it, fresh] = entries.try_emplace(Key(f));
            if (!fresh) continue;
            it->second = std::make_shared<Entry>();
            queue.push_back(f);
        }
        if (!queue.empty() && !worker.joinable()) worker = std::thread([this] { Work(); });
        changed.notify_all();
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            for (const fs::path& f : queue) {
                auto it = entries.find(Key(f));
                if (it != entries.end() && it->second->state == State::Queued) entries.erase(it);
            }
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
    static std::string Key(const fs::path& file) { return file.lexically_normal().string(); }

    // Decodes with the lock released; the entry is Decoding meanwhile, so others wait for it.
    ClipPtr DecodeInto(std::unique_lock<std::mutex>& lock, const EntryPtr& e, const fs::path& file) {
        e->state = State::Decoding;
        lock.unlock();
        ClipPtr clip = Decode(file);
        lock.lock();
        e->clip = clip;
        e->state = State::Done;
        changed.notify_all();
        return clip;
    }

    void Work() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) {
                if (auto decoder = engine::AudioClip::Decoder()) decoder->ThreadEnding();
                return;
            }
            const fs::path file = queue.front();
            queue.pop_front();
            auto it = entries.find(Key(file));
            if (it == entries.end() || it->second->state != State::Queued) continue;  // asked for meanwhile
            DecodeInto(lock, EntryPtr(it->second), file);
        }
    }

    std::mutex mutex;
    std::condition_variable changed;  // an entry is done, work was queued, or the worker must stop
    std::map<std::string, EntryPtr> entries;
    std::deque<fs::path> queue;
    std::thread worker;
    bool stopping = false;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

ClipPtr CachedClip(const fs::path& file) { return TheCache().Get(file); }
void PrefetchClips(const std::vector<fs::path>& files) { TheCache().Prefetch(files); }
void StopClipPrefetch() { TheCache().Stop(); }
void ClearClipCache() { TheCache().Clear(); }

}  // namespace app
