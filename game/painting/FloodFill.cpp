// Span fill behind RegionFill: an explicit stack of row segments (a row to explore plus the
// x range over which the row it was reached from has already joined); runs are found and
// extended four pixels at a time with SSE2 where the target has it, by one scalar path
// elsewhere. Both paths evaluate the same per-channel ranges, so they join the same pixels.
#include "game/painting/FloodFill.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Quillby::Sketchory {

using engine::Color32;

RegionVariant VariantOf(RegionOperation operation) {
    using enum RegionOperation;
    switch (operation) {
        case FloodFillWithTreshold:
            return {TestedBuffer::Pixels, kRefuseBlack | kRefusePaintColor, MatchTest::ThresholdToSeed, true, false};
        case FloodFillMaskOnly:
            return {TestedBuffer::MaskPixels, kRefuseTransparent, MatchTest::EqualToSeed, true, false};
        case FloodFillMaskOnlyWithThreshold:
            return {TestedBuffer::MaskPixels, kRefuseOpaque | kRefusePaintColor, MatchTest::ThresholdToSeed, true,
                    false};
        case LockAreaFill:
            return {TestedBuffer::Pixels, kRefuseBlack, MatchTest::SeedOrPaintRgb, false, false};
        case LockAreaFillMaskOnly:
            return {TestedBuffer::MaskPixels, kRefuseBlack, MatchTest::SeedOrPaintRgb, false, false};
        case LockMaskFillWithThreshold:
            return {TestedBuffer::Pixels, kRefuseBlack, MatchTest::ThresholdToSeedOrPaint, false, false};
        case LockAreaFillWithThresholdMaskOnly:
            return {TestedBuffer::MaskPixels, kRefuseBlack, MatchTest::ThresholdToSeed, false, false};
        case LockAreaFillWithThresholdMaskOnlyGetArea:
            return {TestedBuffer::MaskPixels, kRefuseBlack, MatchTest::ThresholdToSeed, false, true};
    }
    return {};
}

namespace {

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
// The word whose bytes in memory are r, g, b, a, whatever the byte order of the machine.
inline uint32_t Word(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t bytes[4]{r, g, b, a};
    return Load32(bytes);
}

bool Refused(uint8_t refusals, Color32 s, const RegionCanvas& c) {
    const bool black = s.r == 0 && s.g == 0 && s.b == 0;
    if (!c.canDrawOnBlack) {
        if ((refusals & kRefuseBlack) && black && s.a != 0) return true;
        if ((refusals & kRefuseTransparent) && s.a == 0) return true;
        if ((refusals & kRefuseOpaque) && s.a != 0) return true;
    }
    return (refusals & kRefusePaintColor) && IsSameColor(s, c.paintColor.r, c.paintColor.g, c.paintColor.b);
}

// Every match test is separable by channel: a byte passes when it lies in one of at most two
// closed ranges. Channels a test ignores get 0..255.
struct ChannelRanges {
    uint8_t lo[2][4]{}, hi[2][4]{};
    bool two = false;
};

ChannelRanges RangesOf(MatchTest test, Color32 s, Color32 paint, uint8_t t) {
    const uint8_t seed[4]{s.r, s.g, s.b, s.a}, other[4]{paint.r, paint.g, paint.b, paint.a};
    ChannelRanges r;
    auto set = [&](int k, int c, int centre, int spread) {
        r.lo[k][c] = uint8_t(std::max(0, centre - spread));
        r.hi[k][c] = uint8_t(std::min(255, centre + spread));
    };
    for (int c = 0; c < 4; ++c) {
        switch (test) {
            case MatchTest::ThresholdToSeed:
                set(0, c, seed[c], t), set(1, c, seed[c], t);
                break;
            case MatchTest::EqualToSeed:
                set(0, c, seed[c], 0), set(1, c, seed[c], 0);
                break;
            case MatchTest::SeedOrPaintRgb:
                if (c < 3)
                    set(0, c, seed[c], 0), set(1, c, other[c], 0);
                else
                    set(0, c, 0, 255), set(1, c, 0, 255);
                r.two = true;
                break;
            case MatchTest::ThresholdToSeedOrPaint:
                set(0, c, seed[c], t), set(1, c, other[c], t);
                r.two = true;
                break;
        }
    }
    return r;
}

// One search. Rows are addressed through byte offsets of the row start.
template <bool TwoRanges>
class SpanSearch {
public:
    SpanSearch(const ChannelRanges& ranges, const uint8_t* tested, uint8_t* flags, uint8_t* paintInto,
               const uint8_t* countFrom, Color32 paint, int width)
        : tested(tested), flags(flags), paintInto(paintInto), countFrom(countFrom), width(width) {
        for (int c = 0; c < 4; ++c)
            for (int v = 0; v < 256; ++v)
                accept[c][v] =
                    (v >= ranges.lo[0][c] && v <= ranges.hi[0][c]) || (v >= ranges.lo[1][c] && v <= ranges.hi[1][c]);
        paintRgb = Word(paint.r, paint.g, paint.b, 0);
        keepAlpha = Word(0, 0, 0, 0xFF);
        rgbOnly = Word(0xFF, 0xFF, 0xFF, 0);
        flagWord = Word(1, 0, 0, 0);
#if defined(__SSE2__)
        for (int k = 0; k < 2; ++k) {
            lo[k] = _mm_set1_epi32(int32_t(Word(ranges.lo[k][0], ranges.lo[k][1], ranges.lo[k][2], ranges.lo[k][3])));
            hi[k] = _mm_set1_epi32(int32_t(Word(ranges.hi[k][0], ranges.hi[k][1], ranges.hi[k][2], ranges.hi[k][3])));
        }
#endif
    }

