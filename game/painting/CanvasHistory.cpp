// CanvasHistory: tile diffing against the reference, the XOR records and their LZ4 blocks.
// LZ4 rather than deflate: a step is made on the frame a stroke ends, and on these records
// (mostly zero bytes) LZ4 packs and unpacks four times as fast for a fifth more bytes. The
// tiles diffed together share one block (neighbouring tiles of a fill repeat each other's
// bytes, which blocks of one tile would lose); a tile changed again after its block was made
// is redone inside that block.
#include "game/painting/CanvasHistory.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace Quillby::Sketchory {

namespace {
// The buffer starts at LZ4's worst-case size, so even data that does not compress has room, and is
// then cut to the bytes written. LZ4 returns 0 on failure, which leaves the result empty.
std::vector<uint8_t> Pack(const uint8_t* raw, size_t n) {
    std::vector<uint8_t> packed(size_t(std::max(LZ4_compressBound(int(n)), 0)));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(raw), reinterpret_cast<char*>(packed.data()), int(n),
                                          int(packed.size()));
    packed.resize(size_t(std::max(size, 0)));
    packed.shrink_to_fit();
    return packed;
}
// True only when the block decodes to exactly n bytes. LZ4 gets n as the room at `raw`, so it does
// not write past it, and a malformed block gives a negative result.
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

// A limit of 0 steps becomes 1, in line with EndStep, which keeps the newest step whatever the
// limits are.
CanvasHistory::CanvasHistory(size_t maxSteps, size_t maxBytes) : maxSteps(std::max<size_t>(maxSteps, 1)), maxBytes(maxBytes) {}

// Width 0 is what turns the history off: Active() and with it Fits() are false until Reset sets a
// size.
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
    chunkOf = {};
    begunTiles = 0;
    scratch = {};
}

// Clearing comes before the checks, so a refused start leaves no steps of the former canvas
// behind.
bool CanvasHistory::Reset(int w, int h, ConstLayers start) {
    Clear();
    if (w <= 0 || h <= 0) return false;
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (start.pixels.size() != bytes || start.drawn.size() != bytes) return false;
    width = w;
    height = h;
    // Rounded up so that a partial tile covers the remainder: a width of 100 gives (100 + 63) / 64
    // = 2 tiles, the second 36 pixels wide.
    tilesX = (w + kTileSide - 1) / kTileSide;
    tilesY = (h + kTileSide - 1) / kTileSide;
    refPixels.assign(start.pixels.begin(), start.pixels.end());
    refDrawn.assign(start.drawn.begin(), start.drawn.end());
    chunkOf.assign(size_t(tilesX) * size_t(tilesY), -1);
    return true;
}

// Tiles are numbered along a row first, and those at the far edges are cut to the canvas. At width
// 1000 there are 16 tiles in a row; tile 15 starts at x = 960 and is min(64, 40) = 40 wide.
CanvasHistory::TileRect CanvasHistory::Tile(uint32_t index) const {
    const int tx = int(index % uint32_t(tilesX)), ty = int(index / uint32_t(tilesX));
    const int x0 = tx * kTileSide, y0 = ty * kTileSide;
    return {x0, y0, std::min(kTileSide, width - x0), std::min(kTileSide, height - y0)};
}

// Four bytes per pixel in each of the two buffers make 8, so a full tile takes 64 * 64 * 8 = 32768
// bytes.
size_t CanvasHistory::TileBytes(uint32_t index) const {
    const TileRect t = Tile(index);
    return size_t(t.w) * size_t(t.h) * 8;
}

size_t CanvasHistory::ChunkBytes(const Chunk& c) const {
    size_t raw = 0;
    for (uint32_t i : c.tiles) raw += TileBytes(i);
    return raw;
}

bool CanvasHistory::Fits(ConstLayers now) const {
    return Active() && now.pixels.size() == refPixels.size() && now.drawn.size() == refDrawn.size();
}

// Compared row by row, since a tile's rows lie a whole canvas row apart in the buffers; the first
// differing row ends the search.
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

