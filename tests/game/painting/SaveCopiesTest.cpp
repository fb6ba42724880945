// Saves that copy only the tiles written since the previous save: the copies lent to the
// background writer and handed back, and every tool of the canvas followed by a save whose
// record must hold exactly the canvas's two buffers.
#include <gtest/gtest.h>

#include <functional>

#include "PaintingWorld.h"
#include "game/painting/DirtyTiles.h"
#include "game/painting/DrawingMirror.h"
#include "game/painting/NrbfSaveData.h"

using namespace paintingtest;
using Quillby::Sketchory::DirtyTiles;
using Quillby::Sketchory::DrawingMirror;
using Quillby::Sketchory::DrawingSave;
using Quillby::Sketchory::DrawMode;
using Quillby::Sketchory::PathUtil;

namespace {
constexpr const char* kUnmarked = "canvas written without a dirty mark";

std::vector<uint8_t> Pattern(size_t bytes, unsigned seed) {
    std::vector<uint8_t> v(bytes);
    for (size_t i = 0; i < bytes; ++i) v[i] = uint8_t((i * 2654435761u + seed) >> 7);
    return v;
}

// Writes one pixel of both buffers, marking it unless told not to.
void Paint(std::vector<uint8_t>& pixels, std::vector<uint8_t>& drawn, DirtyTiles& dirty, int width, int x, int y,
           uint8_t value, bool mark = true) {
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    pixels[at] = value, drawn[at + 1] = value;
    if (mark) dirty.MarkDirty(x, y, x + 1, y + 1);
}
}  // namespace

TEST(SaveCopiesTest, ACopyLentToTheWriterIsNeverWrittenAndComesBackForReuse) {
    const int w = 130, h = 70;  // 3 x 2 tiles, the last ones partial
    const size_t bytes = size_t(w) * h * 4;
    std::vector<uint8_t> pixels = Pattern(bytes, 1), drawn = Pattern(bytes, 2);
    DirtyTiles dirty;
    dirty.Resize(w, h);
    auto mirror = std::make_shared<DrawingMirror>();

    DrawingSave a;
    mirror->Fill(a, pixels, drawn, w, dirty);
    EXPECT_EQ(*a.data.savedPixels, pixels);
    EXPECT_EQ(*a.data.savedPixelsOnlyDrawn, drawn);
    const std::vector<uint8_t> lentPixels = pixels, lentDrawn = drawn;

    // While `a` is with the writer, the next save gets a copy of its own.
    Paint(pixels, drawn, dirty, w, 129, 69, 7);
    DrawingSave b;
    mirror->Fill(b, pixels, drawn, w, dirty);
    EXPECT_EQ(*b.data.savedPixels, pixels);
    EXPECT_EQ(*b.data.savedPixelsOnlyDrawn, drawn);
    EXPECT_EQ(*a.data.savedPixels, lentPixels) << "the lent copy is left alone";
    EXPECT_EQ(*a.data.savedPixelsOnlyDrawn, lentDrawn);
    const uint8_t* storageOfB = b.data.savedPixels->data();

    a.giveBack(a.data);
    b.giveBack(b.data);
    EXPECT_EQ(mirror->IdleCount(), 2u);

    // The next save brings the freshest copy up to date with the tiles marked since.
    Paint(pixels, drawn, dirty, w, 0, 0, 9);
    Paint(pixels, drawn, dirty, w, 70, 40, 11);
    DrawingSave c;
    mirror->Fill(c, pixels, drawn, w, dirty);
    EXPECT_EQ(c.data.savedPixels->data(), storageOfB) << "the freshest copy is reused";
    EXPECT_EQ(*c.data.savedPixels, pixels);
    EXPECT_EQ(*c.data.savedPixelsOnlyDrawn, drawn);
    EXPECT_EQ(mirror->IdleCount(), 1u);
    c.giveBack(c.data);

    // New buffers (a load, a new body part) are copied whole, marks or not.
    std::vector<uint8_t> otherPixels = Pattern(bytes, 5), otherDrawn = Pattern(bytes, 6);
    DrawingSave d;
    mirror->Fill(d, otherPixels, otherDrawn, w, dirty);
    EXPECT_EQ(*d.data.savedPixels, otherPixels);
    EXPECT_EQ(*d.data.savedPixelsOnlyDrawn, otherDrawn);
    d.giveBack(d.data);

#ifndef NDEBUG
    // A write without a mark is not in the copied tiles: the debug build says so and saves
    // the canvas as it is.
    engine::LogCapture log;
    Paint(otherPixels, otherDrawn, dirty, w, 3, 68, 200, false);
    DrawingSave e;
    mirror->Fill(e, otherPixels, otherDrawn, w, dirty);
    EXPECT_TRUE(log.Contains(std::string(kUnmarked) + ": row 68 of pixels"));
    EXPECT_EQ(*e.data.savedPixels, otherPixels);
    EXPECT_EQ(*e.data.savedPixelsOnlyDrawn, otherDrawn);
#endif
}

