// The frame loop and the touch handler through real ray casts on the canvas quad: taps,
// drags in both brush qualities, strokes that leave the canvas, the save on release, the
// upload throttle, camera glide and zoom, idle timers and the interface fade.
#include <gtest/gtest.h>

#include <set>

#include "PaintingWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/gfx/Animator.h"
#include "engine/ui/CanvasGroup.h"

using namespace paintingtest;
using Quillby::Sketchory::DiscStamp;
using Quillby::Sketchory::DrawMode;

namespace {
// Pixels whose paint layer differs from the initial one.
std::set<std::pair<int, int>> PaintedPixels(const DaublyManager& p) {
    // A set of positions, so overlapping discs count a pixel once and two strokes can be compared
    // whatever order they were painted in.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < p.texHeight; ++y)
        for (int x = 0; x < p.texWidth; ++x) {
            // Four bytes per pixel, row by row. All four are compared, so a change in any one
            // channel counts as paint.
            size_t i = (size_t(y) * size_t(p.texWidth) + size_t(x)) * 4;
            if (!std::equal(p.toSavePixels.begin() + ptrdiff_t(i), p.toSavePixels.begin() + ptrdiff_t(i + 4),
                            p.toSaveClearPixels.begin() + ptrdiff_t(i)))
                out.insert({x, y});
        }
    return out;
}

// What pencil discs at `centres` paint on a fresh copy of the canvas.
std::set<std::pair<int, int>> DiscsAt(const DaublyManager& p, const std::vector<std::pair<int, int>>& centres) {
    // Works on copies of the initial canvas and layer, so the expected shape can be computed in
    // the middle of a test without painting on the world or depending on what is already there.
    std::vector<uint8_t> pixels = p.clearPixels, layer = p.toSaveClearPixels;
    Quillby::Sketchory::StrokeBuffers b{pixels, layer, p.clearPixels, p.toSaveClearPixels, {}, p.texWidth, p.texHeight};
    std::set<std::pair<int, int>> out;
    for (auto [x, y] : centres) Quillby::Sketchory::StampDisc(DiscStamp::Pencil, b, {20, 40, 400, 1600}, x, y, {1, 2, 3, 255});
    // The red value 1 of the stamp colour serves as the mark, so a pixel counts when the stamp
    // reached it. A stamp colour whose red already occurs in the initial layer would give false
    // hits.
    for (int y = 0; y < p.texHeight; ++y)
        for (int x = 0; x < p.texWidth; ++x)
            if (layer[(size_t(y) * size_t(p.texWidth) + size_t(x)) * 4] == 1) out.insert({x, y});
    return out;
}

// The rainbow is a separate flag, not a special colour value, so setting paintColor alone would
// not be enough to hold one fixed colour over several painted frames.
void PlainRed(DaublyManager& p) {
    p.MultiColor = false;
    p.paintColor = {255, 0, 0, 255};
}

// 8000 samples at 8000 Hz last one second, longer than the few frames a test holds the finger
// down, so a stopped sound means that it was stopped and not that it ran out.
std::shared_ptr<engine::AudioClip> Tone() {
    return engine::AudioClip::FromSamples("paint", 8000, 1, std::vector<int16_t>(8000, 100));
}
}  // namespace

TEST(TouchTest, TapPaintsOneDiscAndAStillFingerNothingMore) {
    PaintingWorld w("touch-tap", {.configure = [](DaublyManager& p) { p.GetObject().GetComponent<engine::AudioSource>()->SetClip(Tone()); }});
    ASSERT_TRUE(w.Settle());
    PlainRed(*w.paint);
    w.Down(100, 75);
    EXPECT_EQ(PaintedPixels(*w.paint), DiscsAt(*w.paint, {{100, 75}}));
    // The expected set above comes from the same stamping code, so this fixed count catches a
    // change of the disc that would alter both sides alike. It is close to the area of a circle of
    // radius 20, about 1257.
    EXPECT_EQ(PaintedPixels(*w.paint).size(), 1255u);
    EXPECT_TRUE(w.paint->audio->IsPlaying()) << "the painting sound plays while the finger is on the canvas";
    const auto before = w.paint->toSavePixels;
    // With the old red, painting the same disc again would leave identical bytes. The switch to
    // blue makes any extra stamp visible.
    w.paint->paintColor = {0, 0, 255, 255};
    w.Frames(5);  // held still
    EXPECT_EQ(w.paint->toSavePixels, before) << "a finger that does not move paints nothing more";
    EXPECT_TRUE(w.paint->audio->IsPlaying());
    w.Up(100, 75);
    EXPECT_FALSE(w.paint->audio->IsPlaying());
}

