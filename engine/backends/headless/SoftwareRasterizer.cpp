#include "engine/backends/headless/SoftwareRasterizer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/backends/headless/RasterPrimitives.h"
#include "engine/gfx/Texture.h"

namespace engine {
namespace {
// Rows are drawn in bands of this many: small enough to keep the band's pixels in the cache
// while every primitive crossing it is drawn, and to share a frame evenly between threads.
constexpr int kBandRows = 16;
// Below this many pixels a frame is drawn by the calling thread alone.
constexpr int kThreadedPixels = 256 * 256;
constexpr unsigned kMaxThreads = 4;

// The cores this process may run on (a run pinned with taskset gets fewer than the machine has).
unsigned UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return unsigned(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

int ThreadsFor(int width, int height) {
    if (int64_t(width) * height < kThreadedPixels) return 1;
    static const unsigned cores = UsableCores();
    return int(std::min({cores, kMaxThreads, unsigned(height / kBandRows + 1)}));
}

// Helper threads kept for the whole run: starting threads for every frame costs more than
// a small frame's drawing when the machine is busy. One frame at a time uses them; a
// second rasteriser drawing at the same moment draws alone.
class Helpers {
public:
    ~Helpers() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }

    // Runs `work` on the caller and on up to `count` helpers, returning when every one that
    // joined in has finished. A helper that wakes after the caller's own share is done does
    // not join in: the caller has drawn what was left.
    void Run(int count, const std::function<void()>& work) {
        std::unique_lock frame(running, std::try_to_lock);
        if (!frame.owns_lock()) return work();
        Start(count);
        {
            std::lock_guard lock(mutex);
            job = &work;
            open = std::min<int>(count, int(threads.size()));
            joined = finished = 0;
            ++generation;
        }
        wake.notify_all();
        work();
        std::unique_lock lock(mutex);
        open = joined;
        done.wait(lock, [&] { return finished == joined; });
        job = nullptr;
    }

private:
    void Start(int count) {
        try {
            while (int(threads.size()) < count) threads.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            // No more threads to be had: fewer helpers share the frame.
        }
    }

    void Serve() {
        uint64_t seen = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || (generation != seen && joined < open); });
            if (stopping) return;
            seen = generation;
            ++joined;
            const std::function<void()>* w = job;
            lock.unlock();
            (*w)();
            lock.lock();
            if (++finished == joined) done.notify_one();
        }
    }

    std::mutex running;  // held by the frame being drawn
    std::mutex mutex;
    std::condition_variable wake, done;
    std::vector<std::thread> threads;
    const std::function<void()>* job = nullptr;
    uint64_t generation = 0;
    int open = 0, joined = 0, finished = 0;
    bool stopping = false;
};

Helpers& SharedHelpers() {
    static Helpers helpers;
    return helpers;
}
}  // namespace

TexelSource TexelSourceOf(const Texture& t) {
    auto wrap = [](TextureWrapMode m) {
        switch (m) {
            case TextureWrapMode::Repeat: return TexelSource::Wrap::Repeat;
            case TextureWrapMode::Mirror: return TexelSource::Wrap::Mirror;
            default: return TexelSource::Wrap::Clamp;
        }
    };
    TexelSource s;
    s.pixels = t.GetRawTextureData().data();
    s.width = t.Width();
    s.height = t.Height();
    s.channels = BytesPerPixel(t.Format());
    s.bilinear = t.filterMode != FilterMode::Point;
    s.wrapU = wrap(t.wrapModeU);
    s.wrapV = wrap(t.wrapModeV);
    return s;
}

void SoftwareRasterizer::Resize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    pixels.assign(size_t(width) * height * 4, 0);
}

void SoftwareRasterizer::Render(const DrawList& frame, const Resolver& resolve) {
    // Textures are resolved here, on the caller's thread: the resolver need not be thread-safe.
    std::vector<TexelSource> sources(frame.commands.size());
    std::vector<const TexelSource*> textures(frame.commands.size(), nullptr);
    for (size_t i = 0; i < frame.commands.size(); ++i) {
        if (!frame.commands[i].texture || !resolve) continue;
        sources[i] = resolve(frame.commands[i].texture);
        const TexelSource& s = sources[i];
        // A texture without pixels samples as white, which leaves the vertex colour as it is.
        if (s.pixels && s.width > 0 && s.height > 0 && (s.channels == 3 || s.channels == 4)) textures[i] = &s;
    }
    raster::Prepared prepared;
    prepared.Build(frame, textures, width, height);
    const raster::Image image{pixels.data(), width, height};
    const uint8_t clear[4] = {frame.clearR, frame.clearG, frame.clearB, frame.clearA};
    uint32_t pattern;
    std::memcpy(&pattern, clear, 4);

    // Bands are taken in turn by whichever thread is free, each drawn whole (clear, then every
    // primitive in order) by one thread, so the pixels do not depend on who drew them, and a
    // helper the system runs late only means the caller draws more bands itself.
    const int bands = (height + kBandRows - 1) / kBandRows;
    std::atomic<int> next{0};
    const std::function<void()> work = [&] {
        for (int b; (b = next.fetch_add(1, std::memory_order_relaxed)) < bands;) {
            const int y0 = b * kBandRows, y1 = std::min(height, y0 + kBandRows);
            // A first opaque rectangle over the whole band (a camera's own clear) writes
            // every pixel anyway.
            const raster::Primitive* first = prepared.Primitives().empty() ? nullptr : &prepared.Primitives().front();
            if (!first || first->kind != raster::Primitive::Kind::Rect || first->blend != BlendMode::Opaque ||
                first->minX > 0 || first->maxX < width - 1 || first->minY > y0 || first->maxY < y1 - 1) {
                uint32_t* row = reinterpret_cast<uint32_t*>(pixels.data()) + size_t(y0) * width;
                std::fill(row, row + size_t(y1 - y0) * width, pattern);
            }
            for (const raster::Primitive& p : prepared.Primitives())
                if (p.minY < y1 && p.maxY >= y0) prepared.DrawRows(p, image, y0, y1);
        }
    };
    const int threads = ThreadsFor(width, height);
    if (threads <= 1) return work();
    SharedHelpers().Run(threads - 1, work);
}

}  // namespace engine
