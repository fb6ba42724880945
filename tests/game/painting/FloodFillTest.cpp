// Bucket kernels of the painting canvas: paint bucket (both gradient routes), pattern bucket,
// the region search in every variant against the literal two-queue search, the area count,
// seeds on the far edge, and the per-pixel helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "game/painting/FillBfsReference.h"
#include "game/painting/FillBucket.h"
#include "game/painting/FloodFill.h"

using namespace Quillby::Sketchory;
using engine::Color32;

namespace {

// Bytes lie row by row, four to a pixel, with no padding: in a canvas 7 wide, (3, 2) starts at (2
// * 7 + 3) * 4 = 68. Nothing is range-checked here, so callers keep x and y inside the buffer.
Color32 At(const std::vector<uint8_t>& b, int w, int x, int y) {
    const size_t i = (size_t(y) * w + x) * 4;
    return {b[i], b[i + 1], b[i + 2], b[i + 3]};
}
// Writes alpha too, unlike DrawPoint below, so a test can set a pixel's paintability with one
// call.
void Put(std::vector<uint8_t>& b, int w, int x, int y, Color32 c) {
    const size_t i = (size_t(y) * w + x) * 4;
    b[i] = c.r, b[i + 1] = c.g, b[i + 2] = c.b, b[i + 3] = c.a;
}
std::vector<uint8_t> Filled(int w, int h, Color32 c) {
    std::vector<uint8_t> b(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Put(b, w, x, y, c);
    return b;
}

// A canvas: clearing image, canvas, paint layer and mask, each w x h.
struct Canvas {
    int w, h;
    std::vector<uint8_t> clear, pixels, toSave, mask;
    Canvas(int w, int h) : w(w), h(h), clear(Filled(w, h, {255, 255, 255, 255})) {
        // Distinct bytes per pixel, so a stray write anywhere shows.
        pixels.resize(clear.size()), toSave.resize(clear.size());
        // 7 and 11 are odd, so neither run repeats a byte within 256 bytes (64 pixels). The two
        // layers also differ at each index: equal bytes would need 4 * i = -2 modulo 256, which no
        // i satisfies. A pass that wrote one layer's bytes into the other would therefore show.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + 3), toSave[i] = uint8_t(i * 11 + 5);
        mask = pixels;
    }
    // The views are built on each call from this object's own vectors, so a copied Canvas gets
    // views of its own bytes. Resizing a vector while a pass holds these views would leave them
    // pointing at freed storage.
    BucketLayers Layers() {
        return {PixelBuffer::Of(pixels, w, h), PixelBuffer::Of(toSave, w, h), ConstPixelBuffer::Of(clear, w, h)};
    }
};

// Pixels whose clearing alpha is below 100 keep their bytes in both layers.
void ExpectOutsideUntouched(const Canvas& after, const Canvas& before) {
    // An ASSERT inside a void helper returns from the helper and not from the calling test; the
    // test is marked failed and runs on. The clearing image is read from the state after the pass.
    for (int y = 0; y < after.h; ++y)
        for (int x = 0; x < after.w; ++x)
            if (At(after.clear, after.w, x, y).a < kPaintableAlpha) {
                ASSERT_EQ(At(after.pixels, after.w, x, y), At(before.pixels, after.w, x, y)) << x << "," << y;
                ASSERT_EQ(At(after.toSave, after.w, x, y), At(before.toSave, after.w, x, y)) << x << "," << y;
            }
}

// A colouring page: transparent outside an ellipse with a 3 px (76, 76, 76) outline, white
// inside, two strokes from the outline, an open arc, a free diagonal and a closed ring.
std::vector<uint8_t> ColouringPage(int w, int h) {
    // Zeroed bytes give alpha 0, so pixels outside the ellipse, which the loop skips, stay
    // unpaintable.
    std::vector<uint8_t> page(size_t(w) * h * 4, 0);
    const float cx = w / 2.0f, cy = h / 2.0f, rx = 0.45f * w, ry = 0.4f * h;
    const Color32 grey{76, 76, 76, 255}, white{255, 255, 255, 255};
    auto inEllipse = [&](float x, float y, float a, float b) {
        return ((x - cx) * (x - cx)) / (a * a) + ((y - cy) * (y - cy)) / (b * b) <= 1.0f;
    };
    // A band 3 wide cannot be stepped over: a move to a side neighbour changes the distance d by
    // at most 1. A closed ring therefore really separates its inside from its outside.
    auto ring = [](float d, float r) { return std::abs(d - r) < 1.5f; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            if (!inEllipse(px, py, rx, ry)) continue;
            // The outline is what lies inside the full ellipse but outside one whose half axes are
            // 3 shorter.
            bool line = !inEllipse(px, py, rx - 3, ry - 3);
            line |= std::abs(px - (cx - 0.2f * w)) < 1.5f && py > cy + 0.1f * h;   // stroke down from the top
            line |= std::abs(py - (cy - 0.15f * h)) < 1.5f && px < cx - 0.1f * w;  // stroke in from the left
            const float arc = std::hypot(px - (cx + 0.15f * w), py - cy);
            // The quarter right of the arc's centre and below it is left out, so a search can
            // enter the arc through that gap.
            line |= ring(arc, 0.12f * w) && !(px > cx + 0.15f * w && py < cy);       // open arc
            // t is the position along the diagonal, measured from (cx - 0.1w, cy + 0.25h), and the
            // next test is the distance across it. Bounding t by 0 and 0.1w cuts both ends free,
            // so a search has to pass around the line. For w = 257 it stops at t = 25.7.
            const float t = ((px - (cx - 0.1f * w)) + (py - (cy + 0.25f * h))) / 2;  // free diagonal
            line |= std::abs((px - (cx - 0.1f * w)) - (py - (cy + 0.25f * h))) < 2.1f && t > 0 && t < 0.1f * w;
            // The white inside this ring is an island that a region search started outside must
            // not count.
            line |= ring(std::hypot(px - (cx + 0.2f * w), py - (cy - 0.2f * h)), 0.07f * w);  // closed ring
            Put(page, w, x, y, line ? grey : white);
        }
    return page;
}

// A soft radial gradient: tinted white whose alpha falls from 220 at the centre to 0. Off
// centre and tinted across, so that its four edges differ (the wrap mode shows).
std::vector<uint8_t> RadialGradient(int side) {
    std::vector<uint8_t> g(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - 0.42f * side, y + 0.5f - 0.58f * side) / (side / 2.0f);
            // k is 1 at the gradient's centre and 0 from half a side outward. The alpha below is
            // 40 + 180 * k * k, so it is about 220 at the centre and 40 in the far corners, and
            // each pixel of the gradient is strong enough to be blended.
            const float k = std::max(0.0f, 1.0f - d);
            Put(g, side, x, y,
                {uint8_t(255 - 60 * x / side), uint8_t(200 + 55 * k), uint8_t(160 + 95 * k - 50 * y / side),
                 uint8_t(40 + 180 * k * k)});
        }
    return g;
}

}  // namespace

