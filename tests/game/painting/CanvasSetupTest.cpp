// The canvas coming up: creation, start-up checks and their messages, the canvas size, the
// clearing image read into buffers and counts, the quad and camera framing, clearing.
#include <gtest/gtest.h>

#include "PaintingWorld.h"
#include "game/painting/PaintManager.h"
#include "game/services/Advertising.h"

using namespace paintingtest;
using Quillby::Sketchory::DrawMode;

// Settles a canvas on the default image, then derives the expected buffers and counts from that
// image pixel by pixel, so the checks follow the image's content instead of fixed totals.
TEST(CanvasSetupTest, BodyPartImageBecomesTheCanvas) {
    PaintingWorld w("setup-basic");
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    const TexturePtr image = w.holder->images[0];
    ASSERT_EQ(p.texWidth, 200);
    ASSERT_EQ(p.texHeight, 150);
    EXPECT_TRUE(p.usingClearingImage);
    EXPECT_EQ(p.drawingTexture, p.myRenderer->material->GetTexture("_MainTex"));
    EXPECT_EQ(p.drawingTexture->Width(), 200);
    EXPECT_NE(p.drawingTexture, image) << "the body-part image itself is never painted on";

    // The three counts are not exclusive: a pixel counted as grey or white is also counted as
    // coloured when its alpha is not zero.
    int grey = 0, white = 0, coloured = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const engine::Color32 c = image->GetPixel32(x, y);
            grey += c == kOutline;
            white += c == kWhite;
            coloured += c.a != 0;
            EXPECT_EQ(w.PixelAt(p.clearPixels, x, y), c);
            const engine::Color32 layer = c == kWhite ? kWhite : engine::Color32{225, 255, 255, 1};
            // In the layer, white stays as it is and every other pixel, outline or transparent,
            // becomes 225, 255, 255 with alpha 1. The assertion ends the test at the first wrong
            // pixel instead of reporting up to 30,000 of them.
            ASSERT_EQ(w.PixelAt(p.toSavePixels, x, y), layer) << x << "," << y;
            ASSERT_EQ(w.PixelAt(p.toSaveClearPixels, x, y), layer);
        }
    EXPECT_EQ(p.totalBlackPixels, grey);
    EXPECT_EQ(p.totalWhitePixels, white);
    EXPECT_EQ(p.totalcolorPixels, coloured);
    EXPECT_EQ(p.totalLightBluePixels, 0);
    // Before any stroke the working buffer, the clearing buffer and the texture's raw bytes are
    // all the same.
    EXPECT_EQ(p.pixels, p.clearPixels);
    EXPECT_EQ(std::vector<uint8_t>(p.drawingTexture->GetRawTextureData().begin(), p.drawingTexture->GetRawTextureData().end()),
              p.pixels);
    EXPECT_EQ(p.tex->Width(), 200);
    // The request counter is static and may already hold requests from other worlds in this
    // process, so only a lower bound can be checked.
    EXPECT_GE(Quillby::Sketchory::Advertising::BannerRequests(), 1) << "the banner is asked for on the first frame";
}

TEST(CanvasSetupTest, ClearingImageEdgePixels) {
    // One pixel of each kind the reading rules single out, on a transparent 16 x 16 image.
    auto image = engine::Texture::Create(16, 16);
    image->name = "body";
    // For the source pixel in, clear is what clearPixels must hold and layer what toSavePixels
    // must hold. Each row has its own x, so the four cases do not overwrite each other.
    const struct Row {
        int x;
        engine::Color32 in, clear, layer;
    } rows[] = {
        {1, {255, 255, 255, 10}, {255, 255, 255, 255}, {255, 255, 255, 255}},  // faint white: opaque in both
        {2, {255, 255, 255, 0}, {255, 255, 255, 0}, {225, 255, 255, 1}},       // transparent white stays outside
        {3, {76, 76, 76, 255}, {76, 76, 76, 255}, {225, 255, 255, 1}},         // outline
        {4, {0, 0, 0, 128}, {0, 0, 0, 128}, {225, 255, 255, 1}},               // translucent
    };
    // The pixels are written before the world receives the image, so they are in place when the
    // canvas reads it.
    for (const Row& r : rows) image->SetPixel32(r.x, 5, r.in);
    PaintingWorld w("setup-edge-pixels", {.images = {image}});
    ASSERT_TRUE(w.Settle());
    for (const Row& r : rows) {
        EXPECT_EQ(w.PixelAt(w.paint->clearPixels, r.x, 5), r.clear) << r.x;
        EXPECT_EQ(w.PixelAt(w.paint->toSavePixels, r.x, 5), r.layer) << r.x;
    }
    EXPECT_EQ(w.paint->totalcolorPixels, 3) << "alpha 10, 255 and 128";
    // White is counted from the source pixel, not from the result: the pixel at x = 1 ends as
    // opaque white in clearPixels, yet its source alpha of 10 keeps it out of this total.
    EXPECT_EQ(w.paint->totalWhitePixels, 0) << "the faint white pixel is coloured, not white";
    EXPECT_EQ(w.paint->totalBlackPixels, 1);
    // The three coloured pixels split into one outline and two light blue ones; the transparent
    // white pixel, with alpha 0, is in none of the totals.
    EXPECT_EQ(w.paint->totalLightBluePixels, 2) << "alpha 10 and 128";
}

