// Undo and redo on the canvas with the real tools: after each undo the canvas, the shown
// texture and the saved ".dat" and ".png" equal, byte for byte, what they were before the
// step; redo brings each step back the same way. A bucket fill undone mid-reveal, the
// evaluation following an undo, and the history starting afresh on each body part.
#include <gtest/gtest.h>

#include <fstream>

#include "PaintingWorld.h"

using namespace paintingtest;
using Quillby::Sketchory::DrawMode;
using Quillby::Sketchory::PathUtil;

namespace {

// Drives the painting canvas through strokes, sticker taps and bucket reveals, and compares full
// snapshots of its state around each undo and redo. A test builds a PaintingWorld, lets it settle,
// then runs Step closures that choose the tool before sending the touches. Now takes a snapshot of
// memory and disk, and waits for the writes to end first. Undo is held to the snapshot from before
// a step and redo to the one from after it, so a snapshot must be taken before the next touch.
TexturePtr Checker(int side, engine::Color32 a, engine::Color32 b) {
    auto t = engine::Texture::Create(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) t->SetPixel32(x, y, (x / 3 + y / 3) % 2 ? a : b);
    t->Apply();
    return t;
}

// The colour ramps reach 47 * 5 = 235, so they never wrap a byte. The last eight columns have
// alpha 90, which brings part-transparent pixels into the undo as well.
TexturePtr Sticker() {
    auto t = engine::Texture::Create(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) t->SetPixel32(x, y, {uint8_t(x * 5), 40, uint8_t(y * 5), uint8_t(x < 40 ? 255 : 90)});
    t->Apply();
    return t;
}

// A file that cannot be opened gives an empty vector, not an error, so a missing file differs from
// one with content in it.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the child sees and what is on disk.
struct State {
    // Filled by position in Now, so the order here must match the order there: the first three
    // come from memory, the last two from "body.dat" and "body.png".
    std::vector<uint8_t> pixels, drawn, shown, record, snapshot;
    bool operator==(const State&) const = default;
};

State Now(PaintingWorld& w) {
    // Must come before the files are read: a save still on its way would leave the bytes of an
    // earlier step on disk.
    PathUtil::WaitForPendingWrites();
    const auto raw = w.paint->drawingTexture->GetRawTextureData();
    return {w.paint->pixels, w.paint->toSavePixels, {raw.begin(), raw.end()}, ReadBytes(w.DrawingFolder() / "body.dat"),
            ReadBytes(w.DrawingFolder() / "body.png")};
}

using Step = std::function<void(PaintingWorld&)>;

// A touch at x 60, moves to 105, 150, 195 and 240, and the lift at 240. Quarters are exact in a
// float, so t ends on exactly 1 and the last move meets the lifting point.
void Stroke(PaintingWorld& w, float y0, float y1) {
    w.Down(60, y0);
    for (float t = 0.25f; t <= 1.0f; t += 0.25f) w.Move(60 + 180 * t, y0 + (y1 - y0) * t);
    w.Up(240, y1);
}
Step Pencil(engine::Color32 colour, float y) {
    // Captured by value, because the step runs long after this function has returned. Each step
    // sets its own tool, colour and rainbow flag instead of relying on the step before it.
    return [=](PaintingWorld& w) {
        w.paint->SetDrawMode(0, false);
        w.paint->MultiColor = false;
        w.paint->paintColor = colour;
        Stroke(w, y, y + 30);
    };
}
Step Tool(int mode, float y, bool rainbow = false) {
    return [=](PaintingWorld& w) {
        w.paint->SetDrawMode(mode, false);
        w.paint->MultiColor = rainbow;
        // A rainbow step leaves paintColor as the previous step set it.
        if (!rainbow) w.paint->paintColor = {20, 90, 200, 255};
        Stroke(w, y, y - 40);
    };
}
Step StickerAt(float x, float y) {
    return [=](PaintingWorld& w) {
        w.paint->SetDrawMode(7, false);
        w.Tap(x, y);
    };
}
// A bucket tap and its whole reveal; `mode` 2 is the paint bucket, 6 the pattern bucket.
Step BucketAt(int mode, engine::Color32 colour, float x, float y) {
    return [=](PaintingWorld& w) {
        w.paint->SetDrawMode(mode, false);
        // Only the paint bucket takes the colour; the pattern bucket ignores it, which is why its
        // row below passes {}.
        if (mode == 2) {
            w.paint->drawMode = DrawMode::FloodFill;
            w.paint->paintColor = colour;
        }
        w.Tap(x, y);
        // Lets the reveal run out, so that the next step does not touch a canvas that is still
        // being filled.
        w.Frames(70);
    };
}

void Configure(DaublyManager& p) {
    p.Stickers = {Sticker()};
    p.useCustomPatterns = true;
    // One pattern with checks three pixels wide, in colours the pencil steps do not use.
    p.customPatterns = {Checker(24, {255, 0, 0, 255}, {0, 255, 0, 255})};
    p.RainbowPattern = Checker(32, {250, 200, 0, 255}, {0, 120, 255, 255});
}

}  // namespace