// Sorts the changed tiles into those new to the step, which share one new chunk, and those a begun
// chunk already holds, which Retake redoes in place. Afterwards the reference equals `now` on the
// tiles given.
void CanvasHistory::TakeTiles(const std::vector<uint32_t>& tiles, ConstLayers now) {
    Chunk fresh;
    std::map<int32_t, std::vector<uint32_t>> again;  // per begun chunk, its tiles changed since
    for (uint32_t i : tiles) {
        // For a begun tile the reference already includes what was packed, so no difference here
        // means its record still holds.
        if (!TileDiffers(i, now)) continue;
        if (chunkOf[i] >= 0) again[chunkOf[i]].push_back(i);
        else fresh.tiles.push_back(i);
    }
    // Grouped by chunk so that each block is unpacked and packed once. Retake works in `scratch`
    // too, so it must finish before the new blocks are laid out there.
    for (const auto& [chunk, its] : again) Retake(uint32_t(chunk), its, now);
    if (fresh.tiles.empty()) return;

    // The XOR blocks, tile after tile: the canvas rows, then the paint layer's; the reference
    // takes the tiles.
    scratch.resize(ChunkBytes(fresh));
    uint8_t* out = scratch.data();
    for (uint32_t i : fresh.tiles) {
        const TileRect t = Tile(i);
        const size_t rowBytes = size_t(t.w) * 4;
        // Retake, DropBegun and Apply walk tiles, buffers and rows in this same order. The record
        // stores no offsets, so changing the order in one place would misplace the bytes in the
        // others.
        for (auto [from, ref] : {std::pair{now.pixels.data(), refPixels.data()}, std::pair{now.drawn.data(), refDrawn.data()}})
            for (int y = t.y0; y < t.y0 + t.h; ++y) {
                const size_t at = (size_t(y) * size_t(width) + size_t(t.x0)) * 4;
                // The XOR must be taken before the copy below, which makes both sides equal.
                XorInto(out, from + at, ref + at, rowBytes);
                std::memcpy(ref + at, from + at, rowBytes);
                out += rowBytes;
            }
        // The index `fresh` gets when it is pushed at the end.
        chunkOf[i] = int32_t(begun.size());
    }
    fresh.packed = Pack(scratch.data(), scratch.size());
    begunTiles += fresh.tiles.size();
    begun.push_back(std::move(fresh));
}

// Rebuilds one begun chunk: the listed tiles get their later change, the others are carried over
// byte for byte, and the whole is packed again.
void CanvasHistory::Retake(uint32_t chunk, const std::vector<uint32_t>& tiles, ConstLayers now) {
    Chunk& c = begun[chunk];
    scratch.resize(ChunkBytes(c));
    if (!Unpack(c.packed, scratch.data(), scratch.size())) return;  // a block this class packed always unpacks
    // XOR composes: what the block held, then the change since on top.
    std::vector<uint32_t> kept;
    std::vector<uint8_t> raw;
    raw.reserve(scratch.size());
    size_t offset = 0;
    for (uint32_t i : c.tiles) {
        const size_t n = TileBytes(i);
        uint8_t* block = scratch.data() + offset;
        offset += n;
        if (std::find(tiles.begin(), tiles.end(), i) != tiles.end()) {
            const TileRect t = Tile(i);
            const size_t rowBytes = size_t(t.w) * 4;
            uint8_t* out = block;
            for (auto [from, ref] :
                 {std::pair{now.pixels.data(), refPixels.data()}, std::pair{now.drawn.data(), refDrawn.data()}})
                for (int y = t.y0; y < t.y0 + t.h; ++y) {
                    const size_t at = (size_t(y) * size_t(width) + size_t(t.x0)) * 4;
                    // The block holds old ^ ref; XOR with now and then ref cancels ref and leaves
                    // old ^ now. For a byte that went 5, 9, 3: the block has 5 ^ 9 = 12, and 12 ^
                    // 3 ^ 9 = 6 = 5 ^ 3.
                    XorApply(out, from + at, rowBytes);
                    XorApply(out, ref + at, rowBytes);
                    std::memcpy(ref + at, from + at, rowBytes);
                    out += rowBytes;
                }
            if (AllZero(block, n)) {  // back to how the last step end left it
                chunkOf[i] = -1;
                // If all begun tiles cancel out this way the count reaches 0 and EndStep makes no
                // step.
                --begunTiles;
                continue;
            }
        }
        kept.push_back(i);
        raw.insert(raw.end(), block, block + n);
    }
    // A chunk left without tiles stays in `begun`, because erasing it would shift the indices that
    // chunkOf holds for later chunks.
    c.tiles = std::move(kept);
    c.packed = c.tiles.empty() ? std::vector<uint8_t>{} : Pack(raw.data(), raw.size());
}