// Helpers -------------------------------------------------------------------------------------

TEST(FillHelpersTest, ThresholdColourAndPoint) {
    // The limit is inclusive: a difference equal to the threshold passes. The row (72, 201, 128)
    // also catches arithmetic done in bytes, where 72 - 201 would wrap to 127 and pass although
    // the real difference is 129.
    EXPECT_TRUE(CompareThreshold(0, 255, 255));
    EXPECT_FALSE(CompareThreshold(0, 255, 254));
    EXPECT_TRUE(CompareThreshold(200, 72, 128)) << "unsigned difference either way";
    EXPECT_FALSE(CompareThreshold(72, 201, 128));
    EXPECT_TRUE(CompareThreshold(9, 9, 0));
    EXPECT_TRUE(IsSameColor({1, 2, 3, 0}, 1, 2, 3)) << "alpha is not compared";
    EXPECT_FALSE(IsSameColor({1, 2, 4, 255}, 1, 2, 3));

    // Two pixels of 9s; the second argument of DrawPoint is a byte offset, so 4 means the second
    // pixel.
    std::vector<uint8_t> px(8, 9);
    DrawPoint(px, 4, {10, 20, 30, 40});
    EXPECT_EQ(px, (std::vector<uint8_t>{9, 9, 9, 9, 10, 20, 30, 9})) << "rgb written, alpha kept";
    DrawPoint(px, 6, {1, 1, 1, 1});  // would run past the end
    DrawPoint(px, -1, {1, 1, 1, 1});
    // The refused calls write nothing at all: at offset 6, bytes 6 and 7 exist, yet they keep 30
    // and 9.
    EXPECT_EQ(px, (std::vector<uint8_t>{9, 9, 9, 9, 10, 20, 30, 9}));
}

TEST(FillHelpersTest, GradientSideAndResample) {
    // The side is twice the root of the pixel count, cut to a whole number: 1280 * 720 = 921600,
    // root 960, side 1920.
    EXPECT_EQ(GradientSide(1024, 1024), 2048);
    EXPECT_EQ(GradientSide(1280, 720), 1920);
    // This row needs the root in double precision. Floats just above 4096 are about 0.0005 apart,
    // so in a float the value would round up to 4097 before it is truncated.
    EXPECT_EQ(GradientSide(2049, 2048), 4096) << "2 sqrt(n) = 4096.9998 truncates to 4096";
    EXPECT_EQ(GradientSide(0, 10), 0);

    // The colours are given alpha 0, but RGB24 has no place for it, so the resampled copy has to
    // report 255.
    engine::Texture rgb(2, 2, engine::TextureFormat::RGB24);
    rgb.SetPixels32(std::vector<Color32>(4, {10, 20, 30, 0}));
    const engine::Texture g = ReadGradientTexture(rgb, 6, 6);
    ASSERT_EQ(g.Width(), 6);
    ASSERT_EQ(g.Height(), 6);
    EXPECT_EQ(g.Format(), engine::TextureFormat::RGBA32);
    EXPECT_GT(g.UpdateCount(), 0u) << "applied";
    EXPECT_EQ(g.GetPixel32(5, 0), Color32(10, 20, 30, 255)) << "a flat source stays flat; RGB reads opaque";
    // An empty source gives an empty texture, which callers can tell by its width of 0.
    EXPECT_EQ(ReadGradientTexture(engine::Texture(), 6, 6).Width(), 0);
}

// Paint bucket ---------------------------------------------------------------------------------

// Both routes to the gradient, so every paint-bucket test holds for each.
enum class Route { Resampled, Sampled };
// Sampled hands the small source to the pass, which scales it while filling; Resampled first
// enlarges it to GradientSide and then fills. The source must be side x side RGBA pixels in both
// cases.
bool Bucket(Route route, Canvas& c, Color32 paint, const std::vector<uint8_t>& source, int side, int x, int y) {
    const ConstPixelBuffer src = ConstPixelBuffer::Of(source, side, side);
    if (route == Route::Sampled) return PaintBucketPassSampled(c.Layers(), paint, src, x, y);
    engine::Texture t(side, side);
    t.LoadRawTextureData(source);
    const int s = GradientSide(c.w, c.h);
    const engine::Texture g = ReadGradientTexture(t, s, s);
    // The buffer view borrows the bytes of g, so g has to stay alive until the pass returns.
    return PaintBucketPass(c.Layers(), paint, ConstPixelBuffer(g.GetRawTextureData().data(), s, s), x, y);
}

class PaintBucketTest : public ::testing::TestWithParam<Route> {};
INSTANTIATE_TEST_SUITE_P(BothRoutes, PaintBucketTest, ::testing::Values(Route::Resampled, Route::Sampled),
                         [](const auto& info) { return info.param == Route::Sampled ? "Sampled" : "Resampled"; });

