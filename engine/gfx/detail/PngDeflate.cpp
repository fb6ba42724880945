// Greedy matching over a 32 KiB window: first the distances of one pixel and one row,
// extended eight bytes at a time, then a hash chain over four bytes. Positions inside long
// matches are not hashed: on flat paint they would fill the chains with copies of the same
// run and make every search longer. A block closes after a fixed number of symbols; each
// is written with its own Huffman codes, or stored when that is smaller (noise).
#include "engine/gfx/detail/PngDeflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace engine::detail {

namespace {

// Turns filtered image rows into one zlib stream. Compress walks the input; its find lambda looks
// for a match, and either a match or a literal is queued as one item while its symbols are
// counted. When the queue is full, WriteBlock derives code lengths from the counts, codes from the
// lengths, and sends everything through BitWriter. The items and both frequency tables in
// PngDeflateScratch describe the same block, so they are filled together and cleared together.
// Nothing checks for the end of the output while writing: the buffer is sized for the worst case
// before the first block.
constexpr size_t kWindow = 32768;
constexpr uint32_t kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr size_t kBlockItems = size_t{1} << 15;
constexpr int kLitLenSyms = 286, kDistSyms = 30, kCodeLenSyms = 19;

constexpr uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLenOrder[kCodeLenSyms] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct SymbolTables {
    uint8_t lenSym[kMaxMatch + 1] = {};
    uint8_t distLow[256] = {};   // by distance - 1, below 256
    uint8_t distHigh[256] = {};  // by (distance - 1) >> 7, from 256 on
    SymbolTables() {
        // Code 27 would reach 258 with its five extra bits, but that length has code 28 to itself,
        // so the loop stops short of it.
        for (int c = 0; c < 28; ++c)
            for (int l = kLenBase[c]; l < kLenBase[c] + (1 << kLenExtra[c]) && l < int(kMaxMatch); ++l)
                lenSym[l] = uint8_t(c);
        lenSym[kMaxMatch] = 28;
        for (int c = 0; c < kDistSyms; ++c)
            for (int d = kDistBase[c]; d < kDistBase[c] + (1 << kDistExtra[c]); ++d) {
                // Beyond distance 256 each code spans a multiple of 128 distances, so dropping
                // seven bits loses nothing: 300 gives 299 >> 7 = 2, the slot of code 16 (257 to
                // 384).
                if (d - 1 < 256)
                    distLow[d - 1] = uint8_t(c);
                else
                    distHigh[(d - 1) >> 7] = uint8_t(c);
            }
    }
    int DistSym(uint32_t dist) const { return dist <= 256 ? distLow[dist - 1] : distHigh[(dist - 1) >> 7]; }
};

const SymbolTables kTables;

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Length of the common prefix of a and b, at most `max`.
inline uint32_t Extend(const uint8_t* a, const uint8_t* b, uint32_t max) {
    uint32_t l = 0;
    while (l + 8 <= max) {
        const uint64_t x = Load64(a + l) ^ Load64(b + l);
        // On a little-endian machine the lowest set bit lies in the first differing byte: a
        // difference at byte 3 gives 24 to 31 trailing zeros, and >> 3 makes that 3.
        if (x) return l + uint32_t(__builtin_ctzll(x) >> 3);
        l += 8;
    }
    while (l < max && a[l] == b[l]) ++l;
    return l;
}

inline uint32_t Hash(uint32_t v) { return (v * 0x9E3779B1u) >> (32 - kHashBits); }

struct BitWriter {
    uint64_t bits = 0;
    unsigned count = 0;
    uint8_t* at = nullptr;
    // At most 56 - 7 bits between flushes.
    void Put(uint32_t value, unsigned n) {
        // The value must have no bits at n or above, or they would be mixed into whatever is put
        // next.
        bits |= uint64_t(value) << count;
        count += n;
    }
    // Stores eight bytes whatever the count but advances only over the complete ones, so the
    // buffer needs slack past its last byte. With 19 bits pending, `at` moves by 2 and 3 bits
    // stay.
    void Flush() {
        std::memcpy(at, &bits, 8);
        at += count >> 3;
        bits >>= count & ~7u;
        count &= 7;
    }
    void AlignToByte() {
        count = (count + 7) & ~7u;
        Flush();
    }
};

// Huffman codes are sent from their top bit, while BitWriter fills bytes from the lowest, so codes
// are stored mirrored: 110 becomes 011.
uint32_t Reverse(uint32_t code, unsigned n) {
    uint32_t r = 0;
    for (unsigned i = 0; i < n; ++i, code >>= 1) r = (r << 1) | (code & 1);
    return r;
}

}  // namespace

