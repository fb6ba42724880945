// The bucket tools on the canvas: the paintable-area test at the tap, the reveal of 25
// passes that ends with the upload and exactly one save, taps during a reveal, the region
// fills reaching the screen and the saved drawing, and taps on the canvas's far edge.
#include <gtest/gtest.h>

#include "PaintingWorld.h"
#include "game/painting/FillBucket.h"
#include "game/painting/NrbfSaveData.h"

using namespace paintingtest;
using Quillby::Sketchory::DrawMode;

namespace {
// Copies the texture's bytes, so a value kept from before a tap can be compared with the texture
// after it.
std::vector<uint8_t> Raw(const TexturePtr& t) { return {t->GetRawTextureData().begin(), t->GetRawTextureData().end()}; }

// Readies the bucket for the next tap. drawMode and paintColor are assigned after SetDrawMode, so
// these values stand whatever that call leaves in them.
void Bucket(DaublyManager& p, engine::Color32 colour) {
    p.SetDrawMode(2, false);
    p.drawMode = DrawMode::FloodFill;
    p.paintColor = colour;
}
}  // namespace

TEST(FillRevealTest, TapMustLandOnThePaintableArea) {
    // Left half alpha 99 (outside the paintable area), right half alpha 100.
    auto image = engine::Texture::Create(40, 20);
    image->name = "body";
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) image->SetPixel32(x, y, {200, 200, 200, uint8_t(x < 20 ? 99 : 100)});
    image->Apply();
    PaintingWorld w("fill-area", {.images = {image}});
    ASSERT_TRUE(w.Settle());
    Bucket(*w.paint, {255, 0, 0, 255});
    const auto before = w.paint->pixels;
    w.Tap(5, 10);
    EXPECT_EQ(w.paint->pixels, before);
    EXPECT_FALSE(w.paint->fillAnimate) << "no animation for a refused tap";
    w.Tap(30, 10);
    EXPECT_TRUE(w.paint->fillAnimate);
    // The tap was at (30, 10), so a changed pixel at (21, 3) shows that the fill is not limited to
    // the tap's surroundings. Columns 21 and 19 lie on either side of the alpha step at x = 20.
    EXPECT_EQ(w.PixelAt(w.paint->pixels, 21, 3), (engine::Color32{255, 0, 0, 255})) << "the whole paintable area";
    EXPECT_EQ(w.PixelAt(w.paint->pixels, 19, 3), w.PixelAt(before, 19, 3)) << "outside it nothing changes";
}

TEST(FillRevealTest, RevealTakes25PassesThenUploadsAndSavesOnce) {
    engine::LogCapture log;
    PaintingWorld w("fill-reveal", {.configure = [](DaublyManager& p) { p.radialFillTexture = AlphaRampPicture(); }});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    Bucket(p, {0, 128, 0, 255});
    const auto shown = Raw(p.drawingTexture);
    w.Down(150, 75);
    const glm::vec2 uv = w.paint->hit->textureCoord;
    EXPECT_TRUE(p.fillAnimate);
    // One pass adds 0.04, so 25 of them reach 1. Summed in floats they end at 1.0000001, the value
    // expected further down for _FillValue.
    EXPECT_NEAR(p.fillValue, 0.04f, 1e-7) << "the first pass runs in the frame of the tap";
    EXPECT_EQ(p.radialMat->MainTexture(), p.tex);
    EXPECT_EQ(Raw(p.tex), p.toSavePixels) << "the overlay shows the new paint layer";
    EXPECT_EQ(p.radialMat->GetVector("_Mouse"), glm::vec4(uv, 0, 1));
    // The fill is already complete in the pixel arrays at this point; only the upload to
    // drawingTexture waits for the reveal to end.
    EXPECT_EQ(Raw(p.drawingTexture), shown) << "the canvas keeps the old pixels during the reveal";
    w.Up(150, 75);

    // The bucket's own pixels, as the kernel gives them on the clearing image.
    std::vector<uint8_t> pixels = p.clearPixels, layer = p.toSaveClearPixels;
    // Both working layers start as copies of the clearing images, and the tapped pixel is worked
    // out from the hit's uv. Pixels outside the paintable area keep these starting bytes, so the
    // comparison below covers them as well as the filled ones.
    Quillby::Sketchory::BucketLayers layers{Quillby::Sketchory::PixelBuffer::Of(pixels, 200, 150),
                                            Quillby::Sketchory::PixelBuffer::Of(layer, 200, 150),
                                            Quillby::Sketchory::ConstPixelBuffer::Of(p.clearPixels, 200, 150)};
    Quillby::Sketchory::PaintBucketPassSampled(layers, {0, 128, 0, 255}, *p.radialFillTexture, int(uv.x * 200), int(uv.y * 150));
    EXPECT_EQ(p.pixels, pixels);
    EXPECT_EQ(p.toSavePixels, layer);

    // Without the cap of 100 a reveal that does not end would hang the test; with it the checks
    // after the loop fail instead.
    int frames = 0;
    while (p.fillAnimate && frames < 100) w.Frame(), ++frames;
    EXPECT_GE(frames, 25) << "at least 25 waits of 0.02 s";
    EXPECT_FLOAT_EQ(p.radialMat->GetFloat("_FillValue"), 1.0000001f) << "the 25th pass";
    EXPECT_EQ(p.fillValue, 0.0f);
    EXPECT_EQ(p.radialMat->MainTexture(), p.tex) << "finishing: one more pass clears it";
    EXPECT_EQ(log.Count("SAve Path"), 0u);
    w.Frames(3);
    EXPECT_EQ(p.radialMat->MainTexture(), nullptr);
    EXPECT_EQ(Raw(p.drawingTexture), p.pixels) << "uploaded at the end";
    Quillby::Sketchory::PathUtil::WaitForPendingWrites();
    // A single wait would miss a second save that starts late. The extra 30 frames give it time to
    // start, and the wait after them time to finish, before the saves are counted.
    w.Frames(30);
    Quillby::Sketchory::PathUtil::WaitForPendingWrites();
    EXPECT_EQ(log.Count("SAve Path"), 1u) << "exactly one save per completed animation";
    EXPECT_EQ(log.Count("Black Area "), 1u);
    EXPECT_FLOAT_EQ(p.radialMat->GetFloat("_FillValue"), 1.0000001f) << "kept until the next fill";
}

