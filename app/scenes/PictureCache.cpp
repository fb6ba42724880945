#include "app/scenes/PictureCache.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Files.h"
#include "engine/gfx/Png.h"

namespace app {
namespace fs = std::filesystem;

namespace {
constexpr int kWorkers = 2;  // with the building thread, a scene's pictures decode three at a time

struct Decoded {
    bool missing = false;
    std::string error;
    engine::PngImage image;
};

// Decodes into d.image, whose pixel buffer may have been reserved beforehand.
void Decode(const fs::path& file, Decoded& d) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        d.missing = true;
        return;
    }
    std::string why;
    auto bytes = engine::Files::ReadAll(file, &why);
    if (!bytes) {
        d.error = why.empty() ? "\"" + file.string() + "\" cannot be read" : why;
        return;
    }
    if (!engine::DecodePngInto(*bytes, engine::RowOrder::BottomUp, d.image))  // logs why on bad data
        d.error = "\"" + file.string() + "\" is not a picture: " + d.image.error;
}

// The pixel bytes a PNG file's header declares, 0 when it cannot be read. Decoding threads
// fill buffers the asking thread reserved: memory taken by one thread's allocator and
// given back in another's would not be reused, and the game's footprint would grow by the
// decoders' share.
size_t DeclaredBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head + 12, "IHDR", 4) != 0) return 0;
    const auto be32 = [&](int at) { return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3]; };
    const uint64_t bytes = uint64_t(be32(16)) * be32(20) * 4;
    return bytes <= engine::PngLimits{}.maxPixels * 4 ? size_t(bytes) : 0;
}

// A copy for one taker: the pixels themselves for the last, a copy for the others.
TakenPicture Hand(Decoded& d, bool last, const fs::path& file) {
    TakenPicture out;
    out.missing = d.missing;
    out.error = d.error;
    if (!d.image.ok) return out;
    auto t = std::make_shared<engine::Texture>();
    t->name = file.stem().string();
    std::vector<uint8_t> pixels = last ? std::move(d.image.pixels) : d.image.pixels;
    t->AdoptRawTextureData(d.image.width, d.image.height, engine::TextureFormat::RGBA32, std::move(pixels));
    out.texture = std::move(t);
    return out;
}

enum class State { Queued, Decoding, Done };
struct Entry {
    State state = State::Queued;
    int copies = 1;  // takers still to come
    Decoded decoded;
};
using EntryPtr = std::shared_ptr<Entry>;

class Cache {
public:
    ~Cache() { Stop(); }

    TakenPicture Take(const fs::path& file) {
        const std::string key = Key(file);
        std::unique_lock lock(mutex);
        auto it = entries.find(key);
        if (it == entries.end()) {
            lock.unlock();
            Decoded d;
            Decode(file, d);
            return Hand(d, true, file);
        }
        EntryPtr e = it->second;
        if (e->state == State::Queued) DecodeInto(lock, e, file);
        // While a decoder finishes this one, decode the next queued picture here rather
        // than wait idle: the build will take that one soon after.
        while (e->state != State::Done)
            if (!DecodeNextQueued(lock)) changed.wait(lock, [&] { return e->state == State::Done || !queue.empty(); });
        const bool last = --e->copies <= 0;
        if (last) Forget(key, e);
        return Hand(e->decoded, last, file);
    }

    void Prefetch(const std::vector<fs::path>& files) {
        std::lock_guard lock(mutex);
        std::map<std::string, int> wanted;
        for (const fs::path& f : files) ++wanted[Key(f)];
        for (auto it = entries.begin(); it != entries.end();) {
            auto w = wanted.find(it->first);
            if (w == wanted.end()) {
                it = entries.erase(it);  // a worker decoding it finds it gone and lets it go
                continue;
            }
            it->second->copies = w->second;
            ++it;
        }
        for (const fs::path& f : files) {
            auto [it, fresh] = entries.try_emplace(Key(f));
            if (!fresh) continue;
            it->second = std::make_shared<Entry>();
            it->second->copies = wanted[it->first];
            auto [size, unread] = declared.try_emplace(it->first);  // a file's header is read once a run
            if (unread) size->second = DeclaredBytes(f);
            it->second->decoded.image.pixels.reserve(size->second);
            queue.push_back(f);
        }
        std::erase_if(queue, [this](const fs::path& f) { return !entries.contains(Key(f)); });
        stopping = false;
        while (!queue.empty() && workers.size() < size_t(kWorkers)) workers.emplace_back([this] { Work(); });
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
        for (std::thread& t : workers)
            if (t.joinable()) t.join();
        std::lock_guard lock(mutex);
        workers.clear();
        stopping = false;
    }

    void Clear() {
        Stop();
        std::lock_guard lock(mutex);
        entries.clear();
    }

    HeldPictures Held() {
        std::lock_guard lock(mutex);
        HeldPictures held;
        for (const auto& [key, e] : entries)
            if (e->state == State::Done && e->decoded.image.ok) {
                ++held.count;
                held.bytes += e->decoded.image.pixels.size();
            }
        return held;
    }

private:
    static std::string Key(const fs::path& file) { return file.lexically_normal().string(); }

    void Forget(const std::string& key, const EntryPtr& e) {
        auto it = entries.find(key);
        if (it != entries.end() && it->second == e) entries.erase(it);
    }

    // Decodes with the lock released; the entry is Decoding meanwhile, so takers wait for it.
    void DecodeInto(std::unique_lock<std::mutex>& lock, const EntryPtr& e, const fs::path& file) {
        e->state = State::Decoding;
        Decoded d;
        d.image.pixels = std::move(e->decoded.image.pixels);  // the reserved buffer
        lock.unlock();
        Decode(file, d);
        lock.lock();
        e->decoded = std::move(d);
        e->state = State::Done;
        changed.notify_all();
    }

    // Decodes the first still-queued file of the queue; false when there is none.
    bool DecodeNextQueued(std::unique_lock<std::mutex>& lock) {
        while (!queue.empty()) {
            const fs::path file = queue.front();
            queue.pop_front();
            auto it = entries.find(Key(file));
            if (it == entries.end() || it->second->state != State::Queued) continue;  // taken or dropped meanwhile
            const EntryPtr e = it->second;
            DecodeInto(lock, e, file);
            return true;
        }
        return false;
    }

    void Work() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (queue.empty()) {
                lock.unlock();
                engine::ReleasePngDecoderBuffers();  // a scene's worth decoded: hold nothing until the next
                lock.lock();
            }
            changed.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            DecodeNextQueued(lock);
        }
    }

    std::mutex mutex;
    std::condition_variable changed;  // an entry is done, work was queued, or the workers must stop
    std::map<std::string, EntryPtr> entries;
    std::map<std::string, size_t> declared;  // pixel bytes by file, as its header says
    std::deque<fs::path> queue;
    std::vector<std::thread> workers;
    bool stopping = false;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

TakenPicture TakePicture(const fs::path& file) { return TheCache().Take(file); }
void PrefetchPictures(const std::vector<fs::path>& files) { TheCache().Prefetch(files); }
void StopPicturePrefetch() { TheCache().Stop(); }
void ClearPictureCache() { TheCache().Clear(); }
HeldPictures PicturesHeld() { return TheCache().Held(); }

}  // namespace app