// Builds a Huffman tree over the used symbols, takes each leaf's depth as its length, then repairs
// the lengths that exceed maxBits. The work arrays limit n to 286, and n must be at least 2 for
// the padding to find a partner.
void BuildHuffmanLengths(const uint32_t* freq, int n, unsigned maxBits, uint8_t* lens) {
    struct Leaf {
        uint32_t freq;
        uint16_t sym;
    };
    std::array<Leaf, kLitLenSyms> leaves;
    int m = 0;
    for (int s = 0; s < n; ++s) {
        lens[s] = 0;
        if (freq[s]) leaves[size_t(m++)] = {freq[s], uint16_t(s)};
    }
    // A block without matches has no distance frequencies at all; symbols 0 and 1 then get one bit
    // each.
    for (int s = 0; m < 2; ++s)  // pad with unused symbols of the lowest weight
        if (!freq[s]) leaves[size_t(m++)] = {0, uint16_t(s)};
    // Ties are broken by symbol, so the order, and with it the output, does not depend on how
    // std::sort treats equal elements.
    std::sort(leaves.begin(), leaves.begin() + m,
              [](const Leaf& a, const Leaf& b) { return a.freq != b.freq ? a.freq < b.freq : a.sym < b.sym; });

    // Two queues: the sorted leaves and the internal nodes in the order they are made.
    std::array<uint64_t, 2 * kLitLenSyms> weight;
    std::array<uint16_t, 2 * kLitLenSyms> parent;
    for (int i = 0; i < m; ++i) weight[size_t(i)] = leaves[size_t(i)].freq;
    // Indices below m are leaves, those from m on are merged nodes. Merged weights never decrease,
    // so the smallest remaining weight is at the front of one of the two queues.
    int leaf = 0, node = m, made = m;
    auto take = [&] {
        // Taking the leaf on equal weights keeps the tree shallow, which leaves less to clamp.
        if (leaf < m && (node >= made || weight[size_t(leaf)] <= weight[size_t(node)])) return leaf++;
        return node++;
    };
    while (made < 2 * m - 1) {
        const int a = take(), b = take();
        weight[size_t(made)] = weight[size_t(a)] + weight[size_t(b)];
        parent[size_t(a)] = parent[size_t(b)] = uint16_t(made);
        ++made;
    }
    std::array<uint8_t, 2 * kLitLenSyms> depth;
    // The root is made last and a parent has a higher index than its children, so one backward
    // walk finds each parent's depth already set.
    depth[size_t(made - 1)] = 0;
    for (int i = made - 2; i >= 0; --i) depth[size_t(i)] = uint8_t(depth[parent[size_t(i)]] + 1);

    // Clamp to maxBits, then restore the Kraft sum to exactly one: lengthen the rarest
    // symbols while it is over, shorten the commonest long ones while it is under.
    std::array<uint8_t, kLitLenSyms> len;
    int64_t kraft = 0;
    // A code of length L uses one >> L of the space. With maxBits 7 the whole is 128 and a 3-bit
    // code takes 16; integers keep the sum exact.
    const int64_t one = int64_t{1} << maxBits;
    for (int i = 0; i < m; ++i) {
        len[size_t(i)] = std::min<uint8_t>(depth[size_t(i)], uint8_t(maxBits));
        kraft += one >> len[size_t(i)];
    }
    while (kraft > one) {
        // Starting just below maxBits gives back the least space per step: going from 6 to 7 bits
        // under a limit of 7 frees 2 - 1 = 1. Leaves are sorted by frequency, so the first hit is
        // the rarest.
        for (unsigned bits = maxBits - 1; bits >= 1; --bits) {
            int i = 0;
            while (i < m && len[size_t(i)] != bits) ++i;
            if (i < m) {
                ++len[size_t(i)];
                kraft -= one >> (bits + 1);
                break;
            }
        }
    }
    while (kraft < one) {
        for (unsigned bits = maxBits; bits >= 2; --bits) {
            // Shortening a code from `bits` to `bits` - 1 costs one >> bits more; a step larger
            // than the gap would overshoot the exact sum.
            if ((one >> bits) > one - kraft) continue;
            int i = m - 1;
            while (i >= 0 && len[size_t(i)] != bits) --i;
            if (i >= 0) {
                --len[size_t(i)];
                kraft += one >> bits;
                break;
            }
        }
    }
    for (int i = 0; i < m; ++i) lens[leaves[size_t(i)].sym] = len[size_t(i)];
}

