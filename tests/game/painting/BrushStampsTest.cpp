// The stroke kernels on plain buffers: the disc of the round stamps and what each stamp
// skips and writes, clipping at the canvas edges, the line walk and its skip rule, the
// custom-brush corner, clipping and blend, and the rainbow hue.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/painting/BrushStamps.h"

using namespace Quillby::Sketchory;

namespace {
// Holds the five buffers a stroke works on, four bytes per pixel, each filled with values that
// tell where a written byte came from. A test passes Buffers() to a stamp, which writes straight
// into these vectors, and then reads single pixels with At or the changed area with Painted. The
// layer starts at 7, the clearing image has red 10, the initial layer has red 225, and the
// pattern's red is the pixel index modulo 256.
struct Canvas {
    Canvas(int w, int h, uint8_t alpha = 255)
        : w(w), h(h), pixels(size_t(w) * h * 4, alpha), layer(size_t(w) * h * 4, 7), clear(size_t(w) * h * 4, 0),
          clearLayer(size_t(w) * h * 4, 0), pattern(size_t(w) * h * 4, 0) {
        for (size_t i = 0; i < clear.size(); i += 4) {
            clear[i] = 10, clear[i + 1] = 20, clear[i + 2] = 30, clear[i + 3] = 255;
            clearLayer[i] = 225, clearLayer[i + 1] = 255, clearLayer[i + 2] = 255, clearLayer[i + 3] = 1;
            pattern[i] = uint8_t(i / 4), pattern[i + 1] = 9, pattern[i + 2] = 8, pattern[i + 3] = 200;
        }
    }
    // The result refers to this object's vectors, so the Canvas must outlive it.
    StrokeBuffers Buffers() { return {pixels, layer, clear, clearLayer, pattern, w, h}; }
    const uint8_t* At(const std::vector<uint8_t>& b, int x, int y) const { return b.data() + (size_t(y) * w + x) * 4; }
    // Pixels whose paint layer changed from the start value 7.
    std::set<std::pair<int, int>> Painted() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(layer, x, y)[0] != 7) out.insert({x, y});
        return out;
    }
    int w, h;
    std::vector<uint8_t> pixels, layer, clear, clearLayer, pattern;
};

// The values are the radius, the side of the enclosing square, the squared radius and the number
// of cells in that square: 5, 10, 25 and 100 for radius 5.
DiscBrush Disc(int r) { return {r, 2 * r, r * r, 4 * r * r}; }
}  // namespace

TEST(BrushStampsTest, DiscCoversOffsetsMinusRToRMinusOne) {
    // A full disc of radius 20 has 1257 cells. Offsets stop at 19, so (20, 0) and (0, 20) are lost
    // and 1255 remain.
    const struct Row {
        int radius;
        size_t cells;
    } rows[] = {{20, 1255}, {32, 3207}};
    for (const Row& r : rows) {
        Canvas c(200, 200);
        StampDisc(DiscStamp::Pencil, c.Buffers(), Disc(r.radius), 100, 100, {1, 2, 3, 255});
        auto painted = c.Painted();
        EXPECT_EQ(painted.size(), r.cells) << "radius " << r.radius;
        for (auto [x, y] : painted) {
            const int tx = x - 100, ty = y - 100;
            EXPECT_LE(tx * tx + ty * ty, r.radius * r.radius);
            EXPECT_LT(tx, r.radius) << "the disc's rightmost column is never touched";
            EXPECT_LT(ty, r.radius) << "nor its top row";
        }
        EXPECT_TRUE(painted.count({100 - r.radius, 100})) << "the leftmost column is";
    }
}