TEST(CanvasSetupTest, TabletAndBrushQualityFromTheDevice) {
    const struct Row {
        // The tablet flag is expected at both ends of the aspect range, 1.33 and 2.17, but not at
        // 1.6 or 1.78. For the brush, 3000 MB is still low quality and 3001 MB is high, so the
        // limit itself does not qualify.
        glm::ivec2 screen;
        int memory;
        bool tablet, hiQuality;
    } rows[] = {
        {{2048, 1536}, 3000, true, false},   // 1.33: a 4:3 screen
        {{1920, 1080}, 3001, false, true},   // 1.78
        {{2560, 1600}, 1024, false, false},  // 1.6
        {{2340, 1080}, 4096, true, true},    // 2.17
    };
    for (const Row& r : rows) {
        // There is no Settle here: both flags must already be set when the world has been built.
        PaintingWorld w("setup-device", {.screen = r.screen, .memoryMB = r.memory});
        EXPECT_EQ(w.paint->isTablet, r.tablet) << r.screen.x << "x" << r.screen.y;
        EXPECT_EQ(w.paint->hiQualityBrush, r.hiQuality) << r.memory << " MB";
    }
}

TEST(CanvasSetupTest, OverrideResolutionIsClampedThenReplacedByTheImage) {
    // Only 5000 and -1 bring the clamping message; 2 and 640 pass without it. The final width is
    // 200 in all four cases.
    const struct Row {
        int width;
        bool message;
    } rows[] = {{5000, true}, {2, false}, {-1, true}, {640, false}};
    for (const Row& r : rows) {
        // The capture has to exist before the world, because the message is logged while the
        // canvas comes up.
        engine::LogCapture log;
        PaintingWorld w("setup-override", {.configure = [&](DaublyManager& p) {
                            p.overrideResolution = true;
                            p.overrideWidth = r.width;
                            p.overrideHeight = 720;
                        }});
        ASSERT_TRUE(w.Settle());
        EXPECT_EQ(log.Contains("overrideWidth or overrideWidth is invalid - clamping to 4 or 4096"), r.message) << r.width;
        EXPECT_EQ(w.paint->texWidth, 200) << "the body-part image's size wins";
    }
}

