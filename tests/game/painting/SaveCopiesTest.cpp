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

TEST(SaveCopiesTest, CopiesBroughtUpToDateAheadSaveExactlyAndLeaveLentCopiesAlone) {
    const int w = 200, h = 130;  // 4 x 3 tiles, the last ones partial
    const size_t bytes = size_t(w) * h * 4;
    std::vector<uint8_t> pixels = Pattern(bytes, 3), drawn = Pattern(bytes, 4);
    DirtyTiles dirty;
    dirty.Resize(w, h);
    auto mirror = std::make_shared<DrawingMirror>();
    const int all = dirty.TileCount();

    // The canvas's first copy is made ahead, one buffer a call, then filled a few tiles a call.
    EXPECT_EQ(mirror->Advance(pixels, drawn, w, dirty, 5), all);
    EXPECT_EQ(mirror->Advance(pixels, drawn, w, dirty, 5), all);
    EXPECT_EQ(mirror->Advance(pixels, drawn, w, dirty, 5), all - 5);
    Paint(pixels, drawn, dirty, w, 10, 10, 77);  // a tile already taken, written again
    EXPECT_EQ(mirror->StaleTiles(pixels, drawn, w, dirty), all - 4);
    DrawingSave a;
    mirror->Fill(a, pixels, drawn, w, dirty);
    EXPECT_EQ(*a.data.savedPixels, pixels);
    EXPECT_EQ(*a.data.savedPixelsOnlyDrawn, drawn);
    const std::vector<uint8_t> lentPixels = *a.data.savedPixels, lentDrawn = *a.data.savedPixelsOnlyDrawn;

    // While the writer holds the only copy, the work ahead waits for it rather than write it.
    Paint(pixels, drawn, dirty, w, 199, 129, 5);
    EXPECT_EQ(mirror->Advance(pixels, drawn, w, dirty, all), all);
    EXPECT_EQ(*a.data.savedPixels, lentPixels) << "the lent copy is left alone";
    EXPECT_EQ(*a.data.savedPixelsOnlyDrawn, lentDrawn);
    EXPECT_EQ(mirror->IdleCount(), 0u);
    a.giveBack(a.data);

    // Handed back: brought up to date ahead, so the save finds nothing stale; then a write
    // after the work ahead is still saved.
    Paint(pixels, drawn, dirty, w, 100, 70, 6);
    EXPECT_EQ(mirror->Advance(pixels, drawn, w, dirty, 1), 1);
    EXPECT_EQ(mirror->Advance(pixels, drawn, w, dirty, 1), 0);
    EXPECT_EQ(mirror->StaleTiles(pixels, drawn, w, dirty), 0);
    Paint(pixels, drawn, dirty, w, 0, 129, 8);
    DrawingSave b;
    mirror->Fill(b, pixels, drawn, w, dirty);
    EXPECT_EQ(*b.data.savedPixels, pixels);
    EXPECT_EQ(*b.data.savedPixelsOnlyDrawn, drawn);
    b.giveBack(b.data);

    // Other buffers of the same size (a new body part): the idle copy is taken over for them.
    std::vector<uint8_t> otherPixels = Pattern(bytes, 9), otherDrawn = Pattern(bytes, 10);
    dirty.Resize(w, h);
    EXPECT_EQ(mirror->Advance(otherPixels, otherDrawn, w, dirty, all - 1), 1);
    DrawingSave c;
    mirror->Fill(c, otherPixels, otherDrawn, w, dirty);
    EXPECT_EQ(*c.data.savedPixels, otherPixels);
    EXPECT_EQ(*c.data.savedPixelsOnlyDrawn, otherDrawn);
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

namespace {
// Frames until no reveal is running and its save has been written.
void UntilRevealed(PaintingWorld& w) {
    for (int i = 0; i < 400 && (w.paint->fillAnimate || w.paint->fillValue > 0 || w.paint->InTransition()); ++i) w.Frame();
    w.Frames(2);
    PathUtil::WaitForPendingWrites();
}

void PlainBucket(DaublyManager& p, engine::Color32 colour) {
    p.SetDrawMode(2, true);
    p.drawMode = DrawMode::FloodFill, p.paintColor = colour;
}
}  // namespace

// The reveal's passes bring the save's copies and the undo step up to date ahead of its end;
// whatever arrives meanwhile (a stroke, an undo, another fill, a change of body part, a save
// the writer still holds) must leave the record equal to the canvas and the undo exact.
TEST(SaveCopiesTest, WhatArrivesDuringARevealLeavesTheSaveAndTheUndoExact) {
    const struct Row {
        const char* what;
        std::function<void(PaintingWorld&)> run;
        int undos;          // then undone this many times, each undo's save checked too
        bool backToStart;   // after which the canvas is as before the row
    } rows[] = {
        {"a stroke halfway through the reveal",
         [](PaintingWorld& w) {
             PlainBucket(*w.paint, {250, 150, 0, 255});
             w.Tap(210, 150);
             w.Frames(20);
             Tool(*w.paint, 0, {20, 20, 200, 255});
             Stroke(w, 150, 120, 260, 190);
             UntilRevealed(w);
         },
         1, true},
        {"an undo halfway through the reveal",
         [](PaintingWorld& w) {
             PlainBucket(*w.paint, {0, 150, 250, 255});
             w.Tap(210, 150);
             w.Frames(24);
             ASSERT_TRUE(w.paint->UndoStep());
             UntilRevealed(w);
         },
         0, true},
        {"a second fill as soon as the first reveal ends, and a tap between its last pass and its save ignored",
         [](PaintingWorld& w) {
             DaublyManager& p = *w.paint;
             PlainBucket(p, {200, 0, 90, 255});
             w.Tap(210, 150);
             for (int i = 0; i < 200 && (p.fillAnimate || p.fillValue > 0); ++i) w.Frame();
             ASSERT_TRUE(p.RevealRunning()) << "the last pass is done, the save comes on the next";
             PlainBucket(p, {0, 0, 0, 255});
             const auto pixels = p.pixels;
             w.Tap(220, 160);
             EXPECT_TRUE(p.pixels == pixels) << "ignored, as during the reveal";
             for (int i = 0; i < 200 && p.RevealRunning(); ++i) w.Frame();
             PlainBucket(p, {90, 200, 0, 255});
             w.Tap(200, 140);
             UntilRevealed(w);
         },
         2, true},
        {"a stroke saved just before the tap, its copy perhaps still with the writer",
         [](PaintingWorld& w) {
             Tool(*w.paint, 0, {10, 120, 10, 255});
             Stroke(w, 140, 100, 280, 200);
             PlainBucket(*w.paint, {255, 230, 0, 255});
             w.Tap(190, 160);
             UntilRevealed(w);
         },
         2, true},
        {"the next body part asked for during the reveal, then this one again",
         [](PaintingWorld& w) {
             PlainBucket(*w.paint, {120, 0, 200, 255});
             w.Tap(210, 150);
             w.Frames(10);
             w.paint->NextImage();
             for (int i = 0; i < 900 && (w.paint->ShapeIndex != 1 || w.paint->InTransition()); ++i) w.Frame();
             ASSERT_EQ(w.paint->texWidth, 120);
             w.paint->BackImage();
             for (int i = 0; i < 900 && (w.paint->ShapeIndex != 0 || w.paint->InTransition()); ++i) w.Frame();
             ASSERT_EQ(w.paint->texWidth, 420);
             Tool(*w.paint, 0, {0, 90, 90, 255});
             Stroke(w, 200, 120, 240, 180);  // the body's copies are made anew for its new buffers
             UntilRevealed(w);
         },
         1, false},
    };
    engine::LogCapture log;
    for (const Row& r : rows) {
        PaintingWorld w("save-reveal", {.images = {BodyPartImage("body", 420, 300), BodyPartImage("head", 120, 100)},
                                        .configure = [](DaublyManager& p) { p.radialFillTexture = AlphaRampPicture(); }});
        ASSERT_TRUE(w.Settle(2000)) << r.what;
        DaublyManager& p = *w.paint;
        Tool(p, 0, {200, 10, 10, 255}), Stroke(w, 130, 110, 200, 120);  // a first save, so copies exist
        PathUtil::WaitForPendingWrites();
        const auto pixelsBefore = p.pixels, drawnBefore = p.toSavePixels;
        const auto recordIsTheCanvas = [&](const std::string& when) {
            PathUtil::WaitForPendingWrites();
            auto record = Quillby::Sketchory::ReadSaveDataFile(w.DrawingFolder() / "body.dat");
            ASSERT_TRUE(record && record->data.savedPixels && record->data.savedPixelsOnlyDrawn) << r.what << when;
            EXPECT_TRUE(*record->data.savedPixels == p.pixels) << r.what << when << ": the record's pixels";
            EXPECT_TRUE(*record->data.savedPixelsOnlyDrawn == p.toSavePixels) << r.what << when << ": its paint layer";
        };
        r.run(w);
        recordIsTheCanvas("");
        for (int i = 0; i < r.undos; ++i) {
            ASSERT_TRUE(p.UndoStep()) << r.what << ": undo " << i;
            UntilRevealed(w);
            recordIsTheCanvas(", after undo " + std::to_string(i));
        }
        if (r.backToStart) {
            EXPECT_TRUE(p.pixels == pixelsBefore && p.toSavePixels == drawnBefore) << r.what << ": undone to the start";
        }
        EXPECT_FALSE(log.Contains(kUnmarked)) << r.what << ": every write was marked";
        log.Clear();
    }
}