TEST(BrushStampsTest, EachStampSkipsAndWritesItsOwnWay) {
    Canvas c(60, 60);
    // Column 20 is transparent on the canvas, column 21 transparent in the clearing image.
    for (int y = 0; y < 60; ++y) c.pixels[(size_t(y) * 60 + 20) * 4 + 3] = 0, c.clear[(size_t(y) * 60 + 21) * 4 + 3] = 0;
    const engine::Color32 paint{200, 100, 50, 255};

    StampDisc(DiscStamp::Pencil, c.Buffers(), Disc(5), 20, 30, paint);
    EXPECT_EQ(c.At(c.layer, 20, 30)[0], 7) << "the pencil leaves transparent canvas pixels alone";
    EXPECT_EQ(c.At(c.pixels, 21, 30)[0], 200);
    EXPECT_EQ(c.At(c.layer, 21, 30)[3], 255) << "all four bytes of the paint colour";

    // The roller is centred on row 40 and covers rows 35 to 44, clear of the pencil's rows 25 to
    // 34, so the layer here still holds its start value.
    StampDisc(DiscStamp::Pattern, c.Buffers(), Disc(5), 21, 40, paint);
    EXPECT_EQ(c.At(c.layer, 21, 40)[0], 7) << "the roller leaves pixels transparent in the clearing image alone";
    // Pixel (22, 40) has index 40 * 60 + 22 = 2422, so the pattern's red is 2422 modulo 256 = 118,
    // distinct from the canvas's 255.
    EXPECT_EQ(c.At(c.pixels, 22, 40)[0], c.At(c.pattern, 22, 40)[0]);
    EXPECT_EQ(c.At(c.layer, 22, 40)[3], 200) << "the tiled pattern's own bytes";

    StampDisc(DiscStamp::Eraser, c.Buffers(), Disc(5), 20, 30, paint);
    // Column 20 stopped the pencil and column 21 stopped the roller; the eraser heeds neither
    // transparency.
    for (int x : {20, 21}) {
        EXPECT_EQ(c.At(c.pixels, x, 30)[0], 10) << "the eraser restores the clearing image, outline included";
        EXPECT_EQ(c.At(c.layer, x, 30)[0], 225) << "and the initial paint layer";
        EXPECT_EQ(c.At(c.layer, x, 30)[3], 1);
    }
}

TEST(BrushStampsTest, StampsAtTheVeryEdgeStayInside) {
    // u or v exactly 1 gives x = width or y = height: the cells outside are skipped.
    Canvas c(50, 40);
    // Around (50, 40) the offsets run from -20 to 19, so columns 30 to 69 are visited and those
    // from 50 on must be skipped. Without that test on x, a write would land in the next row.
    StampDisc(DiscStamp::Eraser, c.Buffers(), Disc(20), 50, 40, {});
    StampDisc(DiscStamp::Pencil, c.Buffers(), Disc(20), 0, 0, {1, 1, 1, 255});
    auto painted = c.Painted();
    EXPECT_TRUE(painted.count({49, 39}));
    EXPECT_TRUE(painted.count({0, 0}));
    for (auto [x, y] : painted) EXPECT_TRUE(x >= 0 && x < 50 && y >= 0 && y < 40);
}

TEST(BrushStampsTest, LineWalkIsAFourConnectedStaircase) {
    std::vector<std::pair<int, int>> walked;
    WalkLine(0, 0, 3, 3, true, 3, 5, [&](int x, int y) { walked.push_back({x, y}); });
    // Each step changes one coordinate by one, so the way from (0, 0) to (3, 3) takes 3 + 3 steps
    // and visits 7 points, both ends included.
    EXPECT_EQ(walked, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}));

    // The expected positions follow a counter that grows by the increment at each point, stamps
    // once it exceeds the limit and starts again from zero. With 3 and 5 it reads 3, then 6, so
    // every second point is stamped; with 1 and 5 the sixth is the first to pass.
    const struct Row {
        const char* what;
        bool everyPoint;
        int increment, limit;
        std::vector<int> stamped;  // positions 1.. along an 11-point line
    } rows[] = {
        {"high quality: every point", true, 3, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"pencil and roller, low quality: every 2nd", false, 3, 5, {2, 4, 6, 8, 10}},
        {"custom brush: every 2nd", false, 4, 6, {2, 4, 6, 8, 10}},
        {"eraser: every 6th", false, 1, 5, {6}},
        {"eraser after the brush (limit 6): every 7th", false, 1, 6, {7}},
    };
    for (const Row& r : rows) {
        std::vector<int> stamped;
        WalkLine(10, 5, 20, 5, r.everyPoint, r.increment, r.limit, [&](int x, int) { stamped.push_back(x - 10 + 1); });
        EXPECT_EQ(stamped, r.stamped) << r.what;
    }
}

