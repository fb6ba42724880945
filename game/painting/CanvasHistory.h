// CanvasHistory: the undo and redo steps of one body part's canvas. A step is what changed
// in the two paint buffers (the canvas and its paint layer) between two step ends: only the
// 64 x 64 tiles that differ, kept as the byte-wise XOR of before and after, compressed with
// LZ4 in blocks of the tiles diffed together. The same record undoes and redoes the step, so
// it is stored once.
// Not a whole-canvas store: the only full copy is the reference (the buffers as the last
// step end left them), the working state the next step is diffed against.
// A step can be begun ahead (Prepare), a few tiles a frame while the canvas waits for its
// step end: those tiles are diffed and packed early, and the reference moves on with them;
// a tile written again later is diffed again on top of what was packed, so the step ends
// exactly as if it had all been done at its end.
// Knows nothing of the engine; the canvas owns one and drives it (DaublyManagerHistory.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "game/painting/DirtyTiles.h"

namespace Quillby::Sketchory {

class CanvasHistory {
public:
    static constexpr int kTileSide = 64;
    static constexpr size_t kDefaultMaxSteps = 50;
    // A ceiling on the steps' bytes that drawing does not reach (50 large strokes and
    // whole-part fills on a 1024 x 1024 canvas keep about 9 MiB); canvas-wide noise would.
    static constexpr size_t kDefaultMaxBytes = size_t(48) << 20;

    // The two buffers of the canvas, RGBA rows of `width` pixels, both width * height * 4 bytes.
    struct Layers {
        std::span<uint8_t> pixels;
        std::span<uint8_t> drawn;
    };
    struct ConstLayers {
        std::span<const uint8_t> pixels;
        std::span<const uint8_t> drawn;
    };

    // Beyond maxSteps steps, or maxBytes of them, the oldest steps are dropped (the newest
    // is always kept).
    explicit CanvasHistory(size_t maxSteps = kDefaultMaxSteps, size_t maxBytes = kDefaultMaxBytes);

    // Drops every step and takes `start` as the reference. False (and the history stays
    // empty and off) when the buffers do not hold width * height pixels each.
    bool Reset(int width, int height, ConstLayers start);
    // Drops every step and the reference; Capture, Undo and Redo do nothing until Reset.
    void Clear();
    bool Active() const { return width > 0; }

    // Ends a step: the tiles where `now` differs from the reference become one step (the
    // oldest are dropped beyond the limits, the undone steps are dropped), and the reference
    // takes them. False when nothing changed (no step is made) or the history is off.
    bool Capture(ConstLayers now);
    // The same, comparing only the tiles `marks` shows written since the previous capture
    // or Prepare took them with the same marks (every tile at the first one, or when the
    // marks' canvas or tiles are not the history's). Leans on the writers' rule in DirtyTiles.h.
    bool Capture(ConstLayers now, DirtyTiles& marks);
    // Part of the next Capture(now, marks) done ahead: at most maxTiles of the tiles it would
    // compare (first the bottom rows) are compared and packed now. Returns the tiles still left
    // for it (every tile when the marks do not fit). Undo, Redo, Reset and Clear drop what was
    // begun, leaving the reference as the last step end left it.
    int Prepare(ConstLayers now, DirtyTiles& marks, int maxTiles);
    // The tiles the next Capture(now, marks) would compare (every tile for marks not seen yet).
    int Waiting(const DirtyTiles& marks) const;

    // Undo turns `canvas`, which must equal the reference (capture first), back into the
    // state before the last step; Redo replays the last undone step. The tiles written are
    // marked in `written` when given. False when there is nothing to undo or redo (the
    // buffers are untouched).
    bool Undo(Layers canvas, DirtyTiles* written = nullptr);
    bool Redo(Layers canvas, DirtyTiles* written = nullptr);
    bool CanUndo() const { return cursor > 0; }
    bool CanRedo() const { return cursor < steps.size(); }
    size_t UndoSteps() const { return cursor; }
    size_t RedoSteps() const { return steps.size() - cursor; }

    // Bytes the steps hold (compressed records and tile lists), the reference and a step
    // begun ahead excluded.
    size_t StepBytes() const;

private:
    struct Chunk {
        std::vector<uint32_t> tiles;  // tile indices, in the order of their XOR blocks
        std::vector<uint8_t> packed;  // the tiles' XOR blocks, packed as one LZ4 block
    };
    struct Step {
        std::vector<Chunk> chunks;    // no tile in two of them
    };
    struct TileRect {
        int x0, y0, w, h;
    };
    static size_t BytesOf(const Step& s);
    TileRect Tile(uint32_t index) const;
    size_t TileBytes(uint32_t index) const;  // its XOR block: the canvas rows, then the paint layer's
    size_t ChunkBytes(const Chunk& c) const;
    bool Fits(ConstLayers now) const;
    bool TileDiffers(uint32_t index, ConstLayers now) const;
    bool SinceMarks(DirtyTiles& marks);  // false when the marks' canvas or tiles are not the history's
    void TakeTiles(const std::vector<uint32_t>& tiles, ConstLayers now);  // their changes into the step being made
    void Retake(uint32_t chunk, const std::vector<uint32_t>& tiles, ConstLayers now);  // tiles already in a begun chunk
    bool EndStep();                      // the step being made into the list; false when it is empty
    void DropBegun();                    // the step being made undone in the reference
    bool Apply(const Step& step, Layers canvas, DirtyTiles* written);  // false, canvas untouched, if a record does not unpack

    size_t maxSteps, maxBytes;
    size_t stepBytes = 0;                       // StepBytes(), kept as steps come and go
    int width = 0, height = 0, tilesX = 0, tilesY = 0;
    std::vector<uint8_t> refPixels, refDrawn;  // the buffers at the last step end, or as far as the step begun
    std::deque<Step> steps;                     // [0, cursor) undoable, [cursor, end) redoable
    size_t cursor = 0;
    // The step being made: chunks of the XOR of the last step end and the reference, and per
    // tile the chunk holding it (-1: no change yet).
    std::vector<Chunk> begun;
    std::vector<int32_t> chunkOf;
    size_t begunTiles = 0;
    std::vector<uint8_t> scratch;               // XOR blocks being made or applied
    const DirtyTiles* marksSeen = nullptr;      // the marks `seen` belongs to
    std::vector<uint64_t> seen;                 // per tile, their checkpoint when it was last compared
};

}  // namespace Quillby::Sketchory
