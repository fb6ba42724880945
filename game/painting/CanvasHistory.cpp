// CanvasHistory: tile diffing against the reference, the XOR records and their LZ4 blocks.
// LZ4 rather than deflate: a step is made on the frame a stroke ends, and on these records
// (mostly zero bytes) LZ4 packs and unpacks four times as fast for a fifth more bytes.
#include "game/painting/CanvasHistory.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>

namespace Quillby::Sketchory {

namespace {
std::vector<uint8_t> Pack(const uint8_t* raw, size_t n) {
    std::vector<uint8_t> packed(size_t(std::max(LZ4_compressBound(int(n)), 0)));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(raw), reinterpret_cast<char*>(packed.data()), int(n),
                                          int(packed.size()));
    packed.resize(size_t(std::max(size, 0)));
    packed.shrink_to_fit();
    return packed;
}
bool Unpack(const std::vector<uint8_t>& packed, uint8_t* raw, size_t n) {
    return LZ4_decompress_safe(reinterpret_cast<const char*>(packed.data()), reinterpret_cast<char*>(raw), int(packed.size()),
                               int(n)) == int(n);
}
void XorInto(uint8_t* to, const uint8_t* a, const uint8_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = uint8_t(a[i] ^ b[i]);
}
void XorApply(uint8_t* to, const uint8_t* delta, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] ^= delta[i];
}
}  // namespace

CanvasHistory::CanvasHistory(size_t maxSteps, size_t maxBytes) : maxSteps(std::max<size_t>(maxSteps, 1)), maxBytes(maxBytes) {}

void CanvasHistory::Clear() {
    width = height = tilesX = tilesY = 0;
    refPixels = {};
    refDrawn = {};
    steps.clear();
    stepBytes = 0;
    cursor = 0;
    scratch = {};
}

bool CanvasHistory::Reset(int w, int h, ConstLayers start) {
    Clear();
    if (w <= 0 || h <= 0) return false;
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (start.pixels.size() != bytes || start.drawn.size() != bytes) return false;
    width = w;
    height = h;
    tilesX = (w + kTileSide - 1) / kTileSide;
    tilesY = (h + kTileSide - 1) / kTileSide;
    refPixels.assign(start.pixels.begin(), start.pixels.end());
    refDrawn.assign(start.drawn.begin(), start.drawn.end());
    return true;
}

CanvasHistory::TileRect CanvasHistory::Tile(uint32_t index) const {
    const int tx = int(index % uint32_t(tilesX)), ty = int(index / uint32_t(tilesX));
    const int x0 = tx * kTileSide, y0 = ty * kTileSide;
    return {x0, y0, std::min(kTileSide, width - x0), std::min(kTileSide, height - y0)};
}

bool CanvasHistory::TileDiffers(uint32_t index, ConstLayers now) const {
    const TileRect t = Tile(index);
    const size_t rowBytes = size_t(t.w) * 4;
    for (int y = t.y0; y < t.y0 + t.h; ++y) {
        const size_t at = (size_t(y) * size_t(width) + size_t(t.x0)) * 4;
        if (std::memcmp(now.pixels.data() + at, refPixels.data() + at, rowBytes) != 0 ||
            std::memcmp(now.drawn.data() + at, refDrawn.data() + at, rowBytes) != 0)
            return true;
    }
    return false;
}

bool CanvasHistory::Capture(ConstLayers now) {
    if (!Active() || now.pixels.size() != refPixels.size() || now.drawn.size() != refDrawn.size()) return false;
    Step step;
    for (uint32_t i = 0; i < uint32_t(tilesX * tilesY); ++i)
        if (TileDiffers(i, now)) step.tiles.push_back(i);
    if (step.tiles.empty()) return false;

    // The XOR blocks, tile after tile: the canvas rows, then the paint layer's.
    size_t raw = 0;
    for (uint32_t i : step.tiles) raw += size_t(Tile(i).w) * size_t(Tile(i).h) * 8;
    scratch.resize(raw);
    uint8_t* out = scratch.data();
    for (uint32_t i : step.tiles) {
        const TileRect t = Tile(i);
        const size_t rowBytes = size_t(t.w) * 4;
        for (auto [from, ref] : {std::pair{now.pixels.data(), refPixels.data()}, std::pair{now.drawn.data(), refDrawn.data()}})
            for (int y = t.y0; y < t.y0 + t.h; ++y) {
                const size_t at = (size_t(y) * size_t(width) + size_t(t.x0)) * 4;
                XorInto(out, from + at, ref + at, rowBytes);
                std::memcpy(ref + at, from + at, rowBytes);
                out += rowBytes;
            }
    }
    step.rawSize = raw;
    step.packed = Pack(scratch.data(), raw);
    step.tiles.shrink_to_fit();

    while (steps.size() > cursor) {
        stepBytes -= BytesOf(steps.back());
        steps.pop_back();
    }
    stepBytes += BytesOf(step);
    steps.push_back(std::move(step));
    while (steps.size() > 1 && (steps.size() > maxSteps || stepBytes > maxBytes)) {
        stepBytes -= BytesOf(steps.front());
        steps.pop_front();
    }
    cursor = steps.size();
    return true;
}

bool CanvasHistory::Apply(const Step& step, Layers canvas, DirtyTiles* written) {
    scratch.resize(step.rawSize);
    // A record this class wrote always unpacks; a failure would leave the canvas half done.
    if (!Unpack(step.packed, scratch.data(), step.rawSize)) return false;
    const uint8_t* delta = scratch.data();
    for (uint32_t i : step.tiles) {
        const TileRect t = Tile(i);
        if (written) written->MarkDirty(t.x0, t.y0, t.x0 + t.w, t.y0 + t.h);
        const size_t rowBytes = size_t(t.w) * 4;
        for (auto [to, ref] : {std::pair{canvas.pixels.data(), refPixels.data()}, std::pair{canvas.drawn.data(), refDrawn.data()}})
            for (int y = t.y0; y < t.y0 + t.h; ++y) {
                const size_t at = (size_t(y) * size_t(width) + size_t(t.x0)) * 4;
                XorApply(to + at, delta, rowBytes);
                std::memcpy(ref + at, to + at, rowBytes);
                delta += rowBytes;
            }
    }
    return true;
}

bool CanvasHistory::Undo(Layers canvas, DirtyTiles* written) {
    if (!CanUndo() || canvas.pixels.size() != refPixels.size() || canvas.drawn.size() != refDrawn.size()) return false;
    if (!Apply(steps[cursor - 1], canvas, written)) return false;
    --cursor;
    return true;
}

bool CanvasHistory::Redo(Layers canvas, DirtyTiles* written) {
    if (!CanRedo() || canvas.pixels.size() != refPixels.size() || canvas.drawn.size() != refDrawn.size()) return false;
    if (!Apply(steps[cursor], canvas, written)) return false;
    ++cursor;
    return true;
}

size_t CanvasHistory::BytesOf(const Step& s) {
    return sizeof(Step) + s.packed.capacity() + s.tiles.capacity() * sizeof(uint32_t);
}

size_t CanvasHistory::StepBytes() const { return stepBytes; }

}  // namespace Quillby::Sketchory