    bool Matches(const uint8_t* p) const {
        return accept[0][p[0]] & accept[1][p[1]] & accept[2][p[2]] & accept[3][p[3]];
    }

    void Run(int sx, int sy, int height) {
        const size_t row = size_t(sy) * size_t(width) * 4;
        const int l = ExtendLeft(row, sx), r = ExtendRight(row, sx);
        Take(row, l, r);
        Push(sy + 1, l, r, 1, height);
        Push(sy - 1, l, r, -1, height);
        while (!stack.empty()) {
            const Segment s = stack.back();
            stack.pop_back();
            const size_t at = size_t(s.y) * size_t(width) * 4;
            int x = s.xl;
            while (x <= s.xr) {
                x = NextJoinable(at, x, s.xr);
                if (x > s.xr) break;
                // Only a run that touches xl can reach further left: any later run starts right
                // after a pixel that failed, and failing is for good (flags only get set).
                const int runL = x == s.xl ? ExtendLeft(at, x) : x;
                const int runR = ExtendRight(at, x);
                Take(at, runL, runR);
                Push(s.y + s.dy, runL, runR, s.dy, height);
                // The row we came from has joined over xl..xr only; look back beyond it.
                if (runL < s.xl) Push(s.y - s.dy, runL, s.xl - 1, -s.dy, height);
                if (runR > s.xr) Push(s.y - s.dy, s.xr + 1, runR, -s.dy, height);
                x = runR + 2;  // runR + 1 failed or is the edge
            }
        }
    }

    int full = 0, filled = 0;

private:
    struct Segment {
        int y, xl, xr, dy;  // explore row y over xl..xr; row y - dy has joined over xl..xr
    };

    void Push(int y, int xl, int xr, int dy, int height) {
        if (y >= 0 && y < height) stack.push_back({y, xl, xr, dy});
    }

    bool Joinable(size_t row, int x) const {
        const size_t i = row + 4 * size_t(x);
        return Load32(flags + i) == 0 && Matches(tested + i);
    }

    // Bit k set when pixel x + k can join; x + 3 must be inside the row.
    unsigned Mask4(size_t row, int x) const {
        const size_t i = row + 4 * size_t(x);
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tested + i));
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + i));
        __m128i in = _mm_cmpeq_epi8(_mm_min_epu8(_mm_max_epu8(v, lo[0]), hi[0]), v);
        if constexpr (TwoRanges) in = _mm_or_si128(in, _mm_cmpeq_epi8(_mm_min_epu8(_mm_max_epu8(v, lo[1]), hi[1]), v));
        const __m128i pixelOk = _mm_cmpeq_epi32(in, _mm_set1_epi32(-1));
        const __m128i unflagged = _mm_cmpeq_epi32(f, _mm_setzero_si128());
        return unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(pixelOk, unflagged))));
#else
        return unsigned(Joinable(row, x)) | unsigned(Joinable(row, x + 1)) << 1 | unsigned(Joinable(row, x + 2)) << 2 |
               unsigned(Joinable(row, x + 3)) << 3;
#endif
    }

    // Last pixel of the joinable run that starts at x (x joinable).
    int ExtendRight(size_t row, int x) const {
        int i = x + 1;
        for (; i + 4 <= width; i += 4) {
            const unsigned m = Mask4(row, i);
            if (m != 0xF) return i + std::countr_zero(~m & 0xFu) - 1;
        }
        for (; i < width; ++i)
            if (!Joinable(row, i)) return i - 1;
        return width - 1;
    }

    // First pixel of the joinable run that ends at x (x joinable).
    int ExtendLeft(size_t row, int x) const {
        int i = x - 1;
        for (; i >= 3; i -= 4) {
            const unsigned m = Mask4(row, i - 3);
            if (m != 0xF) return i - 3 + (31 - std::countl_zero(~m & 0xFu)) + 1;
        }
        for (; i >= 0; --i)
            if (!Joinable(row, i)) return i + 1;
        return 0;
    }

    // First joinable pixel in x..last, or last + 1.
    int NextJoinable(size_t row, int x, int last) const {
        for (; x + 3 <= last; x += 4) {
            const unsigned m = Mask4(row, x);
            if (m) return x + std::countr_zero(m);
        }
        for (; x <= last; ++x)
            if (Joinable(row, x)) return x;
        return last + 1;
    }

    void Take(size_t row, int l, int r) {
        const size_t from = row + 4 * size_t(l), to = row + 4 * size_t(r) + 4;
        for (size_t i = from; i < to; i += 4) Store32(flags + i, flagWord);
        if (paintInto)
            for (size_t i = from; i < to; i += 4)
                Store32(paintInto + i, (Load32(paintInto + i) & keepAlpha) | paintRgb);
        if (countFrom) {
            int n = 0;
            for (size_t i = from; i < to; i += 4) n += (Load32(countFrom + i) & rgbOnly) == paintRgb;
            filled += n;
        }
        full += r - l + 1;
    }

    const uint8_t* tested;
    uint8_t* flags;
    uint8_t* paintInto;
    const uint8_t* countFrom;
    int width;
    bool accept[4][256];
    uint32_t paintRgb = 0, keepAlpha = 0, rgbOnly = 0, flagWord = 0;
