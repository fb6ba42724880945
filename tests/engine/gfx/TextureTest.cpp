// Texture's CPU side: raw data with its size check, pixel access in both formats and with
// wrapping, rectangle copies with clipping and conversion, Apply's version, the PNG
// bridge, clones and moves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/gfx/Texture.h"

using namespace engine;

namespace {

// A pixel that names its own position, so any misplaced copy shows up.
Color32 Marker(int x, int y, uint8_t tag = 1) { return {uint8_t(x), uint8_t(y), tag, uint8_t(200 + tag)}; }

// The tag tells textures apart: a copy test gives source and destination different tags, so each
// pixel shows which one it came from. Coordinates are stored as bytes, so markers are unique only
// up to 256 pixels a side. With RGB24 the marker's alpha is dropped.
Texture MarkedTexture(int w, int h, TextureFormat format = TextureFormat::RGBA32, uint8_t tag = 1) {
    Texture t(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel32(x, y, Marker(x, y, tag));
    return t;
}

}  // namespace

TEST(TextureTest, NewTexturesAreZeroedWithTheRightLayout) {
    Texture t(3, 2, TextureFormat::RGB24);
    EXPECT_EQ(t.Width(), 3);
    EXPECT_EQ(t.Height(), 2);
    // Three bytes per pixel and no padding at the end of a row: 18 bytes.
    ASSERT_EQ(t.GetRawTextureData().size(), 3u * 2 * 3);
    for (uint8_t b : t.GetRawTextureData()) EXPECT_EQ(b, 0);

    // Pixel (x, y) lives at byte (y * width + x) * bpp, row 0 first.
    Texture rgba(3, 2);
    rgba.SetPixel32(2, 1, {10, 20, 30, 40});
    const std::span<const uint8_t> raw = rgba.GetRawTextureData();
    // Pixel (2, 1) is the last of six, so it starts at byte 20 and its alpha is byte 23. Width and
    // height differ, so an index built on the wrong one would miss it.
    EXPECT_EQ(raw[(1 * 3 + 2) * 4 + 0], 10);
    EXPECT_EQ(raw[(1 * 3 + 2) * 4 + 3], 40);
}

TEST(TextureTest, BadSizesAreRefusedAndLeaveTheTextureAlone) {
    Texture t(4, 4);
    LogCapture log;
    EXPECT_FALSE(t.Reinitialize(-1, 4, TextureFormat::RGBA32));
    // One past the limit, with the other side valid, so the side limit alone must cause the
    // refusal.
    EXPECT_FALSE(t.Reinitialize(4, Texture::kMaxSide + 1, TextureFormat::RGB24));
    // Each refusal logs exactly one line.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(t.Width(), 4);
    EXPECT_EQ(t.Format(), TextureFormat::RGBA32);
    // A valid call replaces size and format together, and the storage follows: 30 bytes.
    EXPECT_TRUE(t.Reinitialize(2, 5, TextureFormat::RGB24));
    EXPECT_EQ(t.GetRawTextureData().size(), 2u * 5 * 3);
}

TEST(TextureTest, LoadRawTextureDataChecksTheExactSize) {
    Texture t(2, 2);
    std::vector<uint8_t> bytes(16);
    // The largest value is 15 * 7 = 105, so nothing wraps. Pixel (1, 1) starts at byte 12 and
    // therefore reads 84, 91, 98, 105.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    ASSERT_TRUE(t.LoadRawTextureData(bytes));
    EXPECT_EQ(t.GetPixel32(1, 1), Color32(84, 91, 98, 105));

    LogCapture log;
    // One byte short, one byte over, nothing at all, and 12 bytes, which would be the right amount
    // for a 2 x 2 RGB24 texture.
    for (size_t size : {size_t{15}, size_t{17}, size_t{0}, size_t{12}}) {
        std::vector<uint8_t> wrong(size, 0xAB);
        EXPECT_FALSE(t.LoadRawTextureData(wrong)) << size;
    }
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("LoadRawTextureData"));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), t.GetRawTextureData().begin()));  // unchanged
}

TEST(TextureTest, ApplyMovesTheVersionOnAndEditsAloneDoNot) {
    Texture t(2, 2);
    // The count is compared with its starting value, so the test does not depend on where a new
    // texture begins.
    const uint64_t start = t.UpdateCount();
    t.SetPixel32(0, 0, {1, 2, 3, 4});
    std::vector<uint8_t> bytes(16, 9);
    t.LoadRawTextureData(bytes);
    EXPECT_EQ(t.UpdateCount(), start);
    t.Apply();
    // The second Apply has no edit before it and still counts.
    t.Apply();
    EXPECT_EQ(t.UpdateCount(), start + 2);
}