namespace {

// Assigns canonical codes: shorter lengths first, symbol order within a length. Lengths {2, 1, 3,
// 3} give 10, 0, 110 and 111, each then stored mirrored.
void BuildCodes(const uint8_t* lens, int n, uint16_t* codes) {
    uint32_t count[16] = {}, next[16] = {};
    for (int s = 0; s < n; ++s) ++count[lens[s]];
    // Unused symbols have length zero and must not shift the first code of length one.
    count[0] = 0;
    uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    for (int s = 0; s < n; ++s)
        codes[s] = lens[s] ? uint16_t(Reverse(next[lens[s]]++, lens[s])) : 0;
}

}  // namespace

struct PngDeflateScratch {
    // `head` holds the latest position for each hash, -1 for none; `prev` holds the position
    // before it in the same chain, indexed by position modulo the window.
    std::vector<int32_t> head, prev;
    std::vector<uint32_t> items;  // literal byte, or 1 << 31 | length << 15 | (distance - 1)
    uint32_t litFreq[kLitLenSyms] = {}, distFreq[kDistSyms] = {};
    std::unique_ptr<uint8_t[]> out;
    size_t outCapacity = 0;
};

PngDeflater::PngDeflater() : s_(new PngDeflateScratch) {}
PngDeflater::~PngDeflater() { delete s_; }

void PngDeflater::Release() {
    s_->items = {};
    s_->prev = {};
    s_->head = {};
    // This ends the life of the span last returned by Compress; the zero capacity makes the next
    // call allocate again.
    s_->out.reset();
    s_->outCapacity = 0;
}

