// Scaled copy driver: builds the axis tables once per call, runs the horizontal pass once
// per source row that some destination row needs (two rows cached), and the vertical pass
// once per destination row. Point filtering copies whole pixels through the same tables.
#include "engine/gfx/ScaledCopy.h"

#include <cstring>
#include <vector>

#include "engine/gfx/detail/ScaleKernels.h"

namespace engine {

namespace detail {

namespace {

// Uses only index0 of each axis table, so no weights are needed and the weight precision passed is
// 0.
void PointScale(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh, TextureWrapMode wrap) {
    const ScaleAxis cols = BuildScaleAxis(sw, dw, wrap, FilterMode::Point, 0);
    const ScaleAxis rows = BuildScaleAxis(sh, dh, wrap, FilterMode::Point, 0);
    const size_t srcStride = size_t(sw) * 4, dstStride = size_t(dw) * 4;
    for (int y = 0; y < dh; ++y) {
        uint8_t* out = dst + size_t(y) * dstStride;
        // When enlarging, neighbouring output rows often come from the same source row. If the
        // table reads 0, 0, 1, 1, rows 1 and 3 are copied from the finished row above them.
        if (y > 0 && rows.index0[y] == rows.index0[y - 1]) {
            std::memcpy(out, out - dstStride, dstStride);
            continue;
        }
        const uint8_t* in = src + size_t(rows.index0[y]) * srcStride;
        for (int x = 0; x < dw; ++x) std::memcpy(out + 4 * x, in + 4 * size_t(cols.index0[x]), 4);
    }
}

}  // namespace

// `simd` picks between the plain and SSE2 passes, and has no effect in a build without SSE2. Bad
// sizes or null buffers return before anything is written.
void ScaleRgbaWith(bool simd, const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh, FilterMode filter,
                   TextureWrapMode wrap) {
    if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    if (filter == FilterMode::Point) return PointScale(src, sw, sh, dst, dw, dh, wrap);

    const ScaleAxis cols = BuildScaleAxis(sw, dw, wrap, filter, kHorizontalBits);
    const ScaleAxis rows = BuildScaleAxis(sh, dh, wrap, filter, kVerticalBits);
    const std::vector<int32_t> packed = PackColumnWeights(cols);
    auto horizontal = HorizontalPassPlain;
    auto vertical = VerticalPassPlain;
#if defined(__SSE2__)
    if (simd) horizontal = HorizontalPassSse2, vertical = VerticalPassSse2;
#endif

    const size_t values = size_t(dw) * 4, srcStride = size_t(sw) * 4;
    // Kept between calls so that repeated scaling on a thread reuses its memory, while separate
    // threads never share rows.
    thread_local std::vector<int16_t> scratch;
    scratch.resize(2 * values);
    // Two halves of one buffer, each holding one horizontally scaled row. The pointers are taken
    // after the resize, which may move the storage.
    int16_t* slot[2] = {scratch.data(), scratch.data() + values};
    // Must start empty on every call, because the scratch buffer may still hold rows of another
    // image.
    int slotRow[2] = {-1, -1};
    // Returns the intermediate row of source row r, computing it into the slot that does not
    // hold `keep` (the other row the current destination row needs).
    auto fetch = [&](int r, int keep) {
        for (int s = 0; s < 2; ++s)
            if (slotRow[s] == r) return slot[s];
        // Going from rows (0,1) to (1,2), row 1 is found in slot 1, then row 2 replaces row 0 in
        // slot 0. Without `keep`, computing the second row could overwrite the first while h0
        // still points at it.
        const int s = slotRow[0] == keep ? 1 : 0;
        horizontal(src + size_t(r) * srcStride, cols, packed.data(), dw, slot[s]);
        slotRow[s] = r;
        return slot[s];
    };
    for (int y = 0; y < dh; ++y) {
        const int r0 = rows.index0[y], r1 = rows.index1[y], w1 = rows.weight[y];
        const int16_t* h0 = fetch(r0, r1);
        // A zero weight means the second row contributes nothing, so its horizontal pass is saved
        // and h0 stands in for it.
        const int16_t* h1 = w1 == 0 ? h0 : fetch(r1, r0);
        vertical(h0, h1, w1, dst + size_t(y) * values, static_cast<int>(values));
    }
    // Above 1,048,576 values (2 MiB) the memory is given back, so one huge scale doesn't hold it
    // for the thread's lifetime. The swap is needed because clear() would keep the capacity.
    if (scratch.capacity() > (size_t{1} << 20)) std::vector<int16_t>().swap(scratch);
}

}  // namespace detail

void ScaleRgba(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh, FilterMode filter, TextureWrapMode wrap) {
    detail::ScaleRgbaWith(true, src, sw, sh, dst, dw, dh, filter, wrap);
}

bool Blit(const Texture& source, Texture& destination, FilterMode filter, TextureWrapMode wrap) {
    const int sw = source.Width(), sh = source.Height(), dw = destination.Width(), dh = destination.Height();
    if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return false;

    // Declared outside the branch because `from` may point into it until scaling is done.
    std::vector<Color32> widened;
    const uint8_t* from = source.GetRawTextureData().data();
    if (source.Format() != TextureFormat::RGBA32) {
        widened = source.GetPixels32();
        from = reinterpret_cast<const uint8_t*>(widened.data());
    }
    if (destination.Format() == TextureFormat::RGBA32) {
        // Matching format, so the result goes straight into the destination's own storage.
        ScaleRgba(from, sw, sh, destination.GetRawTextureData().data(), dw, dh, filter, wrap);
        return true;
    }
    // The kernel writes four channels only, so other formats go through a temporary that
    // SetPixels32 narrows, dropping alpha.
    std::vector<Color32> scaled(size_t(dw) * size_t(dh));
    ScaleRgba(from, sw, sh, reinterpret_cast<uint8_t*>(scaled.data()), dw, dh, filter, wrap);
    destination.SetPixels32(scaled);
    return true;
}

Texture ScaledCopy(const Texture& source, int width, int height, TextureWrapMode wrap, FilterMode filter) {
    Texture out;
    // Reinitialize refuses negative or oversized sides. A zero side passes it, but Blit then does
    // nothing and the result has no pixels.
    if (source.Width() == 0 || source.Height() == 0 || !out.Reinitialize(width, height, TextureFormat::RGBA32))
        return Texture();
    Blit(source, out, filter, wrap);
    out.Apply();
    return out;
}

}  // namespace engine