TEST(TextureTest, WholeTextureAccessInBothFormats) {
    const std::vector<Color32> colors = {{1, 2, 3, 4}, {250, 251, 252, 0}, {0, 128, 255, 77}, {9, 8, 7, 6}};
    Texture rgba(2, 2), rgb(2, 2, TextureFormat::RGB24);
    ASSERT_TRUE(rgba.SetPixels32(colors));
    ASSERT_TRUE(rgb.SetPixels32(colors));
    EXPECT_EQ(rgba.GetPixels32(), colors);
    const std::vector<Color32> fromRgb = rgb.GetPixels32();
    for (size_t i = 0; i < colors.size(); ++i)
        EXPECT_EQ(fromRgb[i], Color32(colors[i].r, colors[i].g, colors[i].b, 255));  // RGB24 keeps no alpha

    // Floats: bytes map to b / 255 and back; a half rounds to even.
    const std::vector<Color> floats = rgba.GetPixels();
    // The second colour has alpha 0 and its red still reads 250, so colour is not multiplied by
    // alpha.
    EXPECT_FLOAT_EQ(floats[1].r, 250 / 255.0f);
    EXPECT_FLOAT_EQ(floats[2].a, 77 / 255.0f);
    // 0.5 * 255 is 127.5, which goes to the even 128. Values outside 0 to 1 are clamped first, so
    // 1.5 gives 255 and -2 gives 0.
    std::vector<Color> halves(4, Color(0.5f, 1.5f, -2.0f, 0.5f));
    ASSERT_TRUE(rgba.SetPixels(halves));
    EXPECT_EQ(rgba.GetPixel32(1, 0), Color32(128, 255, 0, 128));

    LogCapture log;
    // A 2 x 2 texture takes exactly four colours. Three and five are both refused with one log
    // line each, and the earlier pixels stay.
    EXPECT_FALSE(rgba.SetPixels32(std::vector<Color32>(3)));
    EXPECT_FALSE(rgb.SetPixels(std::vector<Color>(5)));
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(rgba.GetPixel32(1, 0), Color32(128, 255, 0, 128));
}

TEST(TextureTest, SinglePixelsOutsideTheTextureWrap) {
    Texture t = MarkedTexture(3, 2);
    // The two axes wrap independently. With width 3 repeating, x -1 becomes 2 and x 4 becomes 1;
    // with height 2 clamped, y 5 becomes 1 and y -3 becomes 0.
    t.wrapModeU = TextureWrapMode::Repeat;
    t.wrapModeV = TextureWrapMode::Clamp;
    EXPECT_EQ(t.GetPixel32(-1, 0), Marker(2, 0));
    EXPECT_EQ(t.GetPixel32(4, 5), Marker(1, 1));
    EXPECT_EQ(t.GetPixel32(1, -3), Marker(1, 0));
    t.SetWrapMode(TextureWrapMode::Mirror);
    // Mirroring repeats the edge pixel: -1 reflects to 0, and y 2, one past the top row, reflects
    // to 1.
    EXPECT_EQ(t.GetPixel32(-1, 2), Marker(0, 1));
    EXPECT_EQ(t.GetPixel32(4, -3), Marker(1, 1));  // 4 -> 1 (period 6), -3 -> 1 (period 4)

    t.SetWrapMode(TextureWrapMode::Clamp);
    t.SetPixel(7, -7, Color(0.5f, 0, 1, 1));  // lands on the clamped corner (2, 0)
    EXPECT_EQ(t.GetPixel32(2, 0), Color32(128, 0, 255, 255));
    // The float read returns the stored byte over 255, so 0.5 comes back as 128 / 255 and not
    // exactly 0.5.
    EXPECT_FLOAT_EQ(t.GetPixel(2, 0).r, 128 / 255.0f);
}

