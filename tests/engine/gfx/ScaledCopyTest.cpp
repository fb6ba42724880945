// Scaled copies: a hand-computed 2x2 -> 4x4 bilinear case, the wrap modes at the edges,
// exact 1:1 copies, nearest sampling, agreement with an exact float bilinear within 1 per
// channel, and the SSE2 kernel giving the plain kernel's bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/gfx/ScaledCopy.h"
#include "engine/gfx/detail/ScaleKernels.h"

using namespace engine;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomRgba(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes p(size_t(w) * h * 4);
    for (uint8_t& b : p) b = uint8_t(rng());
    return p;
}

// Bilinear in doubles, straight from the sampling rule: texel centres, taps wrapped.
double ExactBilinear(const Bytes& src, int sw, int sh, int dw, int dh, int x, int y, int c, TextureWrapMode wrap) {
    const double sx = (x + 0.5) / dw * sw - 0.5, sy = (y + 0.5) / dh * sh - 0.5;
    const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
    const double fx = sx - x0, fy = sy - y0;
    auto at = [&](int tx, int ty) {
        return double(src[(size_t(WrapTexelIndex(ty, sh, wrap)) * sw + WrapTexelIndex(tx, sw, wrap)) * 4 + c]);
    };
    return (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x0 + 1, y0)) + fy * ((1 - fx) * at(x0, y0 + 1) + fx * at(x0 + 1, y0 + 1));
}

Bytes Scale(const Bytes& src, int sw, int sh, int dw, int dh, FilterMode filter, TextureWrapMode wrap, bool simd = true) {
    Bytes dst(size_t(dw) * dh * 4, 0xEE);
    detail::ScaleRgbaWith(simd, src.data(), sw, sh, dst.data(), dw, dh, filter, wrap);
    return dst;
}

Bytes Channel0(const Bytes& rgba) {
    Bytes out;
    for (size_t i = 0; i < rgba.size(); i += 4) out.push_back(rgba[i]);
    return out;
}

}  // namespace

TEST(ScaledCopyTest, TwoByTwoToFourByFourMatchesTheHandComputedBlend) {
    // Red channel 0, 200 (bottom row) and 100, 40 (top row). With clamped taps, destination
    // column 0 reads source column 0 only, column 1 reads 3/4 of column 0 and 1/4 of column 1,
    // column 2 the reverse, column 3 column 1 only; rows alike.
    const Bytes src = {0, 0, 0, 255, 200, 0, 0, 255, 100, 0, 0, 255, 40, 0, 0, 255};
    const Bytes want = {
        0,   50,  150, 200,  // row 0: the bottom source row
        25,  59,  126, 160,  // row 1: 3/4 bottom + 1/4 top, e.g. 0.75 * 50 + 0.25 * 85 = 58.75
        75,  76,  79,  80,   // row 2: 1/4 bottom + 3/4 top
        100, 85,  55,  40,   // row 3: the top source row
    };
    // Rows 1 and 2 of the table, recomputed from the outer rows.
    const double top[4] = {100, 85, 55, 40}, bottom[4] = {0, 50, 150, 200};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(want[4 + x], int(std::lround(0.75 * bottom[x] + 0.25 * top[x])));
        EXPECT_EQ(want[8 + x], int(std::lround(0.25 * bottom[x] + 0.75 * top[x])));
    }
    const Bytes got = Scale(src, 2, 2, 4, 4, FilterMode::Bilinear, TextureWrapMode::Clamp);
    EXPECT_EQ(Channel0(got), want);
    for (size_t i = 3; i < got.size(); i += 4) EXPECT_EQ(got[i], 255);
}

TEST(ScaledCopyTest, WrapModesDecideTheEdgeTaps) {
    // One row 0, 200 scaled to four: the outer columns blend with the tap beyond the edge.
    const Bytes src = {0, 0, 0, 255, 200, 0, 0, 255};
    struct Row { TextureWrapMode wrap; Bytes red; };
    const Row rows[] = {
        {TextureWrapMode::Clamp, {0, 50, 150, 200}},
        {TextureWrapMode::Repeat, {50, 50, 150, 150}},  // beyond the left edge is the right column
        {TextureWrapMode::Mirror, {0, 50, 150, 200}},   // -1 mirrors onto 0, 2 onto 1
        {TextureWrapMode::MirrorOnce, {0, 50, 150, 200}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Channel0(Scale(src, 2, 1, 4, 1, FilterMode::Bilinear, r.wrap)), r.red) << int(r.wrap);
        // The same along v, through a column.
        EXPECT_EQ(Channel0(Scale(src, 1, 2, 1, 4, FilterMode::Bilinear, r.wrap)), r.red) << int(r.wrap);
    }
}