TEST(BrushStampsTest, CustomBrushCornerIsKeptInsideTheCanvas) {
    std::vector<uint8_t> brush(40 * 40 * 4, 255);
    Canvas c(500, 400);
    // After the size come half the brush, 20, and the largest corner that still fits: 460 and 360.
    CustomBrushImage image{brush, 40, 40, 20, 500 - 40, 400 - 40};
    // The corner would be 5 - 20 = -15 on both axes and is moved inside, so the brush keeps its
    // full 1600 pixels instead of being cut off.
    StampCustomBrush(c.Buffers(), image, {}, 5, 5);
    auto painted = c.Painted();
    EXPECT_EQ(painted.size(), 1600u);
    EXPECT_EQ(*painted.begin(), (std::pair<int, int>{0, 1})) << "column 0, row 1: the lowest row is never row 0";
    EXPECT_EQ(*painted.rbegin(), (std::pair<int, int>{39, 40}));

    // At the far corner the stamp is moved back inside.
    Canvas d(500, 400);
    StampCustomBrush(d.Buffers(), image, {}, 500, 400);
    EXPECT_EQ(d.Painted().size(), 1600u);
    EXPECT_EQ(*d.Painted().rbegin(), (std::pair<int, int>{499, 399}));
}

TEST(BrushStampsTest, CustomBrushLargerThanTheCanvasIsClipped) {
    std::vector<uint8_t> brush(60 * 60 * 4, 255);
    Canvas c(50, 40);
    // The largest corners are negative here, -10 and -20, so moving the corner cannot make the
    // brush fit and single pixels have to be clipped.
    CustomBrushImage image{brush, 60, 60, 30, 50 - 60, 40 - 60};
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {25, 20}, {50, 40}}) StampCustomBrush(c.Buffers(), image, {}, x, y);
    auto painted = c.Painted();
    ASSERT_FALSE(painted.empty());
    for (auto [x, y] : painted) EXPECT_TRUE(x >= 0 && x < 50 && y >= 0 && y < 40) << x << "," << y;
}

TEST(BrushStampsTest, CustomBrushBlends) {
    // One brush pixel over canvas (100, 100, 100, 200) and paint layer (r, 50, 50, alpha).
    const struct Row {
        const char* what;
        bool overrideColor, useAlpha;
        uint8_t layerAlpha;
        uint8_t pixelsR, layerR;
    } rows[] = {
        {"own colours", false, true, 255, 30, 30},
        {"override, opaque layer: lerp from the layer", true, true, 255, 115, 70},
        {"override, faint layer: lerp from white", true, true, 50, 115, 254},
        {"override without the alpha variant", true, false, 50, 115, 70},
    };
    for (const Row& r : rows) {
        std::vector<uint8_t> brush{30, 40, 50, 255};
        Canvas c(4, 4);
        uint8_t* px = c.pixels.data() + (1 * 4 + 1) * 4;
        uint8_t* ly = c.layer.data() + (1 * 4 + 1) * 4;
        px[0] = px[1] = px[2] = 100, px[3] = 200;
        ly[0] = 50, ly[1] = ly[2] = 50, ly[3] = r.layerAlpha;
        // Half size 0 puts the single brush pixel exactly on the stamped point (1, 1), the pixel
        // that px and ly refer to.
        CustomBrushImage image{brush, 1, 1, 0, 3, 3};
        CustomBrushBlend blend{r.overrideColor, r.useAlpha, 0.1f, {250, 0, 0, 100}};
        StampCustomBrush(c.Buffers(), image, blend, 1, 1);
        EXPECT_EQ(px[0], r.pixelsR) << r.what;
        EXPECT_EQ(ly[0], r.layerR) << r.what;
        EXPECT_EQ(px[3], 190) << "alpha: (int)(200 + 0.1 * (100 - 200))";
        EXPECT_EQ(ly[3], 255);
    }
    // Transparent brush pixels and transparent canvas pixels are skipped.
    std::vector<uint8_t> clearBrush{30, 40, 50, 0};
    Canvas c(4, 4);
    // A brush pixel with alpha 0 writes nothing, not even its colour, so the layer keeps its start
    // value.
    StampCustomBrush(c.Buffers(), {clearBrush, 1, 1, 0, 3, 3}, {}, 1, 1);
    EXPECT_TRUE(c.Painted().empty());
}

TEST(BrushStampsTest, RainbowHue) {
    EXPECT_EQ(HueColor(0), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(HueColor(60), (engine::Color32{255, 255, 0, 255}));
    EXPECT_EQ(HueColor(120), (engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(HueColor(240), (engine::Color32{0, 0, 255, 255}));
    // Within a sixth of the circle one channel moves linearly: 3 / 60 * 255 = 12.75. Hue 357 lies
    // equally far on the other side of red, so blue gets the same 13.
    EXPECT_EQ(HueColor(3), (engine::Color32{255, 13, 0, 255})) << "12.75 rounds to 13";
    EXPECT_EQ(HueColor(357), (engine::Color32{255, 0, 13, 255}));
}