// Ties `seen` to one DirtyTiles object, recognised by its address. Marks of another size or tile
// side drop that tie.
bool CanvasHistory::SinceMarks(DirtyTiles& marks) {
    const bool fits = DirtyTiles::kTileSide == kTileSide && marks.Width() == width && marks.Height() == height;
    if (!fits) {
        marksSeen = nullptr;
        return false;
    }
    if (marksSeen != &marks) {  // new marks: every tile is compared once
        marksSeen = &marks;
        seen.assign(chunkOf.size(), 0);
    }
    return true;
}

// Unmarked tiles are compared as well, so this finds changes no one marked. Tiles begun by Prepare
// end up in the same step.
bool CanvasHistory::Capture(ConstLayers now) {
    if (!Fits(now)) return false;
    marksSeen = nullptr;  // the next capture with marks compares every tile again
    std::vector<uint32_t> all(chunkOf.size());
    for (uint32_t i = 0; i < uint32_t(all.size()); ++i) all[i] = i;
    TakeTiles(all, now);
    return EndStep();
}

bool CanvasHistory::Capture(ConstLayers now, DirtyTiles& marks) {
    if (!Fits(now)) return false;
    // Marks that do not fit cannot narrow the search, so every tile is compared instead.
    if (!SinceMarks(marks)) return Capture(now);
    // Taken before the diff: a tile marked from here on belongs to the next step.
    const uint64_t checkpoint = marks.Checkpoint();
    std::vector<uint32_t> tiles;
    for (uint32_t i = 0; i < uint32_t(chunkOf.size()); ++i)
        if (marks.Stamp(int(i)) > seen[i]) {
            tiles.push_back(i);
            seen[i] = checkpoint;
        }
    TakeTiles(tiles, now);
    return EndStep();
}

// Works like the marked Capture but leaves out EndStep, so the packed tiles stay in `begun`. With
// 10 tiles waiting and maxTiles 4, four are taken and 6 is returned.
int CanvasHistory::Prepare(ConstLayers now, DirtyTiles& marks, int maxTiles) {
    if (!Fits(now) || !SinceMarks(marks)) return marks.TileCount();
    const uint64_t checkpoint = marks.Checkpoint();
    std::vector<uint32_t> tiles;
    int left = 0;
    for (uint32_t i = 0; i < uint32_t(chunkOf.size()); ++i) {
        if (marks.Stamp(int(i)) <= seen[i]) continue;
        if (int(tiles.size()) >= maxTiles) {
            ++left;
            continue;
        }
        tiles.push_back(i);
        // Only the tiles taken move their checkpoint; those counted in `left` keep the older one
        // and are found again next time.
        seen[i] = checkpoint;
    }
    TakeTiles(tiles, now);
    return left;
}

// Uses the same test as Capture and Prepare but changes nothing, so asking does not count as
// comparing.
int CanvasHistory::Waiting(const DirtyTiles& marks) const {
    if (!Active() || marks.Width() != width || marks.Height() != height) return marks.TileCount();
    if (marksSeen != &marks) return int(chunkOf.size());
    int waiting = 0;
    for (uint32_t i = 0; i < uint32_t(chunkOf.size()); ++i) waiting += marks.Stamp(int(i)) > seen[i];
    return waiting;
}

bool CanvasHistory::EndStep() {
    const bool made = begunTiles > 0;
    Step step;
    for (Chunk& c : begun) {
        // Frees the tile for the next step, whose changes must go into a chunk of their own.
        for (uint32_t i : c.tiles) chunkOf[i] = -1;
        if (!c.tiles.empty()) step.chunks.push_back(std::move(c));
    }
    begun.clear();
    begunTiles = 0;
    // Leaving before the undone steps are dropped keeps Redo possible after a capture that found
    // no change.
    if (!made) return false;

    // Undone steps are XORs against a state the new step replaces. With 5 steps and the cursor at
    // 3, the last two go.
    while (steps.size() > cursor) {
        stepBytes -= BytesOf(steps.back());
        steps.pop_back();
    }
    step.chunks.shrink_to_fit();
    stepBytes += BytesOf(step);
    steps.push_back(std::move(step));
    // The size test keeps the newest step even if it alone exceeds maxBytes.
    while (steps.size() > 1 && (steps.size() > maxSteps || stepBytes > maxBytes)) {
        stepBytes -= BytesOf(steps.front());
        steps.pop_front();
    }
    cursor = steps.size();
    return true;
}

