// The save's copies of the canvas's two buffers (`pixels` and the paint layer), kept
// between saves so that a save copies only the tiles written since the copy it reuses was
// made (DirtyTiles.h), instead of both whole buffers on the frame.
//
// A copy is either idle here or lent to the background writer inside a queued save; it
// comes back when that save is written or replaced by a later one. A copy is never written
// while lent: a save takes the freshest idle copy, or a new one filled whole when the
// writer still holds them all. One per canvas; the canvas calls it on the main thread,
// the writer hands copies back from its own.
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
    // and `drawn` (both width x height x 4 bytes) and sets save.giveBack, then takes a
    // checkpoint of `dirty`. Copies only the changed tiles when an idle copy was made from
    // these same buffers; all of both buffers otherwise.
    void Fill(DrawingSave& save, std::span<const uint8_t> pixels, std::span<const uint8_t> drawn, int width,
              DirtyTiles& dirty);

    size_t IdleCount() const;

private:
    struct Copy {
        std::vector<uint8_t> pixels, drawn;
        uint64_t synced = 0;  // the checkpoint taken when it was last brought up to date (0: never)
        const uint8_t* fromPixels = nullptr;  // the buffers it copies
        const uint8_t* fromDrawn = nullptr;
    };
    Copy TakeFreshest(size_t bytes);
    void GiveBack(Copy copy);

    mutable std::mutex mutex;
    std::vector<Copy> idle;
};

}  // namespace Quillby::Sketchory