TEST_P(PaintBucketTest, TapAlphaDecides) {
    // 99 and 100 are the two sides of kPaintableAlpha. With 99 the pass refuses and the whole
    // canvas must keep its bytes; with 100 each paintable pixel is filled, because this bucket
    // does not search for a connected region.
    for (const int tapAlpha : {99, 100}) {
        Canvas c(7, 5);
        Put(c.clear, c.w, 1, 1, {0, 0, 0, 0});
        Put(c.clear, c.w, 5, 3, {255, 255, 255, 99});
        Put(c.clear, c.w, 3, 2, {255, 255, 255, uint8_t(tapAlpha)});
        const Canvas before = c;
        // 16 bytes are a 2 x 2 gradient, matching the side of 2 passed below.
        const std::vector<uint8_t> clearGradient(4 * 4, 0);  // alpha 0: plain paint colour
        const bool filled = Bucket(GetParam(), c, {255, 0, 0, 255}, clearGradient, 2, 3, 2);
        EXPECT_EQ(filled, tapAlpha == 100);
        ExpectOutsideUntouched(c, before);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // Unpaintable pixels were already compared by ExpectOutsideUntouched, and that
                // includes the tapped pixel itself when its alpha is 99.
                if (At(c.clear, c.w, x, y).a < kPaintableAlpha) continue;
                const Color32 want = filled ? Color32{255, 0, 0, 255} : At(before.pixels, c.w, x, y);
                ASSERT_EQ(At(c.pixels, c.w, x, y), want) << tapAlpha << " at " << x << "," << y;
                ASSERT_EQ(At(c.toSave, c.w, x, y), filled ? want : At(before.toSave, c.w, x, y));
            }
    }
}

// Each channel is the sum of two terms truncated on their own, as in the row with paint (200, 100,
// 50, 128) over alpha 64: red 191 * 200 * 128 / 65025 = 75 + 0, blue 18 + 64 = 82, alpha 64 + 95 =
// 159. Green gives 37 + 1 = 38, where truncating after the addition would give 39. Gradient alpha
// 0 and 1 skip the blend and write the paint colour with alpha 255, even for transparent paint.
TEST_P(PaintBucketTest, GradientBlend) {
    struct Row {
        Color32 paint, gradient, want;
    } rows[] = {
        {{255, 0, 0, 255}, {255, 255, 255, 128}, {255, 128, 128, 255}},
        {{255, 0, 0, 255}, {10, 200, 30, 255}, {10, 200, 30, 255}},  // opaque gradient: its colour
        {{255, 0, 0, 255}, {255, 255, 255, 1}, {255, 0, 0, 255}},
        {{255, 0, 0, 255}, {9, 9, 9, 0}, {255, 0, 0, 255}},
        {{255, 0, 0, 255}, {0, 0, 0, 2}, {253, 0, 0, 255}},  // 2 is the first blended alpha
        // Separate truncation: g = 191*100*128/65025 (37.6) + 64*6/255 (1.5) = 37 + 1.
        {{200, 100, 50, 128}, {0, 6, 255, 64}, {75, 38, 82, 159}},
        {{0, 0, 255, 0}, {255, 255, 255, 128}, {128, 128, 128, 128}},  // transparent paint
        {{0, 0, 255, 0}, {255, 255, 255, 1}, {0, 0, 255, 255}},
    };
    for (const Row& r : rows) {
        Canvas c(4, 3);
        const std::vector<uint8_t> flat = Filled(2, 2, r.gradient);
        // For a 4 x 3 canvas the gradient square has side 6. Centred on (1, 1) it covers -2 to 3
        // on both axes, which is the whole canvas, so each pixel must show the blended colour.
        ASSERT_TRUE(Bucket(GetParam(), c, r.paint, flat, 2, 1, 1));
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                ASSERT_EQ(At(c.pixels, c.w, x, y), r.want) << int(r.gradient.a) << " at " << x << "," << y;
                ASSERT_EQ(At(c.toSave, c.w, x, y), r.want);
            }
    }
}

// Every gradient alpha against every channel value, in runs long enough for the widest
// vector step and with leftovers, held to the stated blend formula.
TEST(PaintBucketBlendTest, EveryAlphaAndChannelValueFollowsTheFormula) {
    const int w = 256 + 13, h = 256;
    // Here the side is 524 and the tap (134, 128), so the square starts at (-128, -134). Canvas
    // pixel (i, j) then reads gradient pixel (i + 128, j + 134), and the loop below fills exactly
    // those.
    const int side = GradientSide(w, h), x = w / 2, y = h / 2, x0 = x - side / 2, y0 = y - side / 2;
    // Canvas pixel (i, j) sees gradient alpha i and channels j, 255 - j, j * 7 + i.
    std::vector<uint8_t> gradient(size_t(side) * size_t(side) * 4, 0);
    auto source = [&](int i, int j) {
        // The 13 extra columns, 256 to 268, repeat alphas 0 to 12.
        const int a = i % 256;
        return Color32{uint8_t(j), uint8_t(255 - j), uint8_t(j * 7 + i), uint8_t(a)};
    };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) Put(gradient, side, i - x0, j - y0, source(i, j));
    // Opaque, half transparent and fully transparent paint; with the last one the paint's term
    // drops out and the gradient's term stands alone.
    for (const Color32 paint : {Color32{30, 140, 250, 255}, Color32{200, 100, 50, 128}, Color32{255, 255, 255, 0}}) {
        Canvas c(w, h);
        // The pass is called directly because the gradient already has the side it expects. Going
        // through Bucket could resample it, and a pixel would no longer hold a known alpha.
        ASSERT_TRUE(PaintBucketPass(c.Layers(), paint, ConstPixelBuffer::Of(gradient, side, side), x, y));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const Color32 g = source(i, j);
                Color32 want{paint.r, paint.g, paint.b, 255};
                // Below alpha 2 the expected colour stays the plain paint set above, with alpha
                // 255 whatever the paint's own alpha is.
                if (g.a >= 2) {
                    // 65025 is 255 * 255, since this term multiplies two values that each run to
                    // 255. The casts to uint8_t come after both integer divisions, so the
                    // truncation matches the rule being tested.
                    auto channel = [&](int pc, int gc) { return uint8_t((255 - g.a) * pc * paint.a / 65025 + g.a * gc / 255); };
                    want = {channel(paint.r, g.r), channel(paint.g, g.g), channel(paint.b, g.b),
                            uint8_t(g.a + (255 - g.a) * paint.a / 255)};
                }
                ASSERT_EQ(At(c.pixels, w, i, j), want) << "gradient alpha " << int(g.a) << " at " << i << "," << j;
                ASSERT_EQ(At(c.toSave, w, i, j), want);
            }
    }
}

