// The save's copies: the idle one with the fewest stale tiles brought up to date tile run by
// tile run (on the save's frame, or ahead a few tiles a frame), lent to the save, and handed
// back by the writer.
#include "game/painting/DrawingMirror.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "engine/core/Log.h"

namespace Quillby::Sketchory {

namespace {
// Idle copies kept: one for the next save and one that the writer has just handed back.
constexpr size_t kIdleLimit = 2;

template <class Chosen>
void CopyRuns(std::vector<uint8_t>& to, std::span<const uint8_t> from, int width, const DirtyTiles& dirty,
              Chosen&& chosen) {
    const size_t stride = size_t(width) * 4;
    dirty.ForEachRunWhere(chosen, [&](PixelRect r) {
        const size_t offset = size_t(r.x0) * 4, bytes = size_t(r.x1 - r.x0) * 4;
        if (bytes == stride) {  // whole rows: one block
            std::memcpy(to.data() + size_t(r.y0) * stride, from.data() + size_t(r.y0) * stride,
                        size_t(r.y1 - r.y0) * stride);
            return;
        }
        for (int y = r.y0; y < r.y1; ++y)
            std::memcpy(to.data() + size_t(y) * stride + offset, from.data() + size_t(y) * stride + offset, bytes);
    });
}

#ifndef NDEBUG
// The first row where the copy differs from the canvas, or -1.
int FirstStaleRow(const std::vector<uint8_t>& copy, std::span<const uint8_t> canvas, int width) {
    const size_t stride = size_t(width) * 4;
    for (size_t y = 0; y * stride < canvas.size(); ++y)
        if (std::memcmp(copy.data() + y * stride, canvas.data() + y * stride, stride) != 0) return int(y);
    return -1;
}
#endif
}  // namespace

struct DrawingMirror::Canvas {
    std::span<const uint8_t> pixels, drawn;
    int width;
    const DirtyTiles& dirty;
    // Whether the marks describe these buffers, so copies can be kept tile by tile.
    bool Tiled() const {
        return dirty.Width() == width && size_t(dirty.Width()) * size_t(dirty.Height()) * 4 == pixels.size() &&
               drawn.size() == pixels.size();
    }
};

bool DrawingMirror::Fits(const Copy& c, const Canvas& canvas) {
    return canvas.Tiled() && c.fromPixels == canvas.pixels.data() && c.fromDrawn == canvas.drawn.data() &&
           c.pixels.size() == canvas.pixels.size() && c.drawn.size() == canvas.drawn.size() &&
           c.synced.size() == size_t(canvas.dirty.TileCount());
}

int DrawingMirror::StaleTiles(const Copy& c, const Canvas& canvas) {
    const int n = canvas.dirty.TileCount();
    if (!Fits(c, canvas)) return n;
    int stale = 0;
    for (int i = 0; i < n; ++i) stale += canvas.dirty.Stamp(i) > c.synced[size_t(i)];
    return stale;
}

void DrawingMirror::Fill(DrawingSave& save, std::span<const uint8_t> pixels, std::span<const uint8_t> drawn,
                         int width, DirtyTiles& dirty) {
    const Canvas canvas{pixels, drawn, width, dirty};
    Copy c = TakeBest(canvas);
    if (c.pixels.empty() && c.drawn.empty()) ++made;
    if (canvas.Tiled()) {
        const bool incremental = Fits(c, canvas);
        if (!incremental) {  // new buffers (a load, a new body part) or a new copy: every tile
            c.pixels.resize(pixels.size());
            c.drawn.resize(drawn.size());
            c.synced.assign(size_t(dirty.TileCount()), 0);
            c.fromPixels = pixels.data();
            c.fromDrawn = drawn.data();
        }
        const uint64_t checkpoint = dirty.Checkpoint();
        const auto stale = [&](int i) { return dirty.Stamp(i) > c.synced[size_t(i)]; };
        CopyRuns(c.pixels, pixels, width, dirty, stale);
        CopyRuns(c.drawn, drawn, width, dirty, stale);
#ifndef NDEBUG
        // A write that did not mark its tiles would leave the copy stale: say where, and
        // save the canvas as it is.
        const int stalePixels = incremental ? FirstStaleRow(c.pixels, pixels, width) : -1;
        const int staleDrawn = incremental ? FirstStaleRow(c.drawn, drawn, width) : -1;
        if (stalePixels >= 0 || staleDrawn >= 0) {
            engine::Log::Error("canvas written without a dirty mark: row " +
                               std::to_string(stalePixels >= 0 ? stalePixels : staleDrawn) + " of " +
                               (stalePixels >= 0 ? "pixels" : "toSavePixels"));
            std::memcpy(c.pixels.data(), pixels.data(), pixels.size());
            std::memcpy(c.drawn.data(), drawn.data(), drawn.size());
        }
#endif
        c.synced.assign(c.synced.size(), checkpoint);
        c.oldest = checkpoint;
    } else {
        // Marks of another canvas: whole copies, kept as storage only.
        c.pixels.assign(pixels.begin(), pixels.end());
        c.drawn.assign(drawn.begin(), drawn.end());
        c.synced.clear();
        c.oldest = 0;
        c.fromPixels = c.fromDrawn = nullptr;
    }

    save.data.savedPixels = std::move(c.pixels);
    save.data.savedPixelsOnlyDrawn = std::move(c.drawn);
    // Every tile was taken at `oldest`: the writer hands back a copy that is one stamp whole.
    save.giveBack = [self = shared_from_this(), tiles = c.synced.size(), oldest = c.oldest, fromPixels = c.fromPixels,
                     fromDrawn = c.fromDrawn](SaveData& data) {
        if (!data.savedPixels || !data.savedPixelsOnlyDrawn) return;
        self->GiveBack(Copy{std::move(*data.savedPixels), std::move(*data.savedPixelsOnlyDrawn),
                            std::vector<uint64_t>(tiles, oldest), oldest, fromPixels, fromDrawn});
    };
}

int DrawingMirror::Advance(std::span<const uint8_t> pixels, std::span<const uint8_t> drawn, int width,
                           DirtyTiles& dirty, int maxTiles) {
    const Canvas canvas{pixels, drawn, width, dirty};
    const int n = dirty.TileCount();
    if (!canvas.Tiled() || maxTiles <= 0) return n;
    Copy c = TakeBest(canvas);
    if (c.pixels.empty() && c.drawn.empty()) {
        // The writer holds every copy, and will hand one back: wait for it rather than make
        // one more. Only the canvas's first copy is made ahead.
        if (made > 0) return n;
        ++made;
    }
    if (!Fits(c, canvas)) {
        // One buffer made the right size a call, so no frame pays for two.
        const size_t bytes = pixels.size();
        std::vector<uint8_t>* wrong = c.pixels.size() != bytes ? &c.pixels : c.drawn.size() != bytes ? &c.drawn : nullptr;
        if (wrong) {
            *wrong = TakeDrawingBuffer(bytes);
            c.fromPixels = c.fromDrawn = nullptr;
            c.synced.clear();
            GiveBack(std::move(c));
            return n;
        }
        c.fromPixels = pixels.data();
        c.fromDrawn = drawn.data();
        c.synced.assign(size_t(n), 0);
        c.oldest = 0;
    }
    const uint64_t checkpoint = dirty.Checkpoint();
    std::vector<uint8_t> chosen(size_t(n), 0);
    int taken = 0, left = 0;
    for (int i = 0; i < n; ++i) {
        if (dirty.Stamp(i) <= c.synced[size_t(i)]) continue;
        if (taken < maxTiles) chosen[size_t(i)] = 1, ++taken;
        else ++left;
    }
    const auto pick = [&](int i) { return chosen[size_t(i)] != 0; };
    CopyRuns(c.pixels, pixels, width, dirty, pick);
    CopyRuns(c.drawn, drawn, width, dirty, pick);
    for (int i = 0; i < n; ++i)
        if (chosen[size_t(i)]) c.synced[size_t(i)] = checkpoint;
    c.oldest = *std::min_element(c.synced.begin(), c.synced.end());
    GiveBack(std::move(c));
    return left;
}

int DrawingMirror::StaleTiles(std::span<const uint8_t> pixels, std::span<const uint8_t> drawn, int width,
                              const DirtyTiles& dirty) const {
    const Canvas canvas{pixels, drawn, width, dirty};
    std::lock_guard lock(mutex);
    int fewest = dirty.TileCount();
    for (const Copy& c : idle) fewest = std::min(fewest, StaleTiles(c, canvas));
    return fewest;
}

size_t DrawingMirror::IdleCount() const {
    std::lock_guard lock(mutex);
    return idle.size();
}

DrawingMirror::Copy DrawingMirror::TakeBest(const Canvas& canvas) {
    std::lock_guard lock(mutex);
    if (idle.empty()) return {};
    // A copy of these buffers with the fewest stale tiles needs the least copying; any other
    // of the right size is storage; the freshest breaks ties.
    const auto rank = [&](const Copy& c) {
        const bool fits = Fits(c, canvas);
        const bool sized = c.pixels.size() == canvas.pixels.size() && c.drawn.size() == canvas.drawn.size();
        return std::tuple(fits ? 0 : sized ? 1 : 2, fits ? StaleTiles(c, canvas) : 0, ~c.oldest);
    };
    auto best = idle.begin();
    auto bestRank = rank(*best);
    for (auto it = idle.begin() + 1; it != idle.end(); ++it)
        if (auto r = rank(*it); r < bestRank) best = it, bestRank = r;
    Copy c = std::move(*best);
    idle.erase(best);
    return c;
}

void DrawingMirror::GiveBack(Copy copy) {
    std::lock_guard lock(mutex);
    idle.push_back(std::move(copy));
    if (idle.size() > kIdleLimit) {
        // Keep the freshest ones.
        auto stalest = std::min_element(idle.begin(), idle.end(),
                                        [](const Copy& a, const Copy& b) { return a.oldest < b.oldest; });
        idle.erase(stalest);
    }
}

}  // namespace Quillby::Sketchory