TEST(TouchTest, DragJoinsTheTouchPointsByQuality) {
    // The line from 60 to 70 has 11 points. With 2048 MB every second one is stamped, starting
    // with the second, which gives five discs; with 4096 MB all eleven are.
    const struct Row {
        int memoryMB;
        std::vector<int> lineStamps;  // x of the discs along the 11-point line from 60 to 70
    } rows[] = {{2048, {61, 63, 65, 67, 69}}, {4096, {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70}}};
    for (const Row& r : rows) {
        PaintingWorld w("touch-drag", {.memoryMB = r.memoryMB});
        ASSERT_TRUE(w.Settle());
        PlainRed(*w.paint);
        w.Down(60, 75);
        w.Move(70, 75);
        // Both touch points get a disc of their own besides those of the line. In the low quality
        // this is what covers 60 and 70, which the line itself skips.
        std::vector<std::pair<int, int>> centres{{60, 75}, {70, 75}};
        for (int x : r.lineStamps) centres.push_back({x, 75});
        EXPECT_EQ(PaintedPixels(*w.paint), DiscsAt(*w.paint, centres)) << r.memoryMB << " MB";
    }
}

// Leaving the canvas must make the handler forget its last point; otherwise the next hit would be
// joined to x = 40 by a straight line.
TEST(TouchTest, StrokeThatLeavesTheCanvasIsNotJoinedAcrossTheGap) {
    PaintingWorld w("touch-gap");
    ASSERT_TRUE(w.Settle());
    PlainRed(*w.paint);
    w.Down(30, 75);
    w.Move(40, 75);
    w.MoveAtScreen({5, 5});  // off the canvas
    EXPECT_TRUE(w.paint->IsHitMissingPaintingLayer);
    w.Move(170, 75);
    auto painted = PaintedPixels(*w.paint);
    // The discs at 40 and 170 reach only to about 60 and 150, so paint at 100 could come from
    // nothing but a joining line.
    EXPECT_FALSE(painted.count({100, 75})) << "no line between the exit and the entry point";
    EXPECT_TRUE(painted.count({170, 75}));
    EXPECT_FALSE(w.paint->IsHitMissingPaintingLayer);
}

TEST(TouchTest, ReleaseSavesOnlyWhenTheCameraRests) {
    PaintingWorld w("touch-save");
    ASSERT_TRUE(w.Settle());
    PlainRed(*w.paint);
    const auto record = w.DrawingFolder() / "body.dat";
    // The size moves by 0.02 a frame, so a gap of 0.2 takes about ten frames. That is longer than
    // the short stroke below, and the release falls while the zoom is still running.
    w.paint->targetCamSize = w.paint->CurrentCam->orthographicSize + 0.2f;  // still zooming
    w.Down(100, 75);
    w.Move(110, 75);
    w.Up(110, 75);
    // Records are written in the background. Without this wait the missing file would prove
    // nothing, as the write might just be late.
    Quillby::Sketchory::PathUtil::WaitForPendingWrites();
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(w.paint->IsAbleToSaveGame) << "kept for a later release";

    w.Frames(20);  // the zoom arrives
    // The camera coming to rest does not save by itself here; the test makes a second stroke,
    // whose release finds the flag still set and writes both files.
    w.Down(100, 90);
    w.Move(110, 90);
    w.Up(110, 90);
    Quillby::Sketchory::PathUtil::WaitForPendingWrites();
    EXPECT_TRUE(std::filesystem::exists(record));
    EXPECT_TRUE(std::filesystem::exists(w.DrawingFolder() / "body.png"));
    EXPECT_FALSE(w.paint->IsAbleToSaveGame);
}

