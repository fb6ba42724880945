// The estimate counts, for each filter, the filtered pixels that continue what deflate has
// just seen: equal to the pixel on the left, or for None also to the pixel above (a match
// one row back). The filter with the most continuations wins, ties going to None, then Sub.
// On drawings (flat paint, anti-aliased edges, plateaus of a radial gradient) this keeps
// None, whose long matches across rows beat the small residuals of Average and Paeth (those
// two gave larger files than None at every deflate level measured, so they are not tried);
// Sub and Up win on straight ramps. RGBA rows are counted a pixel (32-bit word) at a time,
// other layouts a byte at a time. The loops are vectorised by the compiler (AVX2 where the
// processor has it, chosen at run time; every path computes the same integers).
#include "engine/gfx/detail/PngFilters.h"

#include <cstring>

namespace engine::detail {

namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define SKETCHORY_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SKETCHORY_CLONES
#endif

struct Counts {
    uint32_t left = 0, none = 0, sub = 0, up = 0;
};

// T is uint32_t (one RGBA pixel) or uint8_t (one byte, `step` bytes per pixel).
template <class T>
inline T At(const uint8_t* p, size_t i) {
    T v;
    std::memcpy(&v, p + i * sizeof(T), sizeof(T));
    return v;
}

// Sub's residual at i equals the one at i - step: x[i] - x[i-step] == x[i-step] - x[i-2step],
// per byte; for whole words, bytewise differences are compared through a carry-free form.
inline uint32_t SubBytes(uint32_t a, uint32_t b) {  // per-byte a - b, without borrows between bytes
    return ((a | 0x80808080u) - (b & 0x7F7F7F7Fu)) ^ ((a ^ ~b) & 0x80808080u);
}
inline uint8_t SubBytes(uint8_t a, uint8_t b) { return uint8_t(a - b); }

template <class T>
SKETCHORY_CLONES Counts CountAll(const uint8_t* x, const uint8_t* b, size_t count, size_t step) {
    Counts c;
    for (size_t i = step; i < count; ++i) {
        const T v = At<T>(x, i), l = At<T>(x, i - step), u = At<T>(b, i), ul = At<T>(b, i - step);
        c.left += v == l;
        c.none += (v == l) | (v == u);
        c.up += SubBytes(v, u) == SubBytes(l, ul);
    }
    for (size_t i = 2 * step; i < count; ++i)
        c.sub += SubBytes(At<T>(x, i), At<T>(x, i - step)) == SubBytes(At<T>(x, i - step), At<T>(x, i - 2 * step));
    return c;
}

template <class T>
SKETCHORY_CLONES uint32_t CountLeft(const uint8_t* x, size_t count, size_t step) {
    uint32_t n = 0;
    for (size_t i = step; i < count; ++i) n += At<T>(x, i) == At<T>(x, i - step);
    return n;
}

template <class T>
uint8_t Choose(const uint8_t* row, const uint8_t* prior, size_t count, size_t step, RowFilterStats& stats) {
    if (prior && std::memcmp(row, prior, count * sizeof(T)) == 0) {  // one long match for None
        stats.sameAsLeft += CountLeft<T>(row, count, step) / step;
        return 0;
    }
    if (!prior) {  // Up and Paeth are None here, Average half of Sub: only Sub can help
        const uint32_t left = CountLeft<T>(row, count, step);
        stats.sameAsLeft += left / step;
        if (left + step >= count) return 0;
        uint32_t sub = 0;
        for (size_t i = 2 * step; i < count; ++i)
            sub += SubBytes(At<T>(row, i), At<T>(row, i - step)) ==
                   SubBytes(At<T>(row, i - step), At<T>(row, i - 2 * step));
        return sub > left ? 1 : 0;
    }
    const Counts c = CountAll<T>(row, prior, count, step);
    stats.sameAsLeft += c.left / step;
    if (c.sub > c.none && c.sub >= c.up) return 1;
    if (c.up > c.none && c.up > c.sub) return 2;
    return 0;
}

}  // namespace

void FilterPngRowAdaptive(const uint8_t* row, const uint8_t* prior, size_t n, int bytesPerPixel, uint8_t* out,
                          RowFilterStats& stats) {
    const size_t bpp = size_t(bytesPerPixel);
    const uint8_t type = bpp == 4 ? Choose<uint32_t>(row, prior, n / 4, 1, stats) : Choose<uint8_t>(row, prior, n, bpp, stats);
    out[0] = type;
    uint8_t* f = out + 1;
    switch (type) {
        case 1:
            for (size_t i = 0; i < bpp && i < n; ++i) f[i] = row[i];
            for (size_t i = bpp; i < n; ++i) f[i] = uint8_t(row[i] - row[i - bpp]);
            break;
        case 2:
            for (size_t i = 0; i < n; ++i) f[i] = uint8_t(row[i] - prior[i]);
            break;
        default:
            std::memcpy(f, row, n);
            break;
    }
}

}  // namespace engine::detail
