// The body parts one after another on the canvas: back and next where they must do
// nothing, transitions that admit no second one, the finished part's animation with the
// camera pulled back (or none for a part without one), and a revisit that brings back the
// saved pixels. The guide hand's cycle: stopped by a touch, restarted on release, tracing
// only while the camera rests.
#include "game/geometry/PathFollower.h"
#include "game/painting/NrbfSaveData.h"
#include "PaintingWorld.h"
#include "tween/Tween.h"

using namespace paintingtest;

namespace {
// Frames until the canvas of `part` is up and faded in; the largest camera size seen.
float RunToPart(PaintingWorld& w, int part, int maxFrames = 900) {
    float widest = 0;
    for (int i = 0; i < maxFrames; ++i) {
        w.Frame();
        widest = std::max(widest, w.paint->CurrentCam->orthographicSize);
        if (w.paint->ShapeIndex == part && !w.paint->InTransition() && w.paint->texWidth > 0) break;
    }
    return widest;
}
}  // namespace

TEST(SequenceTest, BackOnTheFirstPartAndNextOnTheNewestChangeNothing) {
    PaintingWorld w("sequence-edges");
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    p.BackImage();
    EXPECT_EQ(p.ShapeIndex, 0);
    EXPECT_FALSE(p.InTransition());
    p.NextImageBtn();
    EXPECT_EQ(p.ShapeIndex, 0) << "not revisiting: the next button does nothing";
    EXPECT_FALSE(p.isGoingForward);
}

TEST(SequenceTest, ForwardAndBackAreExclusiveAndARevisitBringsBackThePaint) {
    PaintingWorld w("sequence-revisit");
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    for (int x = 60; x <= 140; x += 10) w.Down(float(x), 75), w.Up(float(x), 75);
    const std::vector<uint8_t> painted = p.pixels;

    p.NextImage();
    p.NextImage();   // twice in one frame
    p.BackImage();   // and back while the forward transition runs
    EXPECT_EQ(p.ShapeIndex, 1);
    EXPECT_EQ(p.maxShapeIndex, 1);
    EXPECT_EQ(w.rig->maxShapeIndex, 1);
    const float widest = RunToPart(w, 1);
    EXPECT_FLOAT_EQ(widest, 6.5f) << "the body part's walk played with the camera pulled back";
    EXPECT_EQ(p.texWidth, 120) << "the second part's canvas";

    p.BackImage();
    EXPECT_EQ(p.ShapeIndex, 0);
    RunToPart(w, 0);
    EXPECT_TRUE(p.isBackButtonUsed);
    EXPECT_EQ(p.texWidth, 200);
    EXPECT_EQ(p.pixels, painted) << "the first part comes back as it was painted";

    p.NextImageBtn();
    EXPECT_EQ(p.ShapeIndex, 1) << "one step behind the newest: next goes to it";
    EXPECT_FALSE(p.isBackButtonUsed);
    RunToPart(w, 1);
    EXPECT_EQ(p.texWidth, 120);
}

TEST(SequenceTest, APartWithoutAnAnimationMovesOnWithoutTheCharacterView) {
    PaintingWorld w("sequence-no-animation", {.rigSetup = [](Quillby::Sketchory::changeSpineTextures& r) {
                        r.slotBodyParts[0].animIndex = -1;
                    }});
    ASSERT_TRUE(w.Settle());
    const float before = w.paint->CurrentCam->orthographicSize;
    w.paint->NextImage();
    const float widest = RunToPart(w, 1);
    EXPECT_EQ(w.paint->ShapeIndex, 1);
    EXPECT_LE(widest, std::max(before, 2.0f) + 0.01f) << "no pull-back to the character";
}