namespace {

void WriteStored(BitWriter& w, const uint8_t* raw, size_t size, bool final) {
    // The body runs once even for size zero, since an empty block still has to be written. A part
    // holds at most 65535 bytes, the limit of its 16-bit length: 100000 bytes become 65535 and
    // 34465.
    do {
        const size_t part = std::min<size_t>(size, 65535);
        w.Put(final && part == size ? 1 : 0, 3);
        // After this no bits are pending, so header and data can be copied straight to `at`.
        w.AlignToByte();
        const uint8_t header[4] = {uint8_t(part), uint8_t(part >> 8), uint8_t(~part), uint8_t(~part >> 8)};
        std::memcpy(w.at, header, 4);
        if (part) std::memcpy(w.at + 4, raw, part);  // an empty input may come without a buffer
        w.at += 4 + part;
        raw += part;
        size -= part;
    } while (size);
}

void WriteBlock(BitWriter& w, PngDeflateScratch& s, const uint8_t* raw, size_t rawSize, bool final) {
    // The end-of-block symbol is sent once per block but is never among the items.
    s.litFreq[256] = 1;
    uint8_t litLen[kLitLenSyms], distLen[kDistSyms];
    BuildHuffmanLengths(s.litFreq, kLitLenSyms, 15, litLen);
    BuildHuffmanLengths(s.distFreq, kDistSyms, 15, distLen);

    int hlit = kLitLenSyms, hdist = kDistSyms;
    while (hlit > 257 && !litLen[hlit - 1]) --hlit;
    while (hdist > 1 && !distLen[hdist - 1]) --hdist;

    // The code lengths, run-length coded: symbol in the low byte, extra bits above.
    uint8_t all[kLitLenSyms + kDistSyms];
    // Both length tables form one sequence, so a run may cross from the literals into the
    // distances.
    std::memcpy(all, litLen, size_t(hlit));
    std::memcpy(all + hlit, distLen, size_t(hdist));
    const int total = hlit + hdist;
    uint16_t rle[kLitLenSyms + kDistSyms];
    int rleCount = 0;
    uint32_t clFreq[kCodeLenSyms] = {};
    for (int i = 0; i < total;) {
        const uint8_t v = all[i];
        int run = 1;
        while (i + run < total && all[i + run] == v) ++run;
        i += run;
        if (v == 0) {
            // 150 zeros become 138 and 12, two symbols; 140 leave 2, too few for a repeat code,
            // and those are written plainly below.
            while (run >= 11) {
                const int r = std::min(run, 138);
                rle[rleCount++] = uint16_t(18 | (r - 11) << 8);
                run -= r;
            }
            if (run >= 3) {
                rle[rleCount++] = uint16_t(17 | (run - 3) << 8);
                run = 0;
            }
        } else {
            // Symbol 16 repeats the previous length, so the value itself must come first. Nine 8s
            // become 8, a repeat of six, and two plain 8s.
            rle[rleCount++] = v;
            --run;
            while (run >= 3) {
                const int r = std::min(run, 6);
                rle[rleCount++] = uint16_t(16 | (r - 3) << 8);
                run -= r;
            }
        }
        while (run-- > 0) rle[rleCount++] = v;
    }
    for (int i = 0; i < rleCount; ++i) ++clFreq[rle[i] & 0xff];
    uint8_t clLen[kCodeLenSyms];
    // The limit is 7 because these lengths are themselves written in three bits.
    BuildHuffmanLengths(clFreq, kCodeLenSyms, 7, clLen);
    int hclen = kCodeLenSyms;
    while (hclen > 4 && !clLen[kCodeLenOrder[hclen - 1]]) --hclen;

    // Size of the block each way, to keep the smaller.
    constexpr uint8_t kClExtra[kCodeLenSyms] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    uint64_t bits = 3 + 5 + 5 + 4 + 3 * uint64_t(hclen);
    for (int i = 0; i < kCodeLenSyms; ++i) bits += uint64_t(clFreq[i]) * (clLen[i] + kClExtra[i]);
    for (int i = 0; i < kLitLenSyms; ++i)
        bits += uint64_t(s.litFreq[i]) * (litLen[i] + (i > 256 ? kLenExtra[i - 257] : 0));
    for (int i = 0; i < kDistSyms; ++i) bits += uint64_t(s.distFreq[i]) * (distLen[i] + kDistExtra[i]);
    // Each stored part costs five bytes, plus up to seven bits of alignment: 1000 raw bytes count
    // as 1005 * 8 + 7 = 8047 bits. A tie keeps the Huffman form.
    const uint64_t storedBits = (rawSize + 5 * (rawSize / 65535 + 1)) * 8 + 7;
    if (storedBits < bits) {
        WriteStored(w, raw, rawSize, final);
    } else {
        uint16_t litCode[kLitLenSyms], distCode[kDistSyms], clCode[kCodeLenSyms];
        BuildCodes(litLen, kLitLenSyms, litCode);
        BuildCodes(distLen, kDistSyms, distCode);
        BuildCodes(clLen, kCodeLenSyms, clCode);
        w.Put(final ? 1 : 0, 1);
        w.Put(2, 2);
        w.Put(uint32_t(hlit - 257), 5);
        w.Put(uint32_t(hdist - 1), 5);
        w.Put(uint32_t(hclen - 4), 4);
        w.Flush();
        for (int i = 0; i < hclen; ++i) {
            w.Put(clLen[kCodeLenOrder[i]], 3);
            w.Flush();
        }
        for (int i = 0; i < rleCount; ++i) {
            const int sym = rle[i] & 0xff;
            w.Put(clCode[sym], clLen[sym]);
            if (sym >= 16) w.Put(rle[i] >> 8, kClExtra[sym]);
            w.Flush();
        }
        // The longest item takes 15 + 5 + 15 + 13 = 48 bits, which fits between flushes beside the
        // 7 that may be left over.
        for (const uint32_t item : s.items) {
            if (!(item >> 31)) {
                w.Put(litCode[item], litLen[item]);
            } else {
                const uint32_t len = (item >> 15) & 0x1ff, dist = (item & 0x7fff) + 1;
                // Length 20 at distance 300 is sent as symbol 269 with extra value 1 in two bits,
                // then distance code 16 with extra value 43 in seven.
                const int ls = kTables.lenSym[len], ds = kTables.DistSym(dist);
                w.Put(litCode[257 + ls], litLen[257 + ls]);
                w.Put(len - kLenBase[ls], kLenExtra[ls]);
                w.Put(distCode[ds], distLen[ds]);
                w.Put(dist - kDistBase[ds], kDistExtra[ds]);
            }
            w.Flush();
        }
        w.Put(litCode[256], litLen[256]);
        w.Flush();
    }
    // Compress counts the next block straight into these tables, so leftovers would distort its
    // codes.
    s.items.clear();
    std::memset(s.litFreq, 0, sizeof s.litFreq);
    std::memset(s.distFreq, 0, sizeof s.distFreq);
}

}  // namespace