TEST(TextureTest, WrapTexelIndexFollowsEachMode) {
    struct Row { TextureWrapMode mode; int size; int in; int out; };
    // Repeat needs a floored remainder: -5 in size 4 is 3, where C++'s % gives -1. Mirror has a
    // period of twice the size, so 13 becomes 5 and then 7 - 5 = 2. MirrorOnce reflects only the
    // first stretch below zero, -3 to 2, and clamps beyond it: -9 and 6 both give 3, while Mirror
    // would turn 6 into 1. Size 1 must give 0 for an index far outside.
    const Row rows[] = {
        {TextureWrapMode::Repeat, 4, -1, 3},    {TextureWrapMode::Repeat, 4, -5, 3},
        {TextureWrapMode::Repeat, 4, 9, 1},     {TextureWrapMode::Clamp, 4, -9, 0},
        {TextureWrapMode::Clamp, 4, 4, 3},      {TextureWrapMode::Mirror, 4, -1, 0},
        {TextureWrapMode::Mirror, 4, -4, 3},    {TextureWrapMode::Mirror, 4, -5, 3},
        {TextureWrapMode::Mirror, 4, 4, 3},     {TextureWrapMode::Mirror, 4, 8, 0},
        {TextureWrapMode::Mirror, 4, 13, 2},    {TextureWrapMode::MirrorOnce, 4, -1, 0},
        {TextureWrapMode::MirrorOnce, 4, -3, 2}, {TextureWrapMode::MirrorOnce, 4, -9, 3},
        {TextureWrapMode::MirrorOnce, 4, 6, 3}, {TextureWrapMode::Mirror, 1, -7, 0},
        {TextureWrapMode::Repeat, 3, 2, 2},
    };
    for (const Row& r : rows)
        EXPECT_EQ(WrapTexelIndex(r.in, r.size, r.mode), r.out) << int(r.mode) << " size " << r.size << " in " << r.in;
}

TEST(TextureTest, CopyRectClipsToBothTextures) {
    const Texture src = MarkedTexture(4, 4, TextureFormat::RGBA32, 1);
    // The offset is srcX - dstX and srcY - dstY, and clipping does not change it. The expected
    // area is half-open, so equal bounds mean that nothing is copied.
    struct Row {
        const char* what;
        int srcX, srcY, w, h, dstX, dstY;
        int x0, y0, x1, y1;  // destination pixels expected to change: [x0, x1) x [y0, y1)
        int offX, offY;      // source pixel = destination pixel + offset
    };
    // Take the negative destination: a 3 x 3 block placed at (-1, -2) covers x -1 to 1 and y -2 to
    // 0. Only x 0 to 1 in row 0 survives, and pixel (0, 0) there comes from source (1, 2). In the
    // overflow row the source rectangle ends exactly at column 0, so no source pixel lies within
    // it.
    const Row rows[] = {
        {"inside", 1, 1, 2, 2, 0, 0, 0, 0, 2, 2, 1, 1},
        {"past the destination's right and top", 0, 0, 4, 4, 3, 1, 3, 1, 5, 3, -3, -1},
        {"negative destination", 0, 0, 3, 3, -1, -2, 0, 0, 2, 1, 1, 2},
        {"negative source", -2, -1, 4, 3, 0, 0, 2, 1, 4, 3, -2, -1},
        {"past the source's edge", 3, 2, 4, 4, 1, 0, 1, 0, 2, 2, 2, 2},
        {"entirely outside the destination", 0, 0, 2, 2, 5, 0, 0, 0, 0, 0, 0, 0},
        {"entirely outside the source", 4, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {"empty rectangle", 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0},
        {"far offsets do not overflow", -2147483647, 0, 2147483647, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        // A fresh destination for each row keeps one case's copy from hiding a mistake in the
        // next.
        Texture dst = MarkedTexture(5, 3, TextureFormat::RGBA32, 9);
        // CopyRect returns true only if at least one pixel was copied, so a rectangle clipped to
        // nothing reports false.
        const bool any = r.x1 > r.x0 && r.y1 > r.y0;
        EXPECT_EQ(dst.CopyRect(src, r.srcX, r.srcY, r.w, r.h, r.dstX, r.dstY), any) << r.what;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool changed = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                const Color32 want = changed ? Marker(x + r.offX, y + r.offY, 1) : Marker(x, y, 9);
                // Pixels outside the expected area are compared too, which catches a copy that
                // writes too much.
                EXPECT_EQ(dst.GetPixel32(x, y), want) << r.what << " at " << x << "," << y;
            }
    }
}

TEST(TextureTest, CopyRectConvertsFormatsAndHandlesOverlap) {
    const Texture rgb = MarkedTexture(3, 3, TextureFormat::RGB24, 5);
    Texture rgba(3, 3);
    ASSERT_TRUE(rgba.CopyRect(rgb, 0, 0, 3, 3, 0, 0));
    EXPECT_EQ(rgba.GetPixel32(2, 1), Color32(2, 1, 5, 255));  // no alpha in the source: opaque

    Texture back(3, 3, TextureFormat::RGB24);
    const Texture marked = MarkedTexture(3, 3, TextureFormat::RGBA32, 6);
    ASSERT_TRUE(back.CopyRect(marked, 1, 1, 2, 2, 0, 0));
    // Source pixel (1, 1) lands at (0, 0), so byte 0 is its x and byte 2 its tag. Byte 3 already
    // belongs to the next pixel, source (2, 1), whose x is 2.
    EXPECT_EQ(back.GetRawTextureData()[0], 1);
    EXPECT_EQ(back.GetRawTextureData()[2], 6);
    EXPECT_EQ(back.GetRawTextureData()[3], 2);  // 3 bytes per pixel: no alpha was written

    // Shifting a texture onto itself must read the original pixels, not ones just written.
    Texture self = MarkedTexture(4, 4);
    const Texture before = self.Clone();
    // The target lies one row up and one column right of the source. A plain copy from row 0
    // onwards would overwrite row 1 before reading it for row 2.
    ASSERT_TRUE(self.CopyRect(self, 0, 0, 3, 3, 1, 1));
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x) EXPECT_EQ(self.GetPixel32(x, y), before.GetPixel32(x - 1, y - 1));
    // Column 0 lies outside the target rectangle and must keep its pixels.
    EXPECT_EQ(self.GetPixel32(0, 3), before.GetPixel32(0, 3));
}