TEST_P(PaintBucketTest, SquareEndsNearTheEdgeOfANonSquareCanvas) {
    struct Row {
        int w, h, x, y;
    } rows[] = {{40, 10, 1, 5}, {40, 10, 39, 0}, {10, 40, 4, 38}, {12, 30, 12, 30} /* u = v = 1 */};
    const Color32 paint{255, 0, 0, 255}, shaded{255, 128, 128, 255};
    for (const Row& r : rows) {
        Canvas c(r.w, r.h);
        Put(c.clear, c.w, 0, 0, {1, 2, 3, 50});
        const Canvas before = c;
        // A flat gradient makes position irrelevant, so a pixel shows either the blended colour or
        // the plain paint, depending on whether the square reaches it.
        ASSERT_TRUE(Bucket(GetParam(), c, paint, Filled(2, 2, {255, 255, 255, 128}), 2, r.x, r.y));
        ExpectOutsideUntouched(c, before);
        const int half = GradientSide(r.w, r.h) / 2, side = GradientSide(r.w, r.h);
        // The square is centred on the clamped tap. For the 40 x 10 canvas tapped at (1, 5), side
        // 40 gives x from -19 to 20, so columns 21 to 39 get plain paint. For 12 x 30 tapped at
        // (12, 30), side 37 and half 18 start it at (-7, 11), leaving rows 0 to 10 plain.
        const int x0 = std::min(r.x, r.w - 1) - half, y0 = std::min(r.y, r.h - 1) - half;
        int plain = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                if (x == 0 && y == 0) continue;
                const bool inside = x >= x0 && x < x0 + side && y >= y0 && y < y0 + side;
                plain += !inside;
                ASSERT_EQ(At(c.pixels, c.w, x, y), inside ? shaded : paint)
                    << r.w << "x" << r.h << " " << x << "," << y;
            }
        EXPECT_GT(plain, 0) << "the square leaves part of the canvas uncovered";
    }
}

TEST(PaintBucketRoutesTest, SamplingWhileFillingGivesTheResampledBytes) {
    const std::vector<uint8_t> gradient = RadialGradient(256);
    struct Row {
        int w, h, x, y;
    } rows[] = {{300, 220, 150, 110}, {300, 220, 3, 200}, {300, 220, 300, 220}, {256, 256, 40, 90}, {97, 301, 60, 7}};
    for (const Row& r : rows) {
        Canvas a(r.w, r.h);
        a.clear = ColouringPage(r.w, r.h);
        // A tap on white inside the ellipse; the page's centre column crosses it at mid height.
        const int tx = std::min(r.x, r.w - 1), ty = std::min(r.y, r.h - 1);
        // Some taps, such as (3, 200), fall outside the ellipse, where the pass would refuse. The
        // pixel is made paintable before b is copied from a, so both routes start from the same
        // bytes.
        if (At(a.clear, a.w, tx, ty).a < kPaintableAlpha) Put(a.clear, a.w, tx, ty, {255, 255, 255, 255});
        Canvas b = a;
        ASSERT_TRUE(Bucket(Route::Resampled, a, {30, 140, 250, 255}, gradient, 256, r.x, r.y));
        ASSERT_TRUE(Bucket(Route::Sampled, b, {30, 140, 250, 255}, gradient, 256, r.x, r.y));
        EXPECT_TRUE(a.pixels == b.pixels) << r.w << "x" << r.h << " tap " << r.x << "," << r.y;
        EXPECT_TRUE(a.toSave == b.toSave);
        // Two routes that both ignored the gradient would also agree with each other; this check
        // rules that out.
        EXPECT_NE(At(a.pixels, a.w, tx, ty), Color32(30, 140, 250, 255)) << "the gradient shows at the tap";
    }
}

// Pattern bucket ---------------------------------------------------------------------------------

