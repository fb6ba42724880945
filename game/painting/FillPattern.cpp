// Pattern-bucket pass. The float "repeat" of the index arithmetic equals the integer
// remainder while the pixel index px + py * P stays below 2^24 (shown at RepeatIndex), so
// rows are copied with integer offsets; only patterns wider than 4096 need the float form.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/painting/FillBucket.h"
#include "game/painting/FillRuns.h"

namespace Quillby::Sketchory {

namespace {

// t - floor(t / m) * m clamped to 0..m and truncated, in single precision with every step
// rounded (the product goes through double, where it is exact, so it is never fused with
// the subtraction). For integers 0 <= t < 2^24 and m >= 1 this is t % m. When m > t both
// give t. Otherwise m < 2^24, t and m are exact floats and t / m lies in [n, n + 1),
// n = t div m, at least 1 / m below n + 1; rounding reaches n + 1 only if that is within
// half a float step of it, which needs m >= 2^25 / 2^e and n >= 2^(e-1) with
// 2^(e-1) < n + 1 <= 2^e, hence t >= n m >= 2^24. So the floor is n, n m and t - n m exact.
// Byte offsets t = 4 i with L a multiple of 4 scale both operands by 4, which changes no
// rounding: the remainder is exact while the pixel index i is below 2^24.
int RepeatIndex(long long t, long long m) {
    const float tf = static_cast<float>(t), mf = static_cast<float>(m);
    const float n = std::floor(tf / mf);
    const float product = static_cast<float>(static_cast<double>(n) * static_cast<double>(mf));
    const float r = std::clamp(tf - product, 0.0f, mf);
    return static_cast<int>(r);
}

constexpr long long kExactFloatInts = 1LL << 24;

}  // namespace

bool PatternBucketPass(const BucketLayers& l, std::span<const uint8_t> pattern, int patternWidth, int x, int y) {
    const long long bytes = static_cast<long long>(pattern.size());
    if (patternWidth < 1 || bytes < 4 || bytes % 4 != 0) return false;
    if (l.pixels.Empty() || l.toSavePixels.Empty() || l.clearPixels.Empty() || !SameSize(l.pixels, l.toSavePixels) ||
        !SameSize(l.pixels, l.clearPixels) || !ClampSeed(l.pixels.width, l.pixels.height, x, y) ||
        l.clearPixels.At(x, y)[3] < kPaintableAlpha)
        return false;
    if (l.pixels.width >= kExactFloatInts || l.pixels.height >= kExactFloatInts) return false;  // k, j exact below

    const int w = l.pixels.width, h = l.pixels.height;
    const long long p = patternWidth;
    auto put = [&](uint8_t* pix, uint8_t* save, int k, long long q) {
        std::memcpy(pix + 4 * k, pattern.data() + q, 4);
        std::memcpy(save + 4 * k, pattern.data() + q, 4);
    };
    for (int j = 0; j < h; ++j) {
        const uint8_t* clear = l.clearPixels.At(0, j);
        uint8_t* pix = l.pixels.At(0, j);
        uint8_t* save = l.toSavePixels.At(0, j);
        const long long py = j % p;  // k and j are below 2^24: the float repeat is the remainder
        const long long rowBase = py * p * 4;
        const bool exact = py * p + (p - 1) < kExactFloatInts;
        const long long qRow = rowBase % bytes;
        const bool contiguous = qRow + (p - 1) * 4 < bytes;  // the row's indices never wrap L
        int k = 0, a, end;
        while (runs::NextRun(clear, k, w, kPaintableAlpha, a, end)) {
            long long px = a % p;
            for (int c = a; c < end; ++c) {
                long long q;
                if (exact && contiguous)
                    q = qRow + 4 * px;
                else if (exact)
                    q = (qRow + 4 * px) % bytes;
                else
                    q = std::min<long long>(RepeatIndex((px + py * p) * 4, bytes), bytes - 4);  // never past the end
                put(pix, save, c, q);
                if (++px == p) px = 0;
            }
        }
    }
    return true;
}

}  // namespace Quillby::Sketchory