TEST(TouchTest, UploadAtMostOncePerFrameOrPerThrottle) {
    for (bool realTime : {true, false}) {
        PaintingWorld w("touch-upload", {.configure = [&](DaublyManager& p) { p.realTimeTexUpdate = realTime; }});
        ASSERT_TRUE(w.Settle());
        w.Down(40, 75);
        // Counted after the first touch, so that its own upload is left out and the 30 moves stand
        // alone.
        const uint64_t start = w.paint->drawingTexture->UpdateCount();
        // The finger advances 4 pixels in every frame, from 44 to 160, so it stays on the
        // 200-pixel canvas and there is fresh paint to upload each time.
        for (int i = 1; i <= 30; ++i) w.Move(40.0f + i * 4, 75);  // half a second of painted frames
        const uint64_t uploads = w.paint->drawingTexture->UpdateCount() - start;
        if (realTime) EXPECT_EQ(uploads, 30u);
        else EXPECT_LE(uploads, 6u) << "at most one upload per 0.1 s";
        // Guards against a throttle that holds back too much: half a second at one upload per 0.1
        // s gives about five, and the range of 4 to 6 allows for where the interval starts.
        EXPECT_GE(uploads, 4u);
    }
}

// The steps are fixed, not a share of the remaining distance: 0.05 in position and 0.02 in size
// each frame. Distances of 1 and 0.4 both need 20 frames, and the 21 run here leave one spare to
// show that nothing overshoots.
TEST(TouchTest, CameraGlidesAndZoomsInFixedStepsPerFrame) {
    PaintingWorld w("touch-glide");
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    const glm::vec3 start = p.CurrentCam->GetTransform().Position();
    p.targetCamPosition = start + glm::vec3(1, 0, 0);
    const float size = p.CurrentCam->orthographicSize;
    p.targetCamSize = size - 0.4f;
    w.Frame();
    EXPECT_NEAR(p.CurrentCam->GetTransform().Position().x - start.x, 0.05f, 1e-5);
    EXPECT_NEAR(p.CurrentCam->orthographicSize, size - 0.02f, 1e-5);
    EXPECT_EQ(p.RefCam->GetTransform().Position(), p.CurrentCam->GetTransform().Position()) << "the reference camera follows";
    w.Frames(20);
    EXPECT_NEAR(p.CurrentCam->GetTransform().Position().x, p.targetCamPosition.x, 1e-5) << "the glide ends on the target";
    EXPECT_EQ(p.CurrentCam->orthographicSize, p.targetCamSize) << "sizes on the 0.01 grid reach the target exactly";
}

TEST(TouchTest, UnknownToolIsReported) {
    engine::LogCapture log;
    PaintingWorld w("touch-unknown");
    ASSERT_TRUE(w.Settle());
    // Set directly on the field, since the value is to reach the touch handler without passing
    // through SetDrawMode.
    w.paint->drawMode = DrawMode(9);
    w.Down(100, 75);
    w.Move(105, 75);
    // One line comes from the touch itself and one from the move. The log must name the tool each
    // time instead of reporting it only once.
    EXPECT_EQ(ExactLines(log, "Unknown drawMode"), 2u) << "every frame the finger moves";
    EXPECT_TRUE(PaintedPixels(*w.paint).empty());
}

TEST(TouchTest, AutomaticAdvanceAndTheNextButtonHint) {
    engine::Animator* hint = nullptr;
    engine::LogCapture log;
    PaintingWorld w("touch-advance", {.configure = [&](DaublyManager& p) {
                        engine::Object* hand = p.GetEngine().CreateObject("HandIndicator");
                        hint = hand->AddComponent<engine::Animator>();
                        for (const char* name : {"HandNextAnimation", "empty anim"}) {
                            // The animator gets its states by hand, each with just a name, which
                            // is all that the check of CurrentState below needs.
                            auto s = std::make_shared<engine::AnimatorState>();
                            s->name = name;
                            hint->states.push_back(s);
                        }
                        p.handIndicatorOnNext = hand;
                    }});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    p.LoadNextImage = true;
    // One second, still short of the 1.5 s, so the advance is pending and the tap has something to
    // cancel.
    w.Frames(60);
    w.Tap(100, 75);  // a touch cancels the pending advance
    EXPECT_FALSE(p.LoadNextImage);
    p.LoadNextImage = true;
    // 1.5 s are 90 frames at 60 a second; two more allow for rounding. Had the tap not restarted
    // the count, the frames before it would have been added.
    w.Frames(92);
    EXPECT_FALSE(p.LoadNextImage) << "1.5 s without a touch: the next body part";
    EXPECT_EQ(p.ShapeIndex, 1) << "the advance moved on to the second body part";

    p.isBackButtonUsed = true;  // revisiting: the hint instead, every 4 s without a touch
    p.LoadNextImage = true;
    // The timer has been running through the frames above, so it is set to zero to make the hint's
    // moment predictable.
    p.timeWithoutTouch = 0;
    // About 4.3 s: enough for one hint at 4 s, after which the timer starts over and stands near
    // 0.3. The pending flag stays set, because a hint does not use it up.
    w.Frames(260);
    EXPECT_TRUE(p.LoadNextImage);
    EXPECT_EQ(hint->CurrentState(), "HandNextAnimation");
    EXPECT_LT(p.timeWithoutTouch, 4.0f);
}