#if defined(__SSE2__)
    __m128i lo[2], hi[2];
#endif
    std::vector<Segment> stack;
};

template <bool TwoRanges>
void Search(const ChannelRanges& ranges, const uint8_t* tested, uint8_t* flags, uint8_t* paintInto,
            const uint8_t* countFrom, Color32 paint, int width, int height, int x, int y, RegionResult& result) {
    SpanSearch<TwoRanges> search(ranges, tested, flags, paintInto, countFrom, paint, width);
    // The seed joins only through a matching neighbour (see the header); without one the
    // queue search ends with nothing joined.
    auto matchesAt = [&](int nx, int ny) {
        return search.Matches(tested + (size_t(ny) * size_t(width) + size_t(nx)) * 4);
    };
    const bool neighbour = (y > 0 && matchesAt(x, y - 1)) || (x + 1 < width && matchesAt(x + 1, y)) ||
                           (x > 0 && matchesAt(x - 1, y)) || (y + 1 < height && matchesAt(x, y + 1));
    if (!neighbour) return;
    search.Run(x, y, height);
    result.fullArea = search.full;
    result.filledArea = search.filled;
}

}  // namespace

RegionResult RegionFill(const RegionVariant& variant, const RegionCanvas& canvas, std::vector<uint8_t>& lockMaskPixels,
                        int x, int y) {
    RegionResult result;
    const ConstPixelBuffer tested =
        variant.tested == TestedBuffer::Pixels ? ConstPixelBuffer(canvas.pixels) : canvas.maskPixels;
    if (tested.Empty()) return result;
    const bool needsPixels = variant.paint || variant.count;
    if (needsPixels && (canvas.pixels.Empty() || !SameSize(canvas.pixels, tested))) return result;
    if (!ClampSeed(tested.width, tested.height, x, y)) return result;
    result.x = x, result.y = y;

    const uint8_t* s = tested.At(x, y);
    const Color32 seed{s[0], s[1], s[2], s[3]};
    if (Refused(variant.refusals, seed, canvas)) return result;
    result.started = true;

    lockMaskPixels.assign(tested.PixelCount() * 4, 0);
    const ChannelRanges ranges = RangesOf(variant.match, seed, canvas.paintColor, canvas.paintThreshold);
    uint8_t* paintInto = variant.paint ? canvas.pixels.data : nullptr;
    const uint8_t* countFrom = variant.count ? canvas.pixels.data : nullptr;
    if (ranges.two)
        Search<true>(ranges, tested.data, lockMaskPixels.data(), paintInto, countFrom, canvas.paintColor, tested.width,
                     tested.height, x, y, result);
    else
        Search<false>(ranges, tested.data, lockMaskPixels.data(), paintInto, countFrom, canvas.paintColor, tested.width,
                      tested.height, x, y, result);
    return result;
}

glm::vec3 PixelToWorld(int x, int y, int texWidth, int texHeight, glm::vec2 canvasSize) {
    return {(float(x) / float(texWidth) - 0.5f) * canvasSize.x, (float(y) / float(texHeight) - 0.5f) * canvasSize.y,
            0.0f};
}

std::optional<AreaPainted> AreaCount(const RegionCanvas& canvas, std::vector<uint8_t>& lockMaskPixels, int x, int y,
                                     bool getArea, glm::vec2 canvasSize) {
    const RegionResult r =
        RegionFill(RegionOperation::LockAreaFillWithThresholdMaskOnlyGetArea, canvas, lockMaskPixels, x, y);
    if (!r.started || !getArea) return std::nullopt;
    AreaPainted event;
    event.fullArea = r.fullArea;
    event.filledArea = r.filledArea;
    event.percentageFilled =
        r.fullArea == 0 ? std::numeric_limits<float>::quiet_NaN() : float(r.filledArea) / float(r.fullArea) * 100.0f;
    event.point = PixelToWorld(r.x, r.y, canvas.maskPixels.width, canvas.maskPixels.height, canvasSize);
    return event;
}

}  // namespace Quillby::Sketchory