// Applying a begun XOR to the reference a second time cancels it: ref ^ (old ^ ref) = old, the
// state at the last step end.
void CanvasHistory::DropBegun() {
    if (begun.empty()) return;
    for (Chunk& c : begun) {
        scratch.resize(ChunkBytes(c));
        if (!c.tiles.empty() && Unpack(c.packed, scratch.data(), scratch.size())) {
            const uint8_t* delta = scratch.data();
            for (uint32_t i : c.tiles) {
                const TileRect t = Tile(i);
                const size_t rowBytes = size_t(t.w) * 4;
                for (uint8_t* ref : {refPixels.data(), refDrawn.data()})
                    for (int y = t.y0; y < t.y0 + t.h; ++y, delta += rowBytes)
                        XorApply(ref + (size_t(y) * size_t(width) + size_t(t.x0)) * 4, delta, rowBytes);
            }
        }
        for (uint32_t i : c.tiles) chunkOf[i] = -1;
    }
    begun.clear();
    begunTiles = 0;
    marksSeen = nullptr;  // the dropped tiles must be compared again
}

// XOR needs no direction, so Undo and Redo share this. The result is right only if the canvas
// holds the state on one side of the step.
bool CanvasHistory::Apply(const Step& step, Layers canvas, DirtyTiles* written) {
    size_t raw = 0;
    for (const Chunk& c : step.chunks) raw += ChunkBytes(c);
    scratch.resize(raw);
    // Every block unpacked before the canvas is touched: a record this class wrote always
    // unpacks, and a failure would otherwise leave the canvas half done.
    uint8_t* at = scratch.data();
    for (const Chunk& c : step.chunks) {
        const size_t n = ChunkBytes(c);
        if (!Unpack(c.packed, at, n)) return false;
        at += n;
    }
    const uint8_t* delta = scratch.data();
    for (const Chunk& c : step.chunks)
        for (uint32_t i : c.tiles) {
            const TileRect t = Tile(i);
            if (written) written->MarkDirty(t.x0, t.y0, t.x0 + t.w, t.y0 + t.h);
            const size_t rowBytes = size_t(t.w) * 4;
            for (auto [to, ref] :
                 {std::pair{canvas.pixels.data(), refPixels.data()}, std::pair{canvas.drawn.data(), refDrawn.data()}})
                for (int y = t.y0; y < t.y0 + t.h; ++y) {
                    const size_t off = (size_t(y) * size_t(width) + size_t(t.x0)) * 4;
                    XorApply(to + off, delta, rowBytes);
                    // The reference follows the canvas, so the next capture does not take the undo
                    // or redo itself for a new change.
                    std::memcpy(ref + off, to + off, rowBytes);
                    delta += rowBytes;
                }
        }
    return true;
}

bool CanvasHistory::Undo(Layers canvas, DirtyTiles* written) {
    if (!CanUndo() || canvas.pixels.size() != refPixels.size() || canvas.drawn.size() != refDrawn.size()) return false;
    // Steps join one step end to the next, so the reference has to be back at a step end first.
    DropBegun();
    if (!Apply(steps[cursor - 1], canvas, written)) return false;
    // Moved only after Apply succeeded, so a failure leaves the same step next in line.
    --cursor;
    return true;
}

// The step at the cursor is the oldest undone one, the one Undo reverted last.
bool CanvasHistory::Redo(Layers canvas, DirtyTiles* written) {
    if (!CanRedo() || canvas.pixels.size() != refPixels.size() || canvas.drawn.size() != refDrawn.size()) return false;
    DropBegun();
    if (!Apply(steps[cursor], canvas, written)) return false;
    ++cursor;
    return true;
}

// Counts capacity, the memory really held. EndStep subtracts the same figure when a step goes, so
// a stored step's vectors must not be resized.
size_t CanvasHistory::BytesOf(const Step& s) {
    size_t bytes = sizeof(Step) + s.chunks.capacity() * sizeof(Chunk);
    for (const Chunk& c : s.chunks) bytes += c.tiles.capacity() * sizeof(uint32_t) + c.packed.capacity();
    return bytes;
}

size_t CanvasHistory::StepBytes() const { return stepBytes; }

}  // namespace Quillby::Sketchory
