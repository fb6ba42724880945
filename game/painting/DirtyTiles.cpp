// Dirty tiles: a stamp per tile, written by marks, compared with checkpoints.
#include "game/painting/DirtyTiles.h"

#include <algorithm>
#include <cstddef>

namespace Quillby::Sketchory {

void DirtyTiles::Resize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    // Rounds up so a partial tile at the edge still gets a stamp: 100 pixels give (100 + 63) / 64
    // = 2 columns.
    columns = (width + kTileSide - 1) / kTileSide;
    rows = (height + kTileSide - 1) / kTileSide;
    // Checkpoint() returns `now` before raising it, so this stamp is above every checkpoint
    // already taken.
    stamps.assign(size_t(columns) * size_t(rows), now);
}

void DirtyTiles::MarkDirty(PixelRect r) {
    r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, width), r.y1 = std::min(r.y1, height);
    if (r.Empty()) return;
    // x1 is exclusive, hence the - 1: a rectangle ending at x1 = 64 stays in column 0.
    const int c0 = r.x0 / kTileSide, c1 = (r.x1 - 1) / kTileSide;
    for (int row = r.y0 / kTileSide; row <= (r.y1 - 1) / kTileSide; ++row)
        std::fill_n(stamps.begin() + ptrdiff_t(size_t(row) * size_t(columns) + size_t(c0)), c1 - c0 + 1, now);
}

}  // namespace Quillby::Sketchory