TEST(ScaledCopyTest, OneToOneCopiesAreExact) {
    const Bytes src = RandomRgba(33, 17, 1);
    for (FilterMode f : {FilterMode::Point, FilterMode::Bilinear, FilterMode::Trilinear})
        for (TextureWrapMode w : {TextureWrapMode::Repeat, TextureWrapMode::Clamp, TextureWrapMode::Mirror})
            for (bool simd : {true, false}) EXPECT_EQ(Scale(src, 33, 17, 33, 17, f, w, simd), src);
}

TEST(ScaledCopyTest, PointSamplingPicksTheNearestTexel) {
    const Bytes src = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};  // 2 x 2
    EXPECT_EQ(Channel0(Scale(src, 2, 2, 4, 4, FilterMode::Point, TextureWrapMode::Repeat)),
              Bytes({1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    // 5 -> 2: centres 1.25 and 3.75 land in texels 1 and 3.
    const Bytes row = {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0, 50, 0, 0, 0};
    EXPECT_EQ(Channel0(Scale(row, 5, 1, 2, 1, FilterMode::Point, TextureWrapMode::Clamp)), Bytes({20, 40}));
}

TEST(ScaledCopyTest, StaysWithinOneOfExactBilinearAndKernelsAgree) {
    struct Row { int sw, sh, dw, dh; TextureWrapMode wrap; };
    const Row rows[] = {
        {16, 16, 128, 128, TextureWrapMode::Mirror},  // the 8x upscale of the pattern paths
        {37, 23, 101, 61, TextureWrapMode::Repeat},   // odd sizes, odd destination width
        {64, 48, 17, 13, TextureWrapMode::Clamp},     // reduction
        {5, 7, 3, 200, TextureWrapMode::Repeat},      // squeeze one way, stretch the other
        {1, 1, 9, 4, TextureWrapMode::Clamp},
        {300, 2, 7, 5, TextureWrapMode::Mirror},
    };
    for (const Row& r : rows) {
        const Bytes src = RandomRgba(r.sw, r.sh, unsigned(r.sw * 31 + r.dh));
        const Bytes fast = Scale(src, r.sw, r.sh, r.dw, r.dh, FilterMode::Bilinear, r.wrap, true);
        const Bytes plain = Scale(src, r.sw, r.sh, r.dw, r.dh, FilterMode::Bilinear, r.wrap, false);
        EXPECT_EQ(fast, plain) << r.sw << "x" << r.sh << " -> " << r.dw << "x" << r.dh;
        double worst = 0;
        for (int y = 0; y < r.dh; ++y)
            for (int x = 0; x < r.dw; ++x)
                for (int c = 0; c < 4; ++c) {
                    const double exact = ExactBilinear(src, r.sw, r.sh, r.dw, r.dh, x, y, c, r.wrap);
                    worst = std::max(worst, std::abs(fast[(size_t(y) * r.dw + x) * 4 + c] - exact));
                }
        EXPECT_LE(worst, 1.0) << r.sw << "x" << r.sh << " -> " << r.dw << "x" << r.dh;
    }
}

TEST(ScaledCopyTest, TexturesOfEitherFormatScaleIntoTheDestinationSize) {
    Texture rgb(2, 1, TextureFormat::RGB24);
    rgb.SetPixel32(0, 0, {0, 10, 20, 0});
    rgb.SetPixel32(1, 0, {200, 10, 20, 0});
    Texture rgba(4, 2);
    ASSERT_TRUE(Blit(rgb, rgba, FilterMode::Bilinear, TextureWrapMode::Clamp));
    EXPECT_EQ(rgba.GetPixel32(1, 1), Color32(50, 10, 20, 255));  // RGB sources are opaque

    Texture narrow(4, 1, TextureFormat::RGB24);
    ASSERT_TRUE(Blit(rgba, narrow, FilterMode::Point, TextureWrapMode::Clamp));
    EXPECT_EQ(narrow.GetPixel32(3, 0), Color32(200, 10, 20, 255));

    const Texture copy = ScaledCopy(rgb, 8, 3, TextureWrapMode::Repeat);
    EXPECT_EQ(copy.Width(), 8);
    EXPECT_EQ(copy.Height(), 3);
    EXPECT_EQ(copy.Format(), TextureFormat::RGBA32);
    EXPECT_EQ(copy.UpdateCount(), 1u);
    EXPECT_EQ(copy.GetPixel32(0, 0).r, 75);  // 8 from 2: 3/8 of the wrapped-in right column (200)

    Texture empty;
    EXPECT_FALSE(Blit(empty, rgba));
    EXPECT_EQ(ScaledCopy(empty, 4, 4, TextureWrapMode::Clamp).Width(), 0);
}
