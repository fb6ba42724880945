// Which parts of the canvas's `pixels` and `toSavePixels` were written, and when: the
// canvas is cut into square tiles, and every write marks the rectangle it touched. A mark
// carries a stamp; a reader takes a Checkpoint and later asks which tiles changed since.
// Any number of readers can keep their own checkpoints (the save's copies, an undo step).
//
// The rule for writers: whoever writes either buffer marks what it wrote, a generous
// rectangle being always right; a whole-buffer write (a clear, a load) marks everything.
// A missed mark makes a later save keep stale pixels for that area.
// Leans on the standard library only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quillby::Sketchory {

// A rectangle of canvas pixels, half-open: columns x0 .. x1 - 1, rows y0 .. y1 - 1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelRect&) const = default;
};

class DirtyTiles {
public:
    static constexpr int kTileSide = 64;

    // A canvas of width x height pixels; every tile counts as changed since any earlier checkpoint.
    void Resize(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }
    int Columns() const { return columns; }
    int Rows() const { return rows; }

    // Marks the tiles under `r`, clipped to the canvas (nothing for an empty rectangle or
    // one wholly outside).
    void MarkDirty(PixelRect r);
    void MarkDirty(int x0, int y0, int x1, int y1) { MarkDirty(PixelRect{x0, y0, x1, y1}); }
    void MarkRows(int y0, int y1) { MarkDirty(PixelRect{0, y0, width, y1}); }
    void MarkAll() { MarkDirty(PixelRect{0, 0, width, height}); }

    // A point in the marks' history: tiles marked after this call count as changed since
    // the value returned, tiles marked before it do not.
    uint64_t Checkpoint() { return now++; }
    bool ChangedSince(int column, int row, uint64_t checkpoint) const {
        return stamps[size_t(row) * size_t(columns) + size_t(column)] > checkpoint;
    }

    // The stamp of tile `index`'s last mark (row-major, bottom row first), for a reader that
    // keeps a checkpoint per tile: the tile changed since checkpoint c when Stamp > c.
    uint64_t Stamp(int index) const { return stamps[size_t(index)]; }
    int TileCount() const { return columns * rows; }
    // The pixels of tile `index` (row-major, bottom row first), clipped to the canvas.
    PixelRect TileRect(int index) const {
        const int c = index % columns, r = index / columns;
        return {c * kTileSide, r * kTileSide, Clip((c + 1) * kTileSide, width), Clip((r + 1) * kTileSide, height)};
    }

    // The tiles changed since `checkpoint` as pixel rectangles, clipped to the canvas: per
    // tile row, one rectangle for each run of neighbouring changed tiles, rows bottom-up.
    template <class Visit>
    void ForEachChangedRun(uint64_t checkpoint, Visit&& visit) const {
        ForEachRunWhere([&](int index) { return stamps[size_t(index)] > checkpoint; }, visit);
    }
    // The same for the tiles (by index) where `chosen(index)` holds.
    template <class Chosen, class Visit>
    void ForEachRunWhere(Chosen&& chosen, Visit&& visit) const {
        for (int r = 0; r < rows; ++r) {
            const int first = r * columns;
            for (int c = 0; c < columns;) {
                if (!chosen(first + c)) {
                    ++c;
                    continue;
                }
                int end = c + 1;
                while (end < columns && chosen(first + end)) ++end;
                visit(PixelRect{c * kTileSide, r * kTileSide, Clip(end * kTileSide, width),
                                Clip((r + 1) * kTileSide, height)});
                c = end;
            }
        }
    }

private:
    static int Clip(int v, int limit) { return v < limit ? v : limit; }

    int width = 0, height = 0, columns = 0, rows = 0;
    uint64_t now = 1;              // the stamp of the next mark; checkpoints split the history
    std::vector<uint64_t> stamps;  // per tile, the stamp of its last mark (0: never marked)
};

}  // namespace Quillby::Sketchory