TEST(PatternBucketTest, TilesByWidthAndWrapsTheBuffer) {
    // Pattern pixel i holds bytes (i, i, i, 200 + i); 4 wide, and either 4 or 3 rows long.
    auto pattern = [](int pixels) {
        std::vector<uint8_t> p;
        for (int i = 0; i < pixels; ++i) p.insert(p.end(), {uint8_t(i), uint8_t(i), uint8_t(i), uint8_t(200 + i)});
        return p;
    };
    struct Row {
        // Both x and y repeat by the pattern's width; its height is never passed. With 12 pixels
        // (4 wide, 3 rows), canvas row 11 maps to pattern row 3, which does not exist, so (6, 11)
        // gives index 2 + 3 * 4 = 14 and wraps to pixel 2.
        int patternPixels, x, y, wantPixel;
    } rows[] = {
        {16, 5, 9, 1 + 1 * 4},  // (5, 9) -> pattern pixel (1, 1)
        {16, 0, 0, 0},
        {16, 11, 14, 3 + 2 * 4},
        {12, 1, 3, (1 + 3 * 4) % 12},  // ((1 + 12) * 4) mod 48 = 4: the buffer wraps
        {12, 6, 11, (2 + 3 * 4) % 12},
    };
    for (const Row& r : rows) {
        Canvas c(12, 16);
        Put(c.clear, c.w, 7, 7, {0, 0, 0, 99});
        const Canvas before = c;
        ASSERT_TRUE(PatternBucketPass(c.Layers(), pattern(r.patternPixels), 4, 2, 2));
        const uint8_t i = uint8_t(r.wantPixel);
        // The pattern's bytes are copied rather than blended, so its alpha of 200 + i reaches both
        // layers.
        EXPECT_EQ(At(c.pixels, c.w, r.x, r.y), Color32(i, i, i, uint8_t(200 + i))) << r.x << "," << r.y;
        EXPECT_EQ(At(c.toSave, c.w, r.x, r.y), Color32(i, i, i, uint8_t(200 + i)));
        ExpectOutsideUntouched(c, before);
    }
    Canvas c(12, 16);
    Put(c.clear, c.w, 2, 2, {0, 0, 0, 99});
    const Canvas before = c;
    EXPECT_FALSE(PatternBucketPass(c.Layers(), pattern(16), 4, 2, 2)) << "tap outside the paintable area";
    // This call and the next tap (3, 3), which is paintable, so the refusal comes from the
    // pattern's size or width and not from the tap.
    EXPECT_FALSE(PatternBucketPass(c.Layers(), std::vector<uint8_t>(15, 1), 4, 3, 3)) << "not whole pixels";
    EXPECT_FALSE(PatternBucketPass(c.Layers(), pattern(16), 0, 3, 3));
    EXPECT_TRUE(c.pixels == before.pixels && c.toSave == before.toSave);
}

TEST(PatternBucketTest, WidePatternsFollowTheFloatRepeat) {
    // 4200 wide: from row 3995 up the pixel index passes 2^24, where the float remainder can
    // differ from the integer one. The buffer holds five pattern rows, so indices wrap.
    const int p = 4200, w = 2, h = 4200;
    std::vector<uint8_t> pattern(size_t(p) * 5 * 4);
    for (size_t i = 0; i < pattern.size(); i += 4) {
        const uint32_t n = uint32_t(i / 4);
        const uint8_t bytes[4]{uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), 255};  // the pixel's own index
        std::copy(bytes, bytes + 4, pattern.begin() + std::ptrdiff_t(i));
    }
    // Two columns are enough: the pattern width is even, so column 0 gives even pixel indices and
    // column 1 odd ones, and the odd ones are the first that a float cannot hold past 2^24.
    Canvas c(w, h);
    ASSERT_TRUE(PatternBucketPass(c.Layers(), pattern, p, 0, 0));
    // The result may equal m after rounding because the clamp includes it; the min on q below then
    // keeps the read on the last whole pixel.
    auto repeat = [](float t, float m) { return int(std::clamp(t - std::floor(t / m) * m, 0.0f, m)); };
    int differs = 0;
    // Steps of 997 land exactly on row 3988, and from there each row is checked, so the switch
    // into the inexact range is covered without testing all 4200 rows.
    for (int y = 0; y < h; y += (y < 3988 ? 997 : 1))
        for (int x = 0; x < w; ++x) {
            // At (1, 3995) the byte offset is 67116004. Floats of that size are 8 apart, so it
            // becomes 67116000 = 799 * 84000 and the remainder is 0, where integers give 4. The
            // canvas must show pattern pixel 0 there, not pixel 1.
            const long long t = (long long)(repeat(float(x), float(p)) + repeat(float(y), float(p)) * p) * 4;
            const int q = std::min(repeat(float(t), float(pattern.size())), int(pattern.size()) - 4);
            differs += q != int(t % (long long)pattern.size());
            const Color32 want{pattern[q], pattern[q + 1], pattern[q + 2], pattern[q + 3]};
            ASSERT_EQ(At(c.pixels, w, x, y), want) << x << "," << y;
        }
    EXPECT_GT(differs, 0) << "the rows checked include indices where float and integer disagree";
}

// Region search ------------------------------------------------------------------------------

namespace {

// Several tests below loop over this list, so an operation added to the enum gets those checks
// only when it is added here as well. StartRefusals names its operations itself, because their
// refusal rules differ.
constexpr RegionOperation kAllOperations[] = {
    RegionOperation::FloodFillWithTreshold,
    RegionOperation::FloodFillMaskOnly,
    RegionOperation::FloodFillMaskOnlyWithThreshold,
    RegionOperation::LockAreaFill,
    RegionOperation::LockAreaFillMaskOnly,
    RegionOperation::LockMaskFillWithThreshold,
    RegionOperation::LockAreaFillWithThresholdMaskOnly,
    RegionOperation::LockAreaFillWithThresholdMaskOnlyGetArea,
};

// An image from rows of characters (top row first, as drawn): '#' opaque black, '.' white,
// 'r' red (the paint colour), 'g' grey.
std::vector<uint8_t> Picture(const std::vector<std::string>& rows) {
    const int h = int(rows.size()), w = int(rows[0].size());
    std::vector<uint8_t> b(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The rows are written top first while y grows upward, so the last string is y = 0.
            // All strings must be as long as the first, which sets the width.
            const char ch = rows[size_t(h - 1 - y)][size_t(x)];
            Put(b, w, x, y,
                ch == '#'   ? Color32{0, 0, 0, 255}
                : ch == 'r' ? Color32{255, 0, 0, 255}
                : ch == 'g' ? Color32{120, 120, 120, 255}
                            : Color32{255, 255, 255, 255});
        }
    return b;
}

struct Region {
    int w, h;
    std::vector<uint8_t> pixels, mask, lock;
    RegionCanvas canvas;
    // The lock starts as three bytes of 7, a wrong size with wrong values. A search that starts
    // has to replace it, and one that refuses has to leave it, and both can be seen.
    explicit Region(const std::vector<std::string>& rows)
        : w(int(rows[0].size())), h(int(rows.size())), pixels(Picture(rows)), mask(pixels), lock(3, 7) {
        Bind();
    }
    // A memberwise copy would keep views into the other Region's vectors, and a fill on the copy
    // would then paint the original. Bind points them at this object's own bytes.
    Region(const Region& o) : w(o.w), h(o.h), pixels(o.pixels), mask(o.mask), lock(o.lock), canvas(o.canvas) { Bind(); }
    // Has to be called again after pixels or mask is assigned, since the assignment may move the
    // storage the views point to.
    void Bind() {
        canvas.pixels = PixelBuffer::Of(pixels, w, h);
        canvas.maskPixels = ConstPixelBuffer::Of(mask, w, h);
    }
    // A pixel's flag is the first of its four lock bytes. It can be read only after a search has
    // started, when the lock has its full size.
    bool Joined(int x, int y) const { return lock[(size_t(y) * w + x) * 4] == 1; }
};

std::string Name(RegionOperation op) { return std::to_string(int(op)); }

}  // namespace

