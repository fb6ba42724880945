// The save's copies: the freshest idle one brought up to date tile run by tile run, lent
// to the save, and handed back by the writer.
#include "game/painting/DrawingMirror.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace Quillby::Sketchory {

namespace {
// Idle copies kept: one for the next save and one that the writer has just handed back.
constexpr size_t kIdleLimit = 2;

void CopyRuns(std::vector<uint8_t>& to, std::span<const uint8_t> from, int width, const DirtyTiles& dirty,
              uint64_t since) {
    const size_t stride = size_t(width) * 4;
    dirty.ForEachChangedRun(since, [&](PixelRect r) {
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

void DrawingMirror::Fill(DrawingSave& save, std::span<const uint8_t> pixels, std::span<const uint8_t> drawn,
                         int width, DirtyTiles& dirty) {
    Copy c = TakeFreshest(pixels.size());
    const bool sameBuffers = c.synced != 0 && c.fromPixels == pixels.data() && c.fromDrawn == drawn.data() &&
                             c.pixels.size() == pixels.size() && c.drawn.size() == drawn.size() &&
                             dirty.Width() == width && size_t(dirty.Width()) * size_t(dirty.Height()) * 4 == pixels.size();
    if (sameBuffers) {
        CopyRuns(c.pixels, pixels, width, dirty, c.synced);
        CopyRuns(c.drawn, drawn, width, dirty, c.synced);
#ifndef NDEBUG
        // A write that did not mark its tiles would leave the copy stale: say where, and
        // save the canvas as it is.
        const int stalePixels = FirstStaleRow(c.pixels, pixels, width), staleDrawn = FirstStaleRow(c.drawn, drawn, width);
        if (stalePixels >= 0 || staleDrawn >= 0) {
            engine::Log::Error("canvas written without a dirty mark: row " +
                               std::to_string(stalePixels >= 0 ? stalePixels : staleDrawn) + " of " +
                               (stalePixels >= 0 ? "pixels" : "toSavePixels"));
            std::memcpy(c.pixels.data(), pixels.data(), pixels.size());
            std::memcpy(c.drawn.data(), drawn.data(), drawn.size());
        }
#endif
    } else {
        c.pixels.resize(pixels.size());
        c.drawn.resize(drawn.size());
        std::memcpy(c.pixels.data(), pixels.data(), pixels.size());
        std::memcpy(c.drawn.data(), drawn.data(), drawn.size());
        c.fromPixels = pixels.data();
        c.fromDrawn = drawn.data();
    }
    c.synced = dirty.Checkpoint();

    save.data.savedPixels = std::move(c.pixels);
    save.data.savedPixelsOnlyDrawn = std::move(c.drawn);
    save.giveBack = [self = shared_from_this(), synced = c.synced, fromPixels = c.fromPixels,
                     fromDrawn = c.fromDrawn](SaveData& data) {
        if (!data.savedPixels || !data.savedPixelsOnlyDrawn) return;
        self->GiveBack(Copy{std::move(*data.savedPixels), std::move(*data.savedPixelsOnlyDrawn), synced, fromPixels,
                            fromDrawn});
    };
}

size_t DrawingMirror::IdleCount() const {
    std::lock_guard lock(mutex);
    return idle.size();
}

DrawingMirror::Copy DrawingMirror::TakeFreshest(size_t bytes) {
    std::lock_guard lock(mutex);
    if (idle.empty()) return {};
    // The freshest copy of the right size needs the fewest tiles; any other is storage.
    auto best = idle.begin();
    for (auto it = idle.begin(); it != idle.end(); ++it) {
        const bool fits = it->pixels.size() == bytes, bestFits = best->pixels.size() == bytes;
        if ((fits && !bestFits) || (fits == bestFits && it->synced > best->synced)) best = it;
    }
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
                                        [](const Copy& a, const Copy& b) { return a.synced < b.synced; });
        idle.erase(stalest);
    }
}

}  // namespace Quillby::Sketchory
