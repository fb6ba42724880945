// The save's copies of the canvas's two buffers (`pixels` and the paint layer), kept
// between saves so that a save copies only the tiles written since the copy it reuses last
// took them (DirtyTiles.h), instead of both whole buffers on the frame.
//
// A copy is either idle here or lent to the background writer inside a queued save; it
// comes back when that save is written or replaced by a later one. A copy is never written
// while lent: a save takes the idle copy with the fewest stale tiles, or a new one filled
// whole when the writer still holds them all. Each copy keeps, per tile, the checkpoint at
// which it last took that tile, so an idle copy can also be brought up to date a few tiles
// at a time on the frames before a save (Advance), leaving the save only what is still
// stale. One per canvas; the canvas calls it on the main thread, the writer hands copies
// back from its own.
// Leans on DrawingSaver.h (the save it fills) and DirtyTiles.h.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "game/painting/DirtyTiles.h"
#include "game/painting/DrawingSaver.h"

namespace Quillby::Sketchory {

class DrawingMirror : public std::enable_shared_from_this<DrawingMirror> {
public:
    // Fills save.data.savedPixels and savedPixelsOnlyDrawn with the contents of `pixels`
    // and `drawn` (both width x height x 4 bytes) and sets save.giveBack. Copies only the
    // tiles marked in `dirty` since the reused copy last took them, when that copy was made
    // from these same buffers; all of both buffers otherwise.
    void Fill(DrawingSave& save, std::span<const uint8_t> pixels, std::span<const uint8_t> drawn, int width,
              DirtyTiles& dirty);

    // Work for the next Fill done ahead: copies into the idle copy it would take at most
    // `maxTiles` of its stale tiles (first the bottom rows), or, for a copy that does not
    // fit these buffers yet, makes one of its two buffers the right size. Copies lent to the
    // writer are left alone; nothing happens while the writer holds every copy. Returns the
    // tiles that copy still lacks (every tile when there is no idle copy).
    int Advance(std::span<const uint8_t> pixels, std::span<const uint8_t> drawn, int width, DirtyTiles& dirty,
                int maxTiles);

    // The tiles the next Fill would copy from these buffers (every tile when no idle copy
    // was made from them).
    int StaleTiles(std::span<const uint8_t> pixels, std::span<const uint8_t> drawn, int width,
                   const DirtyTiles& dirty) const;
    size_t IdleCount() const;

private:
    struct Copy {
        std::vector<uint8_t> pixels, drawn;
        std::vector<uint64_t> synced;  // per tile, the checkpoint taken when it was last copied (empty: never)
        uint64_t oldest = 0;           // the least of `synced`: which idle copy is the stalest
        const uint8_t* fromPixels = nullptr;  // the buffers it copies
        const uint8_t* fromDrawn = nullptr;
    };
    struct Canvas;  // the buffers and marks a call brings a copy up to date with
    static bool Fits(const Copy& c, const Canvas& canvas);
    static int StaleTiles(const Copy& c, const Canvas& canvas);
    Copy TakeBest(const Canvas& canvas);
    void GiveBack(Copy copy);

    mutable std::mutex mutex;
    std::vector<Copy> idle;
    size_t made = 0;  // copies ever made (main thread only)
};

}  // namespace Quillby::Sketchory