TEST(RegionFillTest, NeverCrossesADiagonalGap) {
    const std::vector<std::string> rows{"..##.", "..##.", "##...", "##..."};
    for (const RegionOperation op : kAllOperations) {
        Region r(rows);
        const RegionResult res = RegionFill(op, r.canvas, r.lock, 0, 3);  // top-left white block
        ASSERT_TRUE(res.started) << Name(op);
        EXPECT_EQ(res.fullArea, 4) << Name(op);
        ASSERT_EQ(r.lock.size(), size_t(r.w) * r.h * 4);
        const bool paints = VariantOf(op).paint;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                // The seed's block is columns 0 and 1 of rows 2 and 3. White pixel (2, 1) touches
                // it only at the corner of (1, 2), so a search that took diagonal steps would
                // report more than 4 pixels.
                const bool in = x < 2 && y >= 2;
                EXPECT_EQ(r.Joined(x, y), in) << Name(op) << " at " << x << "," << y;
                const size_t i = (size_t(y) * r.w + x) * 4;
                EXPECT_EQ(r.lock[i + 1] | r.lock[i + 2] | r.lock[i + 3], 0);
                // The mask serves as the picture before the fill: it was copied from the same rows
                // and the search cannot write to it.
                const Color32 want = in && paints ? Color32{255, 0, 0, 255} : At(r.mask, r.w, x, y);
                EXPECT_EQ(At(r.pixels, r.w, x, y), want) << Name(op) << " at " << x << "," << y;
            }
    }
}

TEST(RegionFillTest, IsolatedSeedStaysUnpainted) {
    for (const RegionOperation op : kAllOperations) {
        Region r({".#.", "#.#", ".#."});
        const std::vector<uint8_t> before = r.pixels;
        const RegionResult res = RegionFill(op, r.canvas, r.lock, 1, 1);
        EXPECT_TRUE(res.started) << Name(op);
        // A pixel counts only if it has a matching side neighbour. The seed alone gives area 0, no
        // paint and no flag, although the search did start.
        EXPECT_EQ(res.fullArea, 0) << Name(op);
        EXPECT_EQ(r.pixels, before) << Name(op);
        EXPECT_EQ(r.lock, std::vector<uint8_t>(9 * 4, 0)) << "a fresh zeroed array all the same";
    }
}

TEST(RegionFillTest, StartRefusals) {
    using enum RegionOperation;
    const Color32 black{0, 0, 0, 255}, clearBlack{0, 0, 0, 0}, tinted{10, 20, 30, 5}, clearTint{10, 20, 30, 0};
    const Color32 paintish{255, 0, 0, 7};  // the paint colour's r, g, b under another alpha
    struct Row {
        // As the rows show, opaque black and a seed with the paint's r, g, b are not refused by
        // all operations, and for some a seed's alpha decides. canDrawOnBlack lifts the refusals
        // except the one for the paint colour.
        RegionOperation op;
        Color32 seed;
        bool canDrawOnBlack, refused;
    } rows[] = {
        {FloodFillWithTreshold, black, false, true},
        {FloodFillWithTreshold, black, true, false},
        {FloodFillWithTreshold, clearBlack, false, false},
        {FloodFillWithTreshold, paintish, true, true},  // seed already has the paint colour
        {FloodFillWithTreshold, tinted, false, false},
        {FloodFillMaskOnly, clearTint, false, true},
        {FloodFillMaskOnly, clearTint, true, false},
        {FloodFillMaskOnly, black, false, false},
        {FloodFillMaskOnly, paintish, true, false},
        {FloodFillMaskOnlyWithThreshold, tinted, false, true},
        {FloodFillMaskOnlyWithThreshold, clearTint, false, false},
        {FloodFillMaskOnlyWithThreshold, tinted, true, false},
        {FloodFillMaskOnlyWithThreshold, paintish, true, true},
    };
    std::vector<Row> all(std::begin(rows), std::end(rows));
    for (const RegionOperation op : {LockAreaFill, LockAreaFillMaskOnly, LockMaskFillWithThreshold,
                                     LockAreaFillWithThresholdMaskOnly, LockAreaFillWithThresholdMaskOnlyGetArea}) {
        // The five lock operations share one rule: opaque black is refused unless canDrawOnBlack
        // is set. Transparent black and the paint colour itself both start.
        all.push_back({op, black, false, true});
        all.push_back({op, black, true, false});
        all.push_back({op, clearBlack, false, false});
        all.push_back({op, tinted, false, false});
        all.push_back({op, paintish, false, false});
    }
    for (const Row& row : all) {
        Region r({"...", "...", "..."});
        // Canvas and mask get the same seed, so the rule under test is met whichever of the two an
        // operation reads.
        Put(r.pixels, r.w, 1, 1, row.seed);
        Put(r.mask, r.w, 1, 1, row.seed);
        Put(r.pixels, r.w, 1, 2, row.seed);  // a matching neighbour, so a start paints
        Put(r.mask, r.w, 1, 2, row.seed);
        r.canvas.canDrawOnBlack = row.canDrawOnBlack;
        const Region before = r;
        const RegionResult res = RegionFill(row.op, r.canvas, r.lock, 1, 1);
        const std::string what = Name(row.op) + " seed a=" + std::to_string(row.seed.a) +
                                 " canDrawOnBlack=" + std::to_string(row.canDrawOnBlack);
        EXPECT_EQ(res.started, !row.refused) << what;
        if (row.refused) {
            EXPECT_EQ(r.lock, before.lock) << what << ": the previous flags stay";
            EXPECT_EQ(r.pixels, before.pixels) << what;
        } else {
            EXPECT_EQ(r.lock.size(), 9u * 4) << what;
            // The seed and its matching neighbour make at least 2. The exact area is left open
            // because the threshold may also join surrounding pixels.
            EXPECT_GE(res.fullArea, 2) << what;
        }
        // The reference runs on copies of the state before the fill, since r may already be
        // painted.
        std::vector<uint8_t> refLock = before.lock;
        Region ref = before;
        EXPECT_EQ(ReferenceRegionFill(row.op, ref.canvas, refLock, 1, 1).started, res.started) << what;
    }
}