TEST(SequenceTest, GuideHandStopsOnTouchRestartsOnReleaseAndTracesOnlyAtRest) {
    PathFollower* guide = nullptr;
    engine::Object* hand = nullptr;
    PaintingWorld w("sequence-guide", {.configure = [&](DaublyManager& p) {
                        engine::Object* o = p.GetEngine().CreateObject("PathFollower");
                        hand = p.GetEngine().CreateObject("Hand");
                        hand->SetParent(o, false);
                        guide = o->AddComponent<PathFollower>();
                        guide->daublyManager = &p;
                    }});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    w.Frames(300);  // the start-up delay of 4 s
    ASSERT_TRUE(guide->IsHolding()) << "the guide started for the first part";
    EXPECT_EQ(guide->currentShapeIndex, 0);

    // A touch during the first wait stops it; the release starts the cycle afresh.
    w.Down(100, 75);
    EXPECT_FALSE(guide->IsHolding());
    w.Up(100, 75);
    ASSERT_TRUE(guide->IsHolding());

    // An outline of length 4 (a straight there and back) is traced in 2 s.
    p.path = {{0, 0, -1}, {2, 0, -1}, {0, 0, -1}};
    w.Frames(181);  // past the 3 s wait
    EXPECT_TRUE(hand->ActiveSelf()) << "tracing";
    EXPECT_TRUE(guide->handHoldingTween.IsActive());
    w.Frames(125);
    EXPECT_FALSE(guide->handHoldingTween.IsActive()) << "2 s for a length of 4";
    EXPECT_FALSE(hand->ActiveSelf()) << "hidden after tracing";

    // While the character animates, or the camera is on its way, a tracing step only hides
    // the hand and the cycle carries on with its waits.
    ASSERT_FALSE(p.anims.empty());
    hand->SetActive(true);
    p.skeletonAnimation->GetState()->SetAnimation(0, *p.anims[0], true);
    guide->ShowHandAnimation();
    EXPECT_FALSE(guide->handHoldingTween.IsActive());
    EXPECT_FALSE(hand->ActiveSelf());
    p.skeletonAnimation->GetState()->ClearTracks();
    p.targetCamPosition.x += 1;
    hand->SetActive(true);
    guide->ShowHandAnimation();
    EXPECT_FALSE(guide->handHoldingTween.IsActive());
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_TRUE(guide->IsHolding());
}

TEST(SequenceTest, APartIsDoneWhenLessThan40PercentOfItsBlackOrWhiteIsLeft) {
    struct Case {
        const char* what;
        int ring;             // outline width of the body-part image; 0: no black pixels
        float whitePainted;   // share of the white pixels painted over
        float blackPainted;   // share of the outline pixels painted over
        bool done;
    } cases[] = {
        {"61 % of the white painted", 3, 0.61f, 0, true},
        {"59 % of the white painted", 3, 0.59f, 0, false},
        {"61 % of the outline painted", 3, 0, 0.61f, true},
        {"no black pixels: the black share never counts", 0, 0.3f, 0, false},
    };
    for (const Case& c : cases) {
        PaintingWorld w(std::string("sequence-share-") + std::to_string(&c - cases),
                        {.images = {BodyPartImage("body", 200, 150, c.ring), BodyPartImage("head", 120, 100)}});
        ASSERT_TRUE(w.Settle()) << c.what;
        DaublyManager& p = *w.paint;
        ASSERT_EQ(p.totalBlackPixels == 0, c.ring == 0) << c.what;
        const int whiteGoal = int(c.whitePainted * float(p.totalWhitePixels));
        const int blackGoal = int(c.blackPainted * float(p.totalBlackPixels));
        int white = 0, black = 0;
        for (size_t i = 0; i + 3 < p.pixels.size(); i += 4) {
            uint8_t* px = p.pixels.data() + i;
            const bool isWhite = px[0] == 255 && px[1] == 255 && px[2] == 255 && px[3] == 255;
            const bool isBlack = px[0] == 76 && px[1] == 76 && px[2] == 76 && px[3] != 0;
            if ((isWhite && white++ < whiteGoal) || (isBlack && black++ < blackGoal)) px[0] = 200, px[1] = 30, px[2] = 30;
        }
        p.dirtyTiles.MarkAll();  // written here as a tool would, so marked as a tool does
        p.LoadNextImage = false;
        p.StartRoutine(p.TakeScreenShot());
        EXPECT_EQ(p.LoadNextImage, c.done) << c.what;
    }
}