TEST(UndoTest, EveryStepUndoesAndRedoesOnScreenAndOnDisk) {
    // Each row is a chain of steps on one canvas, so later tools paint over earlier ones and an
    // undo has to bring back paint, not just white.
    const struct Row {
        const char* what;
        bool threshold;  // the bucket as a region fill
        std::vector<Step> steps;
    } rows[] = {
        {"pencil, rainbow pencil, roller, eraser, sticker", false,
         {Pencil({200, 0, 0, 255}, 60), Tool(0, 170, true), Tool(3, 150), Tool(5, 120), StickerAt(150, 110)}},
        {"paint bucket, stroke, pattern bucket, rainbow roller", false,
         {BucketAt(2, {0, 160, 0, 255}, 150, 110), Pencil({0, 0, 0, 255}, 90), BucketAt(6, {}, 140, 100),
          Tool(3, 180, true)}},
        {"region fills and a stroke between them", true,
         {BucketAt(2, {255, 0, 0, 255}, 150, 110), Pencil({0, 0, 255, 255}, 100), BucketAt(2, {255, 255, 0, 255}, 100, 150)}},
    };
    for (const Row& r : rows) {
        PaintingWorld w("undo-steps", {.images = {BodyPartImage("body", 300, 220), BodyPartImage("head", 120, 100)},
                                       .configure = [&](DaublyManager& p) {
                                           Configure(p);
                                           // Set after Configure, within the same hook, so the row
                                           // decides the kind of fill before the world has
                                           // settled.
                                           p.useThreshold = r.threshold;
                                       }});
        ASSERT_TRUE(w.Settle()) << r.what;
        DaublyManager& p = *w.paint;
        p.StartRoutine(p.TakeScreenShot());  // the untouched part on disk, to compare the first undo with
        // One entry more than there are steps: states[0] is the untouched part and states[i] the
        // canvas after step i.
        std::vector<State> states{Now(w)};
        for (const Step& step : r.steps) {
            step(w);
            states.push_back(Now(w));
            // A step that changed nothing would make its undo pass without proving anything. The
            // new state is already in the list, so size() - 1 is the number of the step.
            ASSERT_NE(states.back().pixels, states[states.size() - 2].pixels) << r.what << ": step " << states.size() - 1 << " painted";
            // A second reading gives the same record, so the snapshot was not taken ahead of a
            // save.
            ASSERT_EQ(states.back().record, Now(w).record);
        }
        // Counts down to 1 and stops at 0, as size_t cannot go below it. With five steps the first
        // undo must give states[4], the last states[0].
        for (size_t i = r.steps.size(); i > 0; --i) {
            ASSERT_TRUE(p.UndoStep()) << r.what;
            EXPECT_TRUE(Now(w) == states[i - 1]) << r.what << ": undo of step " << i;
        }
        // Also shows that a step is one entry: had a stroke's four moves been recorded singly,
        // there would still be something to undo here.
        EXPECT_FALSE(p.UndoStep()) << r.what << ": nothing older";
        // Runs only once everything is undone, so redo i starts from states[i - 1].
        for (size_t i = 1; i <= r.steps.size(); ++i) {
            ASSERT_TRUE(p.RedoStep()) << r.what;
            EXPECT_TRUE(Now(w) == states[i]) << r.what << ": redo of step " << i;
        }
        EXPECT_FALSE(p.RedoStep()) << r.what;
    }
}