TEST(RegionFillTest, MatchesTheQueueSearchOnRandomImages) {
    // The generator's sequence is fixed by the standard, and pick uses a plain remainder instead
    // of a library distribution, so a failing round is the same everywhere. Adding or reordering a
    // pick changes the images that follow.
    std::mt19937 rng(20240611);
    const uint8_t levels[] = {0, 1, 7, 8, 9, 120, 128, 255};
    const uint8_t thresholds[] = {0, 1, 8, 128, 255};
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 400; ++round) {
        // Each fourth round may reach 70 x 40, the others 13 x 13. Sizes start at 1, so single
        // rows and columns occur too.
        const int w = 1 + pick(round % 4 == 0 ? 70 : 13), h = 1 + pick(round % 4 == 0 ? 40 : 13);
        // Few colours so regions are large; channels drawn from close levels so thresholds bite.
        std::vector<Color32> palette;
        for (int k = 0, n = 2 + pick(4); k < n; ++k)
            palette.push_back({levels[pick(8)], levels[pick(8)], levels[pick(8)], levels[pick(8)]});
        std::vector<uint8_t> pixels(size_t(w) * h * 4), mask(pixels.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Put(pixels, w, x, y, palette[size_t(pick(int(palette.size())))]);
                // The mask is drawn independently of the canvas, so an operation that read the
                // wrong one would give a different region.
                Put(mask, w, x, y, palette[size_t(pick(int(palette.size())))]);
            }
        RegionCanvas base;
        // In about one round of three the paint colour is one of the image's own, which brings up
        // seeds that already have it and areas that are partly filled.
        base.paintColor = pick(3) == 0 ? palette[0] : Color32{levels[pick(8)], levels[pick(8)], levels[pick(8)], 255};
        base.paintThreshold = thresholds[pick(5)];
        base.canDrawOnBlack = pick(2) == 0;
        const int sx = pick(w), sy = pick(h);
        for (const RegionOperation op : kAllOperations) {
            // Both locks start with the same five bytes, so they still compare equal when both
            // searches refuse and leave them alone.
            std::vector<uint8_t> p1 = pixels, p2 = pixels, lock1(5, 9), lock2(5, 9);
            RegionCanvas c1 = base, c2 = base;
            c1.pixels = PixelBuffer::Of(p1, w, h), c2.pixels = PixelBuffer::Of(p2, w, h);
            c1.maskPixels = c2.maskPixels = ConstPixelBuffer::Of(mask, w, h);
            const RegionResult fast = RegionFill(op, c1, lock1, sx, sy);
            const RegionResult slow = ReferenceRegionFill(op, c2, lock2, sx, sy);
            const std::string what = "round " + std::to_string(round) + " op " + Name(op) + " " + std::to_string(w) +
                                     "x" + std::to_string(h) + " seed " + std::to_string(sx) + "," + std::to_string(sy);
            ASSERT_EQ(fast.started, slow.started) << what;
            ASSERT_EQ(fast.fullArea, slow.fullArea) << what;
            ASSERT_EQ(fast.filledArea, slow.filledArea) << what;
            ASSERT_TRUE(lock1 == lock2) << what;
            ASSERT_TRUE(p1 == p2) << what;
        }
    }
}

TEST(RegionFillTest, LargeRegionOnAColouringPage) {
    const int w = 257, h = 203;
    std::vector<uint8_t> page = ColouringPage(w, h);
    for (const RegionOperation op : {RegionOperation::FloodFillWithTreshold, RegionOperation::FloodFillMaskOnly}) {
        std::vector<uint8_t> p1 = page, p2 = page, lock1, lock2;
        RegionCanvas c1, c2;
        c1.pixels = PixelBuffer::Of(p1, w, h), c2.pixels = PixelBuffer::Of(p2, w, h);
        c1.maskPixels = c2.maskPixels = ConstPixelBuffer::Of(page, w, h);
        c1.paintThreshold = c2.paintThreshold = 8;
        // The seed (51, 101) is in the white interior. Threshold 8 is far below the 179 between
        // white and the grey lines, so the lines hold. The region must exceed 13042 pixels, while
        // the random images have at most 2800.
        const RegionResult fast = RegionFill(op, c1, lock1, w / 5, h / 2);
        const RegionResult slow = ReferenceRegionFill(op, c2, lock2, w / 5, h / 2);
        EXPECT_GT(fast.fullArea, w * h / 4) << "the big white interior";
        EXPECT_EQ(fast.fullArea, slow.fullArea);
        EXPECT_TRUE(lock1 == lock2);
        EXPECT_TRUE(p1 == p2);
    }
}

