// CanvasHistory: tile diffing against the reference, the XOR records and their LZ4 blocks.
// LZ4 rather than deflate: a step is made on the frame a stroke ends, and on these records
// (mostly zero bytes) LZ4 packs and unpacks four times as fast for a fifth more bytes. One
// block per tile, so a step can be made a tile at a time and a tile redone alone.
#include "game/painting/CanvasHistory.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>

namespace Quillby::Sketchory {

namespace {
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
bool AllZero(const uint8_t* p, size_t n) {
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}
}  // namespace

CanvasHistory::CanvasHistory(size_t maxSteps, size_t maxBytes) : maxSteps(std::max<size_t>(maxSteps, 1)), maxBytes(maxBytes) {}

void CanvasHistory::Clear() {
    width = height = tilesX = tilesY = 0;
    marksSeen = nullptr;
    seen = {};
    refPixels = {};
    refDrawn = {};
    steps.clear();
    stepBytes = 0;
    cursor = 0;
    begun = {};
    begunTiles = 0;
    scratch = {};
    packScratch = {};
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
    begun.resize(size_t(tilesX) * size_t(tilesY));
    return true;
}

CanvasHistory::TileRect CanvasHistory::Tile(uint32_t index) const {
    const int tx = int(index % uint32_t(tilesX)), ty = int(index / uint32_t(tilesX));
    const int x0 = tx * kTileSide, y0 = ty * kTileSide;
    return {x0, y0, std::min(kTileSide, width - x0), std::min(kTileSide, height - y0)};
}

size_t CanvasHistory::TileBytes(uint32_t index) const {
    const TileRect t = Tile(index);
    return size_t(t.w) * size_t(t.h) * 8;
}

bool CanvasHistory::Fits(ConstLayers now) const {
    return Active() && now.pixels.size() == refPixels.size() && now.drawn.size() == refDrawn.size();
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

void CanvasHistory::TakeTile(uint32_t index, ConstLayers now) {
    if (!TileDiffers(index, now)) return;
    const TileRect t = Tile(index);
    const size_t rowBytes = size_t(t.w) * 4, raw = TileBytes(index);
    std::vector<uint8_t>& packed = begun[index];
    scratch.resize(raw);
    // Already begun: what was packed, then the change since on top (XOR composes).
    const bool again = !packed.empty() && Unpack(packed, scratch.data(), raw);
    uint8_t* out = scratch.data();
    for (auto [from, ref] : {std::pair{now.pixels.data(), refPixels.data()}, std::pair{now.drawn.data(), refDrawn.data()}})
        for (int y = t.y0; y < t.y0 + t.h; ++y) {
            const size_t at = (size_t(y) * size_t(width) + size_t(t.x0)) * 4;
            if (again) {
                XorApply(out, from + at, rowBytes);
                XorApply(out, ref + at, rowBytes);
            } else {
                XorInto(out, from + at, ref + at, rowBytes);
            }
            std::memcpy(ref + at, from + at, rowBytes);
            out += rowBytes;
        }
    const bool hadChange = !packed.empty();
    if (again && AllZero(scratch.data(), raw)) {  // back to how the last step end left it
        packed = {};
        --begunTiles;
        return;
    }
    packScratch.resize(size_t(std::max(LZ4_compressBound(int(raw)), 0)));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(scratch.data()),
                                          reinterpret_cast<char*>(packScratch.data()), int(raw), int(packScratch.size()));
    packed.assign(packScratch.begin(), packScratch.begin() + std::max(size, 0));
    if (!hadChange) ++begunTiles;
}

bool CanvasHistory::SinceMarks(DirtyTiles& marks) {
    const bool fits = DirtyTiles::kTileSide == kTileSide && marks.Width() == width && marks.Height() == height;
    if (!fits) {
        marksSeen = nullptr;
        return false;
    }
    if (marksSeen != &marks) {  // new marks: every tile is compared once
        marksSeen = &marks;
        seen.assign(begun.size(), 0);
    }
    return true;
}

bool CanvasHistory::Capture(ConstLayers now) {
    if (!Fits(now)) return false;
    marksSeen = nullptr;  // the next capture with marks compares every tile again
    for (uint32_t i = 0; i < uint32_t(begun.size()); ++i) TakeTile(i, now);
    return EndStep();
}

bool CanvasHistory::Capture(ConstLayers now, DirtyTiles& marks) {
    if (!Fits(now)) return false;
    if (!SinceMarks(marks)) return Capture(now);
    // Taken before the diff: a tile marked from here on belongs to the next step.
    const uint64_t checkpoint = marks.Checkpoint();
    for (uint32_t i = 0; i < uint32_t(begun.size()); ++i)
        if (marks.Stamp(int(i)) > seen[i]) {
            TakeTile(i, now);
            seen[i] = checkpoint;
        }
    return EndStep();
}

int CanvasHistory::Prepare(ConstLayers now, DirtyTiles& marks, int maxTiles) {
    if (!Fits(now) || !SinceMarks(marks)) return marks.TileCount();
    const uint64_t checkpoint = marks.Checkpoint();
    int taken = 0, left = 0;
    for (uint32_t i = 0; i < uint32_t(begun.size()); ++i) {
        if (marks.Stamp(int(i)) <= seen[i]) continue;
        if (taken >= maxTiles) {
            ++left;
            continue;
        }
        TakeTile(i, now);
        seen[i] = checkpoint;
        ++taken;
    }
    return left;
}

bool CanvasHistory::EndStep() {
    if (begunTiles == 0) return false;
    Step step;
    step.tiles.reserve(begunTiles);
    step.packed.reserve(begunTiles);
    for (uint32_t i = 0; i < uint32_t(begun.size()); ++i)
        if (!begun[i].empty()) {
            step.tiles.push_back(i);
            step.packed.push_back(std::move(begun[i]));
            begun[i] = {};
        }
    begunTiles = 0;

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

void CanvasHistory::DropBegun() {
    if (begunTiles == 0) return;
    for (uint32_t i = 0; i < uint32_t(begun.size()); ++i) {
        if (begun[i].empty()) continue;
        const TileRect t = Tile(i);
        const size_t rowBytes = size_t(t.w) * 4;
        scratch.resize(TileBytes(i));
        if (Unpack(begun[i], scratch.data(), scratch.size())) {
            const uint8_t* delta = scratch.data();
            for (uint8_t* ref : {refPixels.data(), refDrawn.data()})
                for (int y = t.y0; y < t.y0 + t.h; ++y, delta += rowBytes)
                    XorApply(ref + (size_t(y) * size_t(width) + size_t(t.x0)) * 4, delta, rowBytes);
        }
        begun[i] = {};
    }
    begunTiles = 0;
    marksSeen = nullptr;  // the dropped tiles must be compared again
}

bool CanvasHistory::Apply(const Step& step, Layers canvas, DirtyTiles* written) {
    size_t raw = 0;
    for (uint32_t i : step.tiles) raw += TileBytes(i);
    scratch.resize(raw);
    // Every record unpacked before the canvas is touched: a record this class wrote always
    // unpacks, and a failure would otherwise leave the canvas half done.
    uint8_t* at = scratch.data();
    for (size_t k = 0; k < step.tiles.size(); ++k) {
        if (!Unpack(step.packed[k], at, TileBytes(step.tiles[k]))) return false;
        at += TileBytes(step.tiles[k]);
    }
    const uint8_t* delta = scratch.data();
    for (uint32_t i : step.tiles) {
        const TileRect t = Tile(i);
        if (written) written->MarkDirty(t.x0, t.y0, t.x0 + t.w, t.y0 + t.h);
        const size_t rowBytes = size_t(t.w) * 4;
        for (auto [to, ref] : {std::pair{canvas.pixels.data(), refPixels.data()}, std::pair{canvas.drawn.data(), refDrawn.data()}})
            for (int y = t.y0; y < t.y0 + t.h; ++y) {
                const size_t off = (size_t(y) * size_t(width) + size_t(t.x0)) * 4;
                XorApply(to + off, delta, rowBytes);
                std::memcpy(ref + off, to + off, rowBytes);
                delta += rowBytes;
            }
    }
    return true;
}

bool CanvasHistory::Undo(Layers canvas, DirtyTiles* written) {
    if (!CanUndo() || canvas.pixels.size() != refPixels.size() || canvas.drawn.size() != refDrawn.size()) return false;
    DropBegun();
    if (!Apply(steps[cursor - 1], canvas, written)) return false;
    --cursor;
    return true;
}

bool CanvasHistory::Redo(Layers canvas, DirtyTiles* written) {
    if (!CanRedo() || canvas.pixels.size() != refPixels.size() || canvas.drawn.size() != refDrawn.size()) return false;
    DropBegun();
    if (!Apply(steps[cursor], canvas, written)) return false;
    ++cursor;
    return true;
}

size_t CanvasHistory::BytesOf(const Step& s) {
    size_t bytes = sizeof(Step) + s.tiles.capacity() * sizeof(uint32_t) + s.packed.capacity() * sizeof(std::vector<uint8_t>);
    for (const auto& p : s.packed) bytes += p.capacity();
    return bytes;
}

size_t CanvasHistory::StepBytes() const { return stepBytes; }

}  // namespace Quillby::Sketchory