TEST(UndoTest, ABucketFillStillRevealingFinishesAndIsUndoneWithNoLateSave) {
    PaintingWorld w("undo-reveal", {.images = {BodyPartImage("body", 300, 220)}, .configure = Configure});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    // Puts paint on the canvas first, so the undone fill has to return to a drawing and not to a
    // blank part.
    Pencil({200, 0, 0, 255}, 60)(w);
    const State before = Now(w);
    p.SetDrawMode(2, false);
    p.drawMode = DrawMode::FloodFill;
    p.paintColor = {0, 0, 255, 255};
    w.Tap(150, 110);
    // Three frames against the 70 a whole reveal is given, so the undo below lands in the middle
    // of it.
    w.Frames(3);
    ASSERT_TRUE(p.fillAnimate) << "the reveal is running";
    // The pixels have changed although the reveal still runs, so undo has to end the animation and
    // put the pixels back.
    ASSERT_NE(p.pixels, before.pixels);
    EXPECT_TRUE(p.CanUndoStep());
    ASSERT_TRUE(p.UndoStep());
    EXPECT_FALSE(p.fillAnimate);
    EXPECT_EQ(p.fillValue, 0.0f);
    EXPECT_EQ(p.radialMat->MainTexture(), nullptr) << "the overlay is cleared";
    EXPECT_TRUE(Now(w) == before);
    w.Frames(60);
    EXPECT_TRUE(Now(w) == before) << "the cut reveal saves nothing afterwards";
    w.Tap(140, 100);  // elsewhere: a tap where the last touch ended is a finger that did not move
    EXPECT_TRUE(p.fillAnimate) << "the bucket works again at once";
    w.Frames(70);
    // One undo is enough to reach the pencil drawing again, so the first, cut fill has left no
    // entry behind.
    ASSERT_TRUE(p.UndoStep());
    EXPECT_TRUE(Now(w) == before);
    ASSERT_TRUE(p.RedoStep());
    EXPECT_NE(p.pixels, before.pixels);
}

TEST(UndoTest, AnUndoneFinishingFillNoLongerMovesOnToTheNextPart) {
    PaintingWorld w("undo-evaluate", {.images = {BodyPartImage("body", 300, 220), BodyPartImage("head", 120, 100)},
                                      .configure = Configure});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    BucketAt(2, {0, 160, 0, 255}, 150, 110)(w);
    ASSERT_TRUE(p.LoadNextImage) << "a whole-part fill finishes the part";
    ASSERT_TRUE(p.UndoStep());
    EXPECT_FALSE(p.LoadNextImage) << "evaluated afresh: the part is white again";
    // Long enough for a move to the next part to show itself, had the undo left one waiting.
    w.Frames(200);
    EXPECT_EQ(p.ShapeIndex, 0);
    EXPECT_FALSE(p.InTransition());
    ASSERT_TRUE(p.RedoStep());
    EXPECT_TRUE(p.LoadNextImage) << "and done again after the redo";
}

TEST(UndoTest, EachBodyPartVisitStartsAFreshHistoryFromItsSavedDrawing) {
    PaintingWorld w("undo-parts", {.images = {BodyPartImage("body", 300, 220), BodyPartImage("head", 120, 100)},
                                   .configure = Configure});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    Pencil({200, 0, 0, 255}, 60)(w);
    Pencil({0, 0, 200, 255}, 120)(w);
    const State painted = Now(w);
    ASSERT_TRUE(p.history.CanUndo());

    p.NextImage();
    EXPECT_FALSE(p.UndoStep()) << "no undo while the canvas changes";
    EXPECT_EQ(p.pixels, painted.pixels);
    // Waits for the index and for the end of the transition, as either alone could come first. The
    // limit of 900 frames turns a stuck change into a failed check instead of an endless loop.
    for (int i = 0; i < 900 && (p.ShapeIndex != 1 || p.InTransition()); ++i) w.Frame();
    // The parts differ in width, 300 and 120, so the width tells which one is really loaded.
    ASSERT_EQ(p.texWidth, 120);
    EXPECT_FALSE(p.history.CanUndo()) << "the next part starts with an empty history";
    EXPECT_FALSE(p.UndoStep());

    p.BackImage();
    for (int i = 0; i < 900 && (p.ShapeIndex != 0 || p.InTransition()); ++i) w.Frame();
    ASSERT_EQ(p.texWidth, 300);
    ASSERT_EQ(p.pixels, painted.pixels) << "the part comes back as saved";
    EXPECT_FALSE(p.UndoStep()) << "the steps of the earlier visit are gone";
    EXPECT_TRUE(Now(w) == painted);
    // This stroke runs from (60, 120) to (240, 80): it starts on the second pencil line and
    // crosses the first near (214, 86), so the eraser has paint to remove.
    Tool(5, 120)(w);
    ASSERT_NE(p.pixels, painted.pixels);
    ASSERT_TRUE(p.UndoStep());
    EXPECT_TRUE(Now(w) == painted) << "the saved drawing is where this visit's history begins";
}