// Positions are kept as int32_t, so `n` must stay below 2^31, and `bpp` must be at least 1 for the
// left pixel to be a real distance. The result points into the scratch buffer.
std::span<const uint8_t> PngDeflater::Compress(const uint8_t* d, size_t n, size_t stride, size_t bpp,
                                               const PngDeflateEffort& effort) {
    PngDeflateScratch& s = *s_;
    s.head.assign(size_t{1} << kHashBits, -1);
    // Old contents may stay: an entry of `prev` is read only after this call has written it,
    // because chains start from the freshly cleared `head`.
    s.prev.resize(kWindow);
    s.items.clear();
    s.items.reserve(kBlockItems + 1);
    std::memset(s.litFreq, 0, sizeof s.litFreq);
    std::memset(s.distFreq, 0, sizeof s.distFreq);

    // Stored blocks bound every block's size; 8 bytes of slack for the bit writer.
    const size_t bound = 2 + n + 5 * (n / 65535 + n / kBlockItems + 2) + 4 + 16;
    // An item covers at least one byte, so a block before the last covers at least kBlockItems
    // bytes; that limits the number of blocks, and of stored headers, in the bound.
    if (s.outCapacity < bound) {
        s.out.reset(new uint8_t[bound]);  // not value-initialised: every byte used is written
        s.outCapacity = bound;
    }
    uint8_t* out = s.out.get();
    out[0] = 0x78;  // deflate, 32 KiB window
    out[1] = 0x5e;  // no dictionary, header check
    BitWriter w;
    w.at = out + 2;

    int32_t* head = s.head.data();
    int32_t* prev = s.prev.data();
    const uint32_t nice = uint32_t(std::clamp(effort.niceLength, 3, int(kMaxMatch)));
    const int depthLimit = effort.chainDepth;
    const uint32_t hashInside = uint32_t(std::max(effort.hashInside, 0));
    // Reads four bytes, so the caller keeps p + 4 <= n.
    auto insert = [&](size_t p) {
        const uint32_t h = Hash(Load32(d + p));
        prev[p & (kWindow - 1)] = head[h];
        head[h] = int32_t(p);
    };
    // Longest match at p: pixel left, pixel above, then the chain (p is hashed on the way).
    auto find = [&](size_t p, uint32_t& bestDist) {
        const uint32_t maxLen = uint32_t(std::min<size_t>(kMaxMatch, n - p));
        uint32_t best = 0;
        if (maxLen < 3) return best;
        if (p >= bpp) {
            best = Extend(d + p, d + p - bpp, maxLen);
            bestDist = uint32_t(bpp);
        }
        if (p >= stride && stride <= kWindow && best < maxLen) {  // rows wider than the window have no pixel above in reach
            const uint32_t l = Extend(d + p, d + p - stride, maxLen);
            if (l > best) best = l, bestDist = uint32_t(stride);
        }
        // Leaving here also skips hashing p. Past this point best < maxLen holds, which keeps the
        // probe at offset `best` inside the input.
        if (best >= nice || best >= maxLen || maxLen < 4) return best;
        const uint32_t h = Hash(Load32(d + p));
        int32_t c = head[h];
        // The old head is saved before p replaces it, or p would find itself at distance zero.
        prev[p & (kWindow - 1)] = c;
        head[h] = int32_t(p);
        const uint32_t first = Load32(d + p);
        // The distance must be below the window: at exactly kWindow, p has just overwritten the
        // candidate's slot in `prev`.
        for (int steps = depthLimit; c >= 0 && p - size_t(c) < kWindow && steps > 0; --steps) {
            const uint8_t* q = d + c;
            // A candidate can beat `best` only if it also agrees at that offset, so one byte
            // rejects most losers before the full comparison; the four-byte test drops hash
            // collisions.
            if (q[best] == d[p + best] && Load32(q) == first) {
                const uint32_t l = Extend(d + p, q, maxLen);
                if (l > best) {
                    best = l;
                    bestDist = uint32_t(p - size_t(c));
                    if (l >= nice || l >= maxLen) break;
                }
            }
            c = prev[size_t(c) & (kWindow - 1)];
        }
        return best;
    };

    size_t blockStart = 0;
    for (size_t i = 0; i < n;) {
        uint32_t dist = 0, len = find(i, dist);
        // A three-byte match far back costs about what its literals do.
        if (len == 3 && dist > 4096) len = 0;
        if (len >= 3) {
            s.items.push_back(1u << 31 | len << 15 | (dist - 1));
            ++s.litFreq[257 + kTables.lenSym[len]];
            ++s.distFreq[kTables.DistSym(dist)];
            if (len <= hashInside)
                for (size_t p = i + 1; p < i + len && p + 4 <= n; ++p) insert(p);
            i += len;
        } else {
            s.items.push_back(d[i]);
            ++s.litFreq[d[i]];
            ++i;
        }
        // A queue that fills on the very last byte is left to the final call below, which avoids
        // an extra empty block.
        if (s.items.size() >= kBlockItems && i < n) {
            WriteBlock(w, s, d + blockStart, i - blockStart, false);
            blockStart = i;
        }
    }
    // Also runs for empty input, where the stored form wins: 47 bits against at least 71 for the
    // Huffman headers.
    WriteBlock(w, s, d + blockStart, n - blockStart, true);
    w.AlignToByte();
    // The checksum covers the uncompressed bytes and is stored with its highest byte first, unlike
    // the stored-block lengths.
    const uint32_t adler = libdeflate_adler32(1, d, n);
    const uint8_t tail[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
    std::memcpy(w.at, tail, 4);
    w.at += 4;
    return {out, size_t(w.at - out)};
}

}  // namespace engine::detail