TEST(TextureTest, PngRoundTripThroughLoadImageKeepsRowsBottomUp) {
    Texture source = MarkedTexture(5, 3);
    source.SetPixel32(0, 0, {255, 0, 0, 255});  // bottom left
    const std::vector<uint8_t> png = source.EncodeToPNG();
    ASSERT_FALSE(png.empty());

    // Starts with another size and format, so the load has to replace both.
    Texture loaded(10, 10, TextureFormat::RGB24);
    const uint64_t version = loaded.UpdateCount();
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.Width(), 5);
    EXPECT_EQ(loaded.Height(), 3);
    EXPECT_EQ(loaded.Format(), TextureFormat::RGBA32);
    // LoadImage moves the version on by itself, unlike LoadRawTextureData, which leaves that to
    // Apply.
    EXPECT_GT(loaded.UpdateCount(), version);
    EXPECT_EQ(loaded.GetPixels32(), source.GetPixels32());

    // An RGB texture writes an RGB file; it reads back opaque.
    const Texture rgb = MarkedTexture(4, 2, TextureFormat::RGB24);
    ASSERT_TRUE(loaded.LoadImage(rgb.EncodeToPNG()));
    EXPECT_EQ(loaded.GetPixels32(), rgb.GetPixels32());

    LogCapture log;
    const std::vector<uint8_t> junk = {1, 2, 3};
    // A failed decode logs one line and keeps the 4 x 2 image from the load before.
    EXPECT_FALSE(loaded.LoadImage(junk));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(loaded.Width(), 4);
    EXPECT_EQ(loaded.GetPixels32(), rgb.GetPixels32());
}

TEST(TextureTest, ClonesAreIndependentAndMovesEmptyTheSource) {
    Texture a = MarkedTexture(2, 2);
    a.name = "brush";
    a.filterMode = FilterMode::Point;
    a.wrapModeV = TextureWrapMode::Mirror;
    a.anisoLevel = 4;
    Texture b = a.Clone();
    // Writing to the clone must not reach the original, so the pixel data is copied and not
    // shared.
    b.SetPixel32(0, 0, {7, 7, 7, 7});
    EXPECT_EQ(a.GetPixel32(0, 0), Marker(0, 0));
    EXPECT_EQ(b.name, "brush");
    EXPECT_EQ(b.filterMode, FilterMode::Point);
    EXPECT_EQ(b.wrapModeV, TextureWrapMode::Mirror);
    EXPECT_EQ(b.anisoLevel, 4);

    Texture c = std::move(a);
    EXPECT_EQ(c.Width(), 2);
    EXPECT_EQ(c.GetPixel32(1, 1), Marker(1, 1));
    // The moved-from texture reports zero size along with its empty data, so its dimensions never
    // promise pixels that are gone.
    EXPECT_EQ(a.Width(), 0);  // NOLINT(bugprone-use-after-move): Texture documents its moved-from state
    EXPECT_TRUE(a.GetRawTextureData().empty());
}