TEST(CanvasSetupTest, QuadFramesTheBodyPartWithTheCamera) {
    // 100 pixels of the image are one world unit: a 460 x 220 image has half-extents 2.3 x 1.1.
    for (bool tablet : {false, true}) {
        // The two screens have aspects 1.33 and 1.78, which select the tablet and the non-tablet
        // framing.
        PaintingWorld w("setup-frame", {.screen = tablet ? glm::ivec2(1440, 1080) : glm::ivec2(1280, 720),
                                        .images = {BodyPartImage("body", 460, 220)}});
        ASSERT_TRUE(w.Settle());
        DaublyManager& p = *w.paint;
        const engine::Bounds b = w.canvasObject->GetComponent<engine::MeshFilter>()->mesh->bounds;
        EXPECT_NEAR(b.extents.x, 2.3f, 1e-3);
        EXPECT_NEAR(b.extents.y, 1.1f, 1e-3);
        EXPECT_FLOAT_EQ(p.targetCamSize, tablet ? 3.3f : 2.8f);
        // Compared exactly: once settled, the camera has the target size itself, not a value still
        // moving towards it.
        EXPECT_EQ(p.CurrentCam->orthographicSize, p.targetCamSize);
        const glm::vec3 att = w.rig->GetAttachmentOfSlot(0);
        EXPECT_EQ(att.z, 0.0f);
        // The camera aims to the right of the attachment, by 1.3 units on a tablet and 1.0
        // otherwise, so the body part appears left of the middle of the view.
        EXPECT_NEAR(p.targetCamPosition.x, att.x + (tablet ? 1.3f : 1.0f), 1e-5);
        EXPECT_NEAR(p.targetCamPosition.y, att.y, 1e-5);
        EXPECT_EQ(p.targetCamPosition.z, -10.0f);
        // The quad's bounds centre sits on the attachment, behind the character.
        const glm::vec3 centre = w.canvasObject->GetTransform().TransformPoint(b.center);
        // The bounds centre is taken to world space first, so the check holds wherever the mesh's
        // own origin lies within the quad.
        EXPECT_NEAR(centre.x, att.x, 1e-4);
        EXPECT_NEAR(centre.y, att.y, 1e-4);
        EXPECT_NEAR(centre.z, 1.0f, 1e-4);
        EXPECT_FALSE(p.myRenderer->rendererEnabled) << "shown by the start effect's fade-in";
        // The fill overlay is a plane of the quad's size in front of it.
        ASSERT_NE(p.floodFillMesh, nullptr);
        EXPECT_NEAR(p.floodFillMesh->bounds.extents.x, 2.3f, 1e-3);
        // With the camera at z = -10 and the quad at z = 1, an overlay at -0.3 lies between them.
        EXPECT_NEAR(p.MatObj->GetTransform().Position().z, -0.3f, 1e-6);
        EXPECT_EQ(p.RefCam->GetTransform().Position(), p.CurrentCam->GetTransform().Position());
    }
}

TEST(CanvasSetupTest, StartUpChecksReportAndSwitchOptionsOff) {
    engine::LogCapture log;
    // The settings are applied before the start-up checks run, so one creation meets all of these
    // conditions together.
    PaintingWorld w("setup-checks", {.configure = [](DaublyManager& p) {
                        p.CurrentCam = nullptr;
                        p.RefCam = nullptr;
                        p.PaintingLayer = 0;
                        p.useCustomBrushes = true;
                        p.useCustomPatterns = true;
                        p.useMaskImage = true;
                        p.overrideResolution = true;
                        p.getAreaSize = true;
                        p.useThreshold = true;
                        p.targetTexture = "_PaintTex";
                    }});
    for (const char* text : {"Camera Not Found", "RefCamera Not Found", "Assign Some Painting Layer to draw on canvas",
                             "useCustomBrushes is enabled, but no custombrushes assigned to array, disabling customBrushes",
                             "useCustomPatterns is enabled, but no customPatterns assigned to array, disabling useCustomPatterns",
                             "maskImage is not assigned. Setting 'useMaskImage' to false",
                             "overrideResolution cannot be used, when useMaskImage is true",
                             "getAreaSize is enabled, but both useThreshold or useMaskLayerOnly are not enabled, getAreaSize might not work",
                             "Fatal error: Current shader doesn't have a property: '_PaintTex'"})
        EXPECT_EQ(ExactLines(log, text), 1u) << text;
    // These three options lack the brushes, patterns or image they need, so start-up turns them
    // off instead of leaving them on with nothing to use.
    EXPECT_FALSE(w.paint->useCustomBrushes);
    EXPECT_FALSE(w.paint->useCustomPatterns);
    EXPECT_FALSE(w.paint->useMaskImage);
    // The brush textures are still built, 40 of them, so creation goes on after the reported
    // errors.
    EXPECT_EQ(w.paint->RotatedTextures.size(), 40u);
    w.Frames(3);  // carries on without cameras
}

