// CanvasHistory: tile diffing against the reference, the XOR records and their deflate
// streams. Level 1: a step is made on the frame a stroke ends, and the records are mostly
// zero bytes, which every level packs alike.
#include "game/painting/CanvasHistory.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

namespace Quillby::Sketchory {

struct CanvasHistory::Codec {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    ~Codec() {
        libdeflate_free_compressor(compressor);
        libdeflate_free_decompressor(decompressor);
    }
};

namespace {
void XorInto(uint8_t* to, const uint8_t* a, const uint8_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = uint8_t(a[i] ^ b[i]);
}
void XorApply(uint8_t* to, const uint8_t* delta, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] ^= delta[i];
}
}  // namespace

CanvasHistory::CanvasHistory(size_t maxSteps) : maxSteps(std::max<size_t>(maxSteps, 1)), codec(std::make_unique<Codec>()) {}

CanvasHistory::~CanvasHistory() = default;

CanvasHistory::CanvasHistory(const CanvasHistory& other)
    : maxSteps(other.maxSteps), width(other.width), height(other.height), tilesX(other.tilesX), tilesY(other.tilesY),
      refPixels(other.refPixels), refDrawn(other.refDrawn), steps(other.steps), cursor(other.cursor),
      codec(std::make_unique<Codec>()) {}

CanvasHistory& CanvasHistory::operator=(const CanvasHistory& other) {
    if (this == &other) return *this;
    maxSteps = other.maxSteps;
    width = other.width;
    height = other.height;
    tilesX = other.tilesX;
    tilesY = other.tilesY;
    refPixels = other.refPixels;
    refDrawn = other.refDrawn;
    steps = other.steps;
    cursor = other.cursor;
    return *this;
}

void CanvasHistory::Clear() {
    width = height = tilesX = tilesY = 0;
    refPixels = {};
    refDrawn = {};
    steps.clear();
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
    std::vector<uint8_t> packed(libdeflate_deflate_compress_bound(codec->compressor, raw));
    const size_t size = libdeflate_deflate_compress(codec->compressor, scratch.data(), raw, packed.data(), packed.size());
    packed.resize(size);
    packed.shrink_to_fit();
    step.packed = std::move(packed);
    step.tiles.shrink_to_fit();

    steps.erase(steps.begin() + ptrdiff_t(cursor), steps.end());
    steps.push_back(std::move(step));
    if (steps.size() > maxSteps) steps.pop_front();
    cursor = steps.size();
    return true;
}

bool CanvasHistory::Apply(const Step& step, Layers canvas) {
    scratch.resize(step.rawSize);
    size_t got = 0;
    const libdeflate_result r = libdeflate_deflate_decompress(codec->decompressor, step.packed.data(), step.packed.size(),
                                                              scratch.data(), step.rawSize, &got);
    // A record this class wrote always inflates; a failure would leave the canvas half done.
    if (r != LIBDEFLATE_SUCCESS || got != step.rawSize) return false;
    const uint8_t* delta = scratch.data();
    for (uint32_t i : step.tiles) {
        const TileRect t = Tile(i);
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

bool CanvasHistory::Undo(Layers canvas) {
    if (!CanUndo() || canvas.pixels.size() != refPixels.size() || canvas.drawn.size() != refDrawn.size()) return false;
    if (!Apply(steps[cursor - 1], canvas)) return false;
    --cursor;
    return true;
}

bool CanvasHistory::Redo(Layers canvas) {
    if (!CanRedo() || canvas.pixels.size() != refPixels.size() || canvas.drawn.size() != refDrawn.size()) return false;
    if (!Apply(steps[cursor], canvas)) return false;
    ++cursor;
    return true;
}

size_t CanvasHistory::StepBytes() const {
    size_t bytes = 0;
    for (const Step& s : steps) bytes += sizeof(Step) + s.packed.capacity() + s.tiles.capacity() * sizeof(uint32_t);
    return bytes;
}

}  // namespace Quillby::Sketchory