// Area count -----------------------------------------------------------------------------------

TEST(AreaCountTest, EventArguments) {
    // Mask: the region is the ten '.' cells right of the wall; the canvas carries the paint
    // colour on four of them (and on walled-off cells, which must not count).
    const std::vector<std::string> mask{"r#....", "r#....", "r#..##"};
    // Four cells right of the wall are red here: two in the top row and two in the middle one.
    // Against the mask's ten that makes 40 percent; the red column left of the wall is its own
    // region of three.
    const std::vector<std::string> canvas{"r#rr..", "r#r.r.", "r#..##"};
    struct Row {
        int x, y;
        bool getArea;
        bool event;
        int full, filled;
        float percentage;
        // The point comes from the clamped pixel index, not the pixel's centre: (6, 3) acts as (5,
        // 2), giving (5 / 6 - 0.5) * 12 = 4 and (2 / 3 - 0.5) * 3 = 0.5.
        glm::vec3 point;
    } rows[] = {
        {3, 1, true, true, 10, 4, 40.0f, {(3 / 6.0f - 0.5f) * 12, (1 / 3.0f - 0.5f) * 3, 0}},
        {3, 1, false, false, 0, 0, 0, {}},                                                     // on touch start
        {6, 3, true, true, 10, 4, 40.0f, {(5 / 6.0f - 0.5f) * 12, (2 / 3.0f - 0.5f) * 3, 0}},  // u = v = 1
        {1, 1, false, false, 0, 0, 0, {}},                                                     // black seed refused
        {0, 2, true, true, 3, 3, 100.0f, {-6, (2 / 3.0f - 0.5f) * 3, 0}},
    };
    for (const Row& row : rows) {
        Region r(mask);
        r.pixels = Picture(canvas);
        // Without this the black seed at (1, 1) would be accepted and its row would get an event.
        r.canvas.canDrawOnBlack = false;
        r.canvas.paintThreshold = 0;
        // pixels was replaced after construction, so the views are taken again before the search.
        r.Bind();
        const std::optional<AreaPainted> e = AreaCount(r.canvas, r.lock, row.x, row.y, row.getArea, {12.0f, 3.0f});
        ASSERT_EQ(e.has_value(), row.event) << row.x << "," << row.y;
        if (!e) continue;
        EXPECT_EQ(e->fullArea, row.full);
        EXPECT_EQ(e->filledArea, row.filled);
        EXPECT_FLOAT_EQ(e->percentageFilled, row.percentage);
        EXPECT_FLOAT_EQ(e->point.x, row.point.x);
        EXPECT_FLOAT_EQ(e->point.y, row.point.y);
        EXPECT_EQ(e->point.z, 0.0f);
    }
    Region lone({".#", "##"});
    const std::optional<AreaPainted> e = AreaCount(lone.canvas, lone.lock, 0, 1, true, {1.0f, 1.0f});
    // An area of 0 still produces an event, so whoever reads the percentage has to expect NaN.
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->fullArea, 0);
    EXPECT_TRUE(std::isnan(e->percentageFilled)) << "0 / 0 in floats";
}

// Seeds on the far edge --------------------------------------------------------------------------

TEST(FillSeedTest, FarEdgeActsOnTheLastPixelAndNegativeIsRefused) {
    const int w = 9, h = 6;
    // Region search: every variant at (w, h) behaves as at (w - 1, h - 1).
    for (const RegionOperation op : kAllOperations) {
        // The far corner belongs to a region of 26 pixels, the top two rows plus the two left
        // columns. The walled room at the lower right has 18, so a seed clamped to the wrong row
        // would give a different area.
        Region a({".........", ".........", "..#######", "..#......", "..#......", "..#......"});
        Region b = a;
        const RegionResult ra = RegionFill(op, a.canvas, a.lock, w, h);
        const RegionResult rb = RegionFill(op, b.canvas, b.lock, w - 1, h - 1);
        EXPECT_TRUE(ra.started) << Name(op);
        // The result reports the clamped seed, not the position that was asked for.
        EXPECT_EQ(ra.x, w - 1);
        EXPECT_EQ(ra.fullArea, rb.fullArea) << Name(op);
        EXPECT_EQ(a.lock, b.lock) << Name(op);
        EXPECT_EQ(a.pixels, b.pixels) << Name(op);
        const Region before = a;
        EXPECT_FALSE(RegionFill(op, a.canvas, a.lock, -1, 0).started);
        EXPECT_EQ(a.lock, before.lock);
    }
    // Buckets.
    const std::vector<uint8_t> gradient = RadialGradient(16);
    const std::vector<uint8_t> pattern(4 * 4 * 4, 77);
    for (const int which : {0, 1, 2}) {
        // The constructor fills its layers by formula, so the three canvases start with equal
        // bytes and a can be compared directly with b.
        Canvas a(w, h), b(w, h), neg(w, h);
        auto run = [&](Canvas& c, int x, int y) {
            if (which == 0) return Bucket(Route::Resampled, c, {1, 2, 3, 255}, gradient, 16, x, y);
            if (which == 1) return Bucket(Route::Sampled, c, {1, 2, 3, 255}, gradient, 16, x, y);
            return PatternBucketPass(c.Layers(), pattern, 4, x, y);
        };
        EXPECT_TRUE(run(a, w, h)) << which;
        EXPECT_TRUE(run(b, w - 1, h - 1));
        EXPECT_TRUE(a.pixels == b.pixels && a.toSave == b.toSave) << which;
        const Canvas before = neg;
        EXPECT_FALSE(run(neg, -1, 2)) << which;
        EXPECT_TRUE(neg.pixels == before.pixels && neg.toSave == before.toSave);
    }
}