TEST(CanvasSetupTest, CreationResetsTheToolPreferences) {
    engine::Engine scratch;  // values left over from an earlier visit
    PaintingWorld w("setup-prefs");
    engine::Preferences& prefs = w.engine.Prefs();
    EXPECT_EQ(prefs.GetString("DefaultModeColor"), "Multi");
    EXPECT_EQ(prefs.GetString("CustomModeColor"), "Multi");
    EXPECT_EQ(prefs.GetString("FloodFillModeColor"), "0,255,255,Multi");
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs.GetInt("PatternModeTexture", -1), 0);
    EXPECT_EQ(prefs.GetInt("FloodPatternModeTexture", -1), 0);
    EXPECT_EQ(DaublyManager::daublyManager, w.paint);
    EXPECT_EQ(w.paint->SavePath, (w.DrawingFolder() / "body.dat").string());
}

// Clearing has to restore two buffers, the visible pixels and the layer to save, each from its own
// clear copy.
TEST(CanvasSetupTest, ClearImageGivesBackTheClearingImageAfterStrokes) {
    PaintingWorld w("setup-clear");
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    p.MultiColor = false;
    w.Down(100, 75);
    w.Move(140, 80);
    w.Up(140, 80);
    // Without this check the test could pass for nothing, since the pixels equal the clearing
    // image before any stroke.
    ASSERT_NE(p.pixels, p.clearPixels) << "the stroke painted";
    p.ClearImage(true);
    EXPECT_EQ(p.pixels, p.clearPixels);
    EXPECT_EQ(p.toSavePixels, p.toSaveClearPixels);
}

TEST(CanvasSetupTest, ToolsGridShowsOnlyOnTheFirstBodyPart) {
    // The objects are made inside the configure step, because they need the world's engine and
    // must be assigned before start-up; these pointers keep them reachable afterwards.
    engine::Object* grid = nullptr;
    engine::Object* top = nullptr;
    PaintingWorld w("setup-grid", {.configure = [&](DaublyManager& p) {
                        grid = p.GetEngine().CreateObject("ToolsGrid");
                        top = p.GetEngine().CreateObject("TopButtons");
                        // Both start hidden, so finding them active later proves that the canvas
                        // showed them.
                        grid->SetActive(false);
                        top->SetActive(false);
                        p.toolsGridHolder = grid;
                        p.topBtnsHolder = top;
                    }});
    EXPECT_TRUE(grid->ActiveSelf());
    EXPECT_TRUE(top->ActiveSelf());
    // Hiding only the buttons shows that the call looks at the grid: while the grid is active, the
    // buttons are not brought back.
    top->SetActive(false);
    w.paint->EnableToolsGrid();
    EXPECT_FALSE(top->ActiveSelf()) << "the palette is already active: nothing changes";
    // With the grid hidden again, the shape index is the only thing left that can stop it from
    // being shown.
    grid->SetActive(false);
    w.paint->ShapeIndex = 1;
    w.paint->EnableToolsGrid();
    EXPECT_FALSE(grid->ActiveSelf()) << "not on a later body part";
}

TEST(CanvasSetupTest, PaintManagerHandsTheCanvasOn) {
    PaintingWorld w("setup-paint-manager");
    engine::LogCapture log;
    // The counter is static, so the test compares against its value beforehand instead of
    // expecting a fixed number.
    const int interstitials = Quillby::Sketchory::Advertising::InterstitialRequests();
    engine::Object* a = w.engine.CreateObject("Holder A");
    // Being inactive holds the component back until its reference is assigned; activating the
    // object then starts it. Holder B is active from the beginning, so its component starts as
    // soon as it is added, with no reference.
    a->SetActive(false);
    a->AddComponent<Quillby::Sketchory::PaintManager>()->DaublyManagerReference = w.paint;
    a->SetActive(true);
    EXPECT_EQ(Quillby::Sketchory::PaintManager::mobilePaint, w.paint);
    EXPECT_EQ(Quillby::Sketchory::Advertising::InterstitialRequests(), interstitials + 1);
    w.engine.CreateObject("Holder B")->AddComponent<Quillby::Sketchory::PaintManager>();
    EXPECT_TRUE(log.Contains("No MobilePaint assigned at Holder B"));
    // The missing reference replaces the pointer left by Holder A, so the static does not keep an
    // earlier canvas.
    EXPECT_EQ(Quillby::Sketchory::PaintManager::mobilePaint, nullptr) << "stored also when missing";
}