namespace {
void Stroke(PaintingWorld& w, float x0, float y0, float x1, float y1) {
    w.Down(x0, y0);
    for (int i = 1; i <= 4; ++i) w.Move(x0 + (x1 - x0) * float(i) / 4, y0 + (y1 - y0) * float(i) / 4);
    w.Up(x1, y1);
}

void Tool(DaublyManager& p, int mode, engine::Color32 colour, bool rainbow = false) {
    p.SetDrawMode(mode, false);
    p.paintColor = colour;
    p.MultiColor = rainbow;
}

// A tap of a bucket, then frames until its reveal has ended and saved.
void BucketTap(PaintingWorld& w, float x, float y) {
    w.Down(x, y);
    for (int i = 0; i < 200 && (w.paint->fillAnimate || w.paint->fillValue > 0); ++i) w.Frame();
    w.Up(x, y);
    w.Frames(2);
}
}  // namespace

TEST(SaveCopiesTest, EveryToolsSaveHoldsExactlyTheCanvas) {
    // 420 x 300: 7 x 5 tiles, so a stamp or a sticker leaves most of them unchanged.
    auto sticker = CheckerPicture(40, {0, 0, 200, 255}, {9, 9, 9, 0});
    PaintingWorld w("save-copies", {.images = {BodyPartImage("body", 420, 300), BodyPartImage("head", 120, 100)},
                                    .configure = [&](DaublyManager& p) {
                                        p.useCustomBrushes = true;
                                        p.customBrushes = {CheckerPicture(64, {10, 20, 30, 255}, {0, 0, 0, 0})};
                                        p.useCustomPatterns = true;
                                        p.customPatterns = {CheckerPicture(16, {255, 0, 0, 255}, {0, 255, 0, 255})};
                                        p.RainbowPattern = CheckerPicture(8, {255, 0, 0, 255}, {0, 0, 255, 255});
                                        p.radialFillTexture = AlphaRampPicture();
                                        p.Stickers = {sticker};
                                    }});
    ASSERT_TRUE(w.Settle(2000));
    DaublyManager& p = *w.paint;
    engine::LogCapture log;
    const struct Step {
        const char* what;
        std::function<void()> run;
        bool savesItself;  // else the step ends with SaveGame, as the back button's path does
    } steps[] = {
        {"pencil", [&] { Tool(p, 0, {200, 10, 10, 255}), Stroke(w, 130, 110, 200, 120); }, true},
        {"rainbow pencil", [&] { Tool(p, 0, {0, 0, 0, 255}, true), Stroke(w, 260, 180, 290, 200); }, true},
        {"textured brush", [&] { Tool(p, 1, {10, 200, 10, 255}), Stroke(w, 180, 150, 240, 150); }, true},
        {"pattern roller", [&] { Tool(p, 3, {0, 0, 0, 255}), Stroke(w, 140, 190, 170, 200); }, true},
        {"eraser", [&] { Tool(p, 5, {0, 0, 0, 255}), Stroke(w, 135, 112, 195, 118); }, true},
        {"sticker", [&] { Tool(p, 7, {0, 0, 0, 255}), w.Tap(300, 150); }, true},
        {"region fill with a threshold",
         [&] {
             p.SetDrawMode(2, true);
             p.drawMode = DrawMode::FloodFill, p.paintColor = {90, 0, 90, 255};
             p.useThreshold = true, p.paintThreshold = 8;
             w.Tap(300, 95);
             p.useThreshold = false;
         },
         true},
        {"two strokes, the second saved while the writer may hold the first",
         [&] {
             Tool(p, 0, {30, 30, 220, 255});
             Stroke(w, 200, 100, 200, 200);
             Stroke(w, 150, 170, 250, 175);
         },
         true},
        {"paint bucket with gradient, then its reveal",
         [&] {
             p.SetDrawMode(2, true);  // the colour list: the plain bucket
             p.drawMode = DrawMode::FloodFill, p.paintColor = {250, 150, 0, 255};
             BucketTap(w, 210, 150);
         },
         true},
        {"pencil after the bucket", [&] { Tool(p, 0, {5, 5, 5, 255}), Stroke(w, 220, 100, 230, 120); }, true},
        {"rainbow pattern bucket, then its reveal",
         [&] {
             w.engine.Prefs().SetString("FloodFillModeColor", "0,255,255,Multi");
             p.SetDrawMode(2, false);
             ASSERT_EQ(p.drawMode, DrawMode::FloodFillPattern);
             BucketTap(w, 210, 150);
         },
         true},
        {"undo of the rainbow bucket", [&] { ASSERT_TRUE(p.UndoStep()); }, true},
        {"redo of it", [&] { ASSERT_TRUE(p.RedoStep()); }, true},
        {"clear", [&] { p.ClearImage(false); }, false},
        {"pencil after the clear", [&] { Tool(p, 0, {120, 60, 0, 255}), Stroke(w, 280, 120, 290, 190); }, true},
        {"the saved drawing read back, as when going back to it",
         [&] {
             Tool(p, 0, {1, 2, 3, 255}), Stroke(w, 150, 150, 190, 150);  // saved, then replaced by the read-back
             p.ClearImage(false);
             p.isBackButtonUsed = true;
             p.SetCanvasImage(w.holder->images[0]);
             p.isBackButtonUsed = false;
         },
         false},
        {"pencil after the read-back", [&] { Tool(p, 0, {60, 200, 200, 255}), Stroke(w, 170, 110, 180, 200); }, true},
    };
    for (const Step& s : steps) {
        PathUtil::WaitForPendingWrites();
        std::filesystem::remove(w.DrawingFolder() / "body.dat");
        const auto pixelsBefore = p.pixels, drawnBefore = p.toSavePixels;
        s.run();
        if (!s.savesItself) p.SaveGame();
        PathUtil::WaitForPendingWrites();
        EXPECT_TRUE(p.pixels != pixelsBefore || p.toSavePixels != drawnBefore)
            << s.what << ": the tool changed nothing, so the step shows nothing";
        auto record = Quillby::Sketchory::ReadSaveDataFile(w.DrawingFolder() / "body.dat");
        ASSERT_TRUE(record) << s.what << ": saved";
        ASSERT_TRUE(record->data.savedPixels && record->data.savedPixelsOnlyDrawn) << s.what;
        EXPECT_TRUE(*record->data.savedPixels == p.pixels) << s.what << ": the record's pixels are the canvas's";
        EXPECT_TRUE(*record->data.savedPixelsOnlyDrawn == p.toSavePixels) << s.what << ": and its paint layer";
        EXPECT_FALSE(log.Contains(kUnmarked)) << s.what << ": every write was marked";
        log.Clear();
    }
}