TEST(FillRevealTest, TapsDuringARevealAreIgnoredByBothBuckets) {
    for (DrawMode second : {DrawMode::FloodFill, DrawMode::FloodFillPattern}) {
        PaintingWorld w("fill-busy", {.configure = [](DaublyManager& p) {
                            p.RainbowPattern = AlphaRampPicture();
                            p.useCustomPatterns = true;
                        }});
        ASSERT_TRUE(w.Settle());
        DaublyManager& p = *w.paint;
        Bucket(p, {0, 0, 255, 255});
        w.Tap(100, 75);
        const auto afterFirst = p.pixels;
        w.Frames(4);
        // The ignored tap proves something only while the first reveal still runs, so the test
        // stops here if four frames were enough to end it.
        ASSERT_GT(p.fillValue, 0.0f);
        p.SetDrawMode(second == DrawMode::FloodFill ? 2 : 6, false);
        p.drawMode = second;
        p.paintColor = {255, 0, 0, 255};
        w.Tap(120, 75);
        EXPECT_EQ(p.pixels, afterFirst) << "the first fill completes unchanged";
        // Lets the first reveal run out: 60 frames cover its 25 passes, so the next tap meets an
        // idle bucket.
        w.Frames(60);
        w.Tap(125, 80);  // elsewhere: a tap where the last touch ended is a finger that did not move
        EXPECT_NE(p.pixels, afterFirst) << "the same tap once the reveal is over fills";
    }
}

TEST(FillRevealTest, RegionFillReachesTheScreenAndTheSavedDrawing) {
    PaintingWorld w("fill-region", {.configure = [](DaublyManager& p) { p.useThreshold = true; p.paintThreshold = 8; }});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    Bucket(p, {255, 0, 0, 255});
    const auto before = p.toSavePixels;
    w.Down(100, 75);
    EXPECT_EQ(Raw(p.drawingTexture), p.pixels) << "uploaded in the frame of the tap";
    EXPECT_FALSE(p.textureNeedsUpdate);
    int painted = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            // The search flags a joined pixel in the first byte of its four, so the index is (y *
            // 200 + x) * 4: pixel (1, 2) is at byte 1604.
            const bool joined = p.lockMaskPixels[(size_t(y) * 200 + size_t(x)) * 4] == 1;
            const engine::Color32 layer = w.PixelAt(p.toSavePixels, x, y), old = w.PixelAt(before, x, y);
            if (joined) {
                ++painted;
                EXPECT_EQ(layer, (engine::Color32{255, 0, 0, old.a})) << "r, g, b of the paint, the layer's alpha kept";
                EXPECT_EQ(w.PixelAt(p.pixels, x, y).r, 255);
            } else {
                ASSERT_EQ(layer, old) << x << "," << y;
            }
        }
    EXPECT_EQ(painted, p.totalWhitePixels) << "the white interior, bounded by the outline";
    w.Up(100, 75);
    // The record is written in the background, so the test has to wait before it reads the file
    // back.
    Quillby::Sketchory::PathUtil::WaitForPendingWrites();
    auto record = Quillby::Sketchory::ReadSaveDataFile(w.DrawingFolder() / "body.dat");
    ASSERT_TRUE(record) << "saved like a stroke";
    EXPECT_EQ(*record->data.savedPixelsOnlyDrawn, p.toSavePixels);

    // A seed that already has the paint colour does nothing and saves nothing more.
    std::filesystem::remove(w.DrawingFolder() / "body.dat");
    w.Tap(100, 75);
    Quillby::Sketchory::PathUtil::WaitForPendingWrites();
    // The record was deleted before this tap, so a further save would have brought the file back.
    EXPECT_FALSE(std::filesystem::exists(w.DrawingFolder() / "body.dat"));
}

TEST(FillRevealTest, TapsOnTheFarEdgeActOnTheEdgePixel) {
    // A fully opaque image: the edge pixel is paintable. u = v = 1 gives x = texWidth, y = texHeight.
    auto image = engine::Texture::Create(30, 20);
    image->name = "body";
    std::vector<engine::Color32> white(600, kWhite);
    image->SetPixels32(white);
    image->Apply();
    PaintingWorld w("fill-edge", {.images = {image}, .configure = [](DaublyManager& p) { p.useLockArea = true; }});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    Bucket(p, {9, 9, 9, 255});
    p.CreateAreaLockMask(30, 20);
    // Column 1.0 * 30 is 30, one past the last column 29, and row 20 is one past 19. The fill
    // lands on (29, 19), while initialX keeps the unclamped 30.
    p.CallFloodFill(30, 20, 1.0f, 1.0f);
    EXPECT_TRUE(p.fillAnimate);
    EXPECT_EQ(w.PixelAt(p.pixels, 29, 19), (engine::Color32{9, 9, 9, 255}));
    EXPECT_EQ(p.initialX, 30);
    p.MergeTextures(image, 30, 20);  // a sticker centred outside: clipped
    p.DrawCustomBrush(30, 20);       // no brush yet: nothing
}