// A finished body part waits 1.5 s for the next; a touch in that time cancels the wait. A
// touch that paints nothing (beside the part, with either bucket) must not leave the part
// stuck: it is looked at again when the finger lifts, and the wait starts over.
TEST(TouchTest, ATouchThatPaintsNothingDoesNotStopAFinishedPartMovingOn) {
    struct Case {
        const char* name;
        int tool;  // SetDrawMode's index: 2 the bucket, 6 the pattern bucket
        DrawMode mode;
    };
    for (const Case& c : {Case{"bucket", 2, DrawMode::FloodFill}, Case{"pattern bucket", 6, DrawMode::FloodFillPattern}}) {
        SCOPED_TRACE(c.name);
        PaintingWorld w("touch-beside", {.configure = [](DaublyManager& p) { p.useCustomPatterns = true; }});
        ASSERT_TRUE(w.Settle());
        DaublyManager& p = *w.paint;
        p.SetDrawMode(2, false);
        // Index 2 may choose the pattern fill, depending on the remembered colour, so the mode and
        // colour are forced afterwards. Setting them before SetDrawMode would have no lasting
        // effect.
        p.drawMode = DrawMode::FloodFill;
        p.paintColor = {255, 0, 0, 255};
        w.Tap(100, 75);  // the whole part, red
        // One second is less than the 1.5 s wait, even if that began at once, so the part can be
        // found finished while it is still the current one.
        w.Frames(60);    // the reveal, then the evaluation
        ASSERT_TRUE(p.LoadNextImage) << "the filled part is done";
        ASSERT_EQ(p.ShapeIndex, 0);

        p.SetDrawMode(c.tool, false);
        p.drawMode = c.mode;
        const auto painted = p.toSavePixels;
        w.Down(1, 1);  // the canvas's corner, outside the ellipse: nothing to paint there
        EXPECT_FALSE(p.LoadNextImage) << "a touch cancels the pending advance";
        w.Up(1, 1);
        EXPECT_EQ(p.toSavePixels, painted) << "the touch beside the part painted nothing";
        // Together with the 60 frames before the touch this exceeds 1.5 s, so a wait that had
        // merely carried on would already have moved to the next part. The second 60 frames bring
        // the time since the release to 2 s, which a restarted wait does reach.
        w.Frames(60);
        EXPECT_EQ(p.ShapeIndex, 0) << "the 1.5 s wait starts over when the finger lifts";
        w.Frames(60);
        EXPECT_EQ(p.ShapeIndex, 1) << "and then the next body part follows";
    }
}

TEST(TouchTest, InterfaceFadesOutWhileAFingerPaints) {
    PaintingWorld w("touch-fade");
    ASSERT_TRUE(w.Settle());
    w.Down(100, 75);
    // 40 frames are about two thirds of a second, long enough for the whole fade. The values are
    // compared exactly, so the fade must end on 0 and 1 and not just come near them.
    w.Frames(40);
    ASSERT_NE(w.paint->canvasGroup, nullptr);
    EXPECT_EQ(&w.paint->canvasGroup->GetObject(), w.referenceArea->GetObject().Parent()) << "the canvas above the area";
    EXPECT_EQ(w.paint->canvasGroup->alpha, 0.0f);
    w.Up(100, 75);
    w.Frames(40);
    EXPECT_EQ(w.paint->canvasGroup->alpha, 1.0f);
}

TEST(TouchTest, RainbowColourComesBackAfter120PaintedFrames) {
    PaintingWorld w("touch-rainbow");
    DaublyManager& p = *w.paint;
    // One call comes first so that the colour recorded is one LoopColor made itself, not the value
    // the field started with.
    p.LoopColor();
    const engine::Color32 first = p.paintColor;
    const float degree = p.Degree;
    for (int i = 0; i < 120; ++i) p.LoopColor();
    // Compared without tolerance: the steps must add up and wrap with no rounding left over, or
    // the colour would drift a little with each round.
    EXPECT_EQ(p.Degree, degree);
    EXPECT_EQ(p.paintColor, first);
}
