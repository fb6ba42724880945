// Tool selection with colours remembered per tool in the preference store, pattern
// preparation and tiling, brush sizes per tool and the rotated brush copies, stickers.
#include <gtest/gtest.h>

#include <set>

#include "PaintingWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/ui/PlayAudio.h"

using namespace paintingtest;
using Quillby::Sketchory::DrawMode;
using Quillby::Sketchory::PlayAudio;

namespace {
// SelectColor goes by two things here: the object's name picks the colour, and the tag
// "MultiColorBtn" picks the rainbow whatever the name is. The default tag therefore makes an
// ordinary colour button.
engine::Object* ColourButton(engine::Engine& e, const std::string& name, const std::string& tag = "Untagged") {
    engine::Object* b = e.CreateObject(name);
    b->tag = tag;
    return b;
}

// A brush whose pixel (x, y) encodes its position, so rotated copies can be told apart.
TexturePtr CodedBrush() {
    auto t = engine::Texture::Create(40, 40);
    // The largest code is 39 * 6 = 234, so no coordinate wraps in its byte. The fixed blue and
    // alpha keep even pixel (0, 0), which is {0, 0, 100, 255}, distinct from the {0, 0, 0, 0} that
    // a rotation leaves where it finds no source pixel.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) t->SetPixel32(x, y, {uint8_t(x * 6), uint8_t(y * 6), 100, 255});
    t->Apply();
    return t;
}
}  // namespace

// One sequence on one world, so each step relies on what the steps before it stored: the pencil's
// text goes from the rainbow to red, back to "Multi", then to an unlisted name, and must survive
// the sticker tool.
TEST(ToolsTest, ColoursAreRememberedPerTool) {
    PaintingWorld w("tools-colours");
    DaublyManager& p = *w.paint;
    engine::Preferences& prefs = w.engine.Prefs();
    p.SetDrawMode(0, false);
    EXPECT_TRUE(p.MultiColor) << "the pencil starts in the rainbow colour";
    p.SelectColor(ColourButton(w.engine, "Red"));
    EXPECT_EQ(prefs.GetString("DefaultModeColor"), "255,0,0,Red");
    p.SetDrawMode(5, false);
    // Overwriting the live colour while another tool is active means the red expected below can
    // only come from the stored text, not from a value left in the field.
    p.paintColor = {1, 2, 3, 255};
    p.SetDrawMode(0, false);
    EXPECT_FALSE(p.MultiColor);
    EXPECT_EQ(p.paintColor, (engine::Color32{255, 0, 0, 255}));
    p.SelectColor(ColourButton(w.engine, "Whatever", "MultiColorBtn"));
    EXPECT_TRUE(p.MultiColor);
    EXPECT_EQ(prefs.GetString("DefaultModeColor"), "Multi");
    // Choosing the rainbow left paintColor at red, so a name without a colour of its own is stored
    // with those numbers: 255,0,0 and then Mauve.
    p.SelectColor(ColourButton(w.engine, "Mauve"));
    EXPECT_EQ(prefs.GetString("DefaultModeColor"), "255,0,0,Mauve") << "an unlisted name keeps the colour but is stored";
    p.SetDrawMode(7, false);
    p.SelectColor(ColourButton(w.engine, "Blue"));
    // The colour itself does change for stickers. Only the store is left alone, so going back to
    // the pencil would not pick up this blue.
    EXPECT_EQ(p.paintColor, (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(prefs.GetString("DefaultModeColor"), "255,0,0,Mauve") << "the sticker tool remembers nothing";
}

TEST(ToolsTest, BrushWithoutARememberedColourSpeaksTheRainbow) {
    PaintingWorld w("tools-brush-voice", {.configure = [](DaublyManager& p) {
                        engine::Object& cam = p.CurrentCam->GetObject();
                        cam.AddComponent<engine::AudioSource>();
                        cam.AddComponent<PlayAudio>()->Multi =
                            engine::AudioClip::FromSamples("Multi", 8000, 1, std::vector<int16_t>(800, 1));
                    }});
    w.engine.Prefs().SetString("CustomModeColor", "");
    w.paint->SetDrawMode(1, false);
    EXPECT_TRUE(w.paint->MultiColor);
    PlayAudio* voice = PlayAudio::OfMainCamera();
    ASSERT_NE(voice, nullptr);
    // The clip holds 800 samples at 8000 Hz, or 0.1 s, which outlasts this one frame. Running many
    // more frames here would let it end before the check.
    w.Frame();
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_EQ(voice->audio->Clip()->Name(), "Multi");
    EXPECT_EQ(w.paint->drawMode, DrawMode::CustomBrush);
}

TEST(ToolsTest, BucketFromTheToolButtonsAndFromItsColourList) {
    // Each row gives the text stored before the selection, the two arguments of SetDrawMode, and
    // the tool, colour and stored text expected afterwards. The same index 2 ends in the pattern
    // fill when the stored name is Multi and in the plain fill for Orange. Coming from the colour
    // list, the third row fills plainly in cyan, yet its stored name turns into Multi.
    const struct Row {
        const char* remembered;
        int mode;
        bool fromSubGrid;
        DrawMode tool;
        engine::Color32 paint;
        const char* rememberedAfter;
    } rows[] = {
        {"0,255,255,Multi", 2, false, DrawMode::FloodFillPattern, {0, 255, 255, 255}, "0,255,255,Multi"},
        {"255,148,16,Orange", 2, false, DrawMode::FloodFill, {255, 148, 16, 255}, "255,148,16,Orange"},
        {"0,255,255,Cyan", 2, true, DrawMode::FloodFill, {0, 255, 255, 255}, "0,255,255,Multi"},
        {"", 2, false, DrawMode::FloodFillPattern, {0, 255, 255, 255}, "0,255,255,Multi"},
    };
    for (const Row& r : rows) {
        PaintingWorld w("tools-bucket", {.configure = [](DaublyManager& p) { p.RainbowPattern = CheckerPicture(8, {255, 0, 0, 255}, {0, 0, 255, 255}); }});
        ASSERT_TRUE(w.Settle());
        // Written after the set-up and directly before the selection, so that SetDrawMode works
        // from this row's text and not from one stored while the world was starting.
        w.engine.Prefs().SetString("FloodFillModeColor", r.remembered);
        w.paint->SetDrawMode(r.mode, r.fromSubGrid);
        EXPECT_EQ(w.paint->drawMode, r.tool) << r.remembered;
        EXPECT_EQ(w.paint->paintColor, r.paint) << r.remembered;
        EXPECT_FALSE(w.paint->MultiColor);
        EXPECT_EQ(w.engine.Prefs().GetString("FloodFillModeColor"), r.rememberedAfter) << r.remembered;
        if (r.tool == DrawMode::FloodFillPattern) {
            // The buffer is square although the canvas is 200 x 150: 200 * 200 * 4 = 160000 bytes,
            // against 120000 for the canvas itself. Code that indexes it must use the longer side
            // as the row length.
            EXPECT_EQ(w.paint->floodFillPatternPixels.size(), size_t(200 * 200 * 4)) << "the rainbow pattern, side max(w, h)";
        }
    }
}

TEST(ToolsTest, RememberedColourTextsParse) {
    // Numbers are cut to a byte, not clamped: 300 - 256 = 44, where clamping would give 255. The
    // name after the third comma plays no part in the result, and alpha is 255 throughout.
    EXPECT_EQ(DaublyManager::ParseRememberedColor("300,0,0,X"), (engine::Color32{44, 0, 0, 255})) << "the low byte of 300";
    EXPECT_EQ(DaublyManager::ParseRememberedColor("199,112,20,Brown"), (engine::Color32{199, 112, 20, 255}));
    // A text that ends early is accepted, and the missing blue counts as 0.
    EXPECT_EQ(DaublyManager::ParseRememberedColor("7,8"), (engine::Color32{7, 8, 0, 255}));
}

// The order of the selections matters, because some tools set sizes and others inherit them. The
// eraser and index 4 are tried straight after the brush, while 32 is still in force, so that an
// unwanted pencil set-up would show up as 20.
TEST(ToolsTest, BrushSizeFollowsTheToolThatSetItUp) {
    PaintingWorld w("tools-sizes", {.configure = [](DaublyManager& p) {
                        p.useCustomBrushes = true;
                        p.customBrushes = {CheckerPicture(64, {10, 20, 30, 255}, {0, 0, 0, 0})};
                    }});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    p.SetDrawMode(1, false);
    EXPECT_EQ(p.brushSize, 32);
    // This value goes with the brush tool's 32 but is not a quarter of it; for the pencil below,
    // 20 and 5 do match. Changing one size does not give the other.
    EXPECT_EQ(p.brushSizeDiv4, 6);
    EXPECT_EQ(p.customBrushes[0]->Width(), 40) << "the brush is scaled to 40 x 40";
    p.SetDrawMode(5, false);
    EXPECT_EQ(p.brushSize, 32) << "the eraser keeps the brush's radius";
    EXPECT_EQ(p.brushSizeDiv4, 6);
    const engine::Color32 colour = p.paintColor;
    // Index 4 ends in the Default mode without running the pencil's set-up. Size and colour stay
    // as the eraser left them, whereas index 0 a few lines down really does bring the size to 20.
    p.SetDrawMode(4, false);
    EXPECT_EQ(p.drawMode, DrawMode::Default) << "ShapeLines is never active";
    EXPECT_EQ(p.brushSize, 32) << "nor does it set up the pencil";
    EXPECT_EQ(p.paintColor, colour);
    p.SetDrawMode(0, false);
    EXPECT_EQ(p.brushSize, 20);
    EXPECT_EQ(p.brushSizeDiv4, 5);
    p.SetDrawMode(3, false);
    EXPECT_EQ(p.brushSize, 20);
}

TEST(ToolsTest, FortyRotatedBrushCopiesInShuffledOrder) {
    PaintingWorld w("tools-rotate", {.configure = [](DaublyManager& p) {
                        p.useCustomBrushes = true;
                        p.customBrushes = {CodedBrush()};
                    }});
    // RotateImage takes the source, the angle in degrees and the slot of RotatedTextures that
    // receives the copy. The first calls use slots 0 and 1 directly, before the brush tool fills
    // all forty.
    DaublyManager& p = *w.paint;
    // 0 degrees gives the brush back unchanged; 45 keeps the centre and blanks the corners.
    p.RotateImage(p.customBrushes[0], 0, 0);
    EXPECT_EQ(p.RotatedTextures[0]->GetPixels32(), p.customBrushes[0]->GetPixels32());
    p.RotateImage(p.customBrushes[0], 45, 1);
    EXPECT_EQ(p.RotatedTextures[1]->GetPixel32(20, 20), p.customBrushes[0]->GetPixel32(20, 20));
    // At 45 degrees a corner, about 20 pixels from the centre on both axes, maps to about 28
    // pixels along one axis. That is beyond the brush's half width of 20, so there is no source
    // pixel and the corner must become fully transparent.
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}})
        EXPECT_EQ(p.RotatedTextures[1]->GetPixel32(x, y), (engine::Color32{0, 0, 0, 0}));

    p.SetDrawMode(1, false);
    ASSERT_EQ(p.RotatedTextures.size(), 40u);
    // Sets compare the copies without regard to their order, which the shuffle changes. The
    // separate vector keeps the order for the last check.
    std::set<std::vector<uint8_t>> made, expected;
    std::vector<std::vector<uint8_t>> order;
    for (auto& t : p.RotatedTextures) {
        // The bytes are copied out because the loop below reuses slot 0 as scratch space and would
        // otherwise change what is compared.
        order.emplace_back(t->GetRawTextureData().begin(), t->GetRawTextureData().end());
        made.insert(order.back());
    }
    // The angles run from 0 to 8 * 39 = 312, so the copies stop short of a full circle and 320 to
    // 352 have none.
    for (int i = 0; i < 40; ++i) {
        p.RotateImage(p.customBrushes[0], 8 * i, 0);
        auto raw = p.RotatedTextures[0]->GetRawTextureData();
        expected.insert(std::vector<uint8_t>(raw.begin(), raw.end()));
    }
    EXPECT_EQ(made, expected) << "one copy per 8 degrees";
    // Slot 0 still holds the 312-degree copy from the loop, so the unrotated one is made again
    // before comparing. The result depends on the random sequence: another seed, or extra draws
    // before the shuffle, could put the 0-degree copy first.
    p.RotateImage(p.customBrushes[0], 0, 0);
    EXPECT_NE(order.front(), std::vector<uint8_t>(p.RotatedTextures[0]->GetRawTextureData().begin(),
                                                  p.RotatedTextures[0]->GetRawTextureData().end()))
        << "with this seed the shuffle moved the 0-degree copy";
}

// The large canvas makes the two size rules give different answers: 1200 / 2.5 = 480 at set-up,
// but 900 / 2.5 = 360, cut to 250, once the roller is selected.
TEST(ToolsTest, RollerPatternIsTiledOverTheCanvas) {
    PaintingWorld w("tools-roller", {.images = {BodyPartImage("body", 1200, 900)}, .configure = [](DaublyManager& p) {
                                         p.useCustomPatterns = true;
                                         p.customPatterns = {CheckerPicture(16, {255, 0, 0, 255}, {0, 255, 0, 255})};
                                     }});
    ASSERT_TRUE(w.Settle(2000));
    DaublyManager& p = *w.paint;
    EXPECT_EQ(p.customPatternWidth, 480) << "the set-up's roller size, (int)(1200 / 2.5), no upper limit";
    p.SetDrawMode(3, false);
    EXPECT_EQ(p.customPatternWidth, 250) << "min(900 / 2.5, 250) at selection";
    // Read only after the selection, which brings the pattern to 250 x 250. The row length of 250
    // used below would be wrong for the earlier size.
    const auto pattern = p.currentPattern->GetPixels32();
    // The points sit on both sides of a tile seam and at the far corner. Column 249 is the last of
    // the first tile and 250 starts again at 0; (1199, 899) maps to pattern pixel (199, 149), so
    // cut-off tiles at the edges are covered too.
    for (auto [k, j] : {std::pair{0, 0}, {249, 3}, {250, 0}, {251, 252}, {1199, 899}}) {
        const engine::Color32 expected = pattern[size_t(j % 250) * 250 + size_t(k % 250)];
        EXPECT_EQ(w.PixelAt(p.temparrayforPattern, k, j), expected) << k << "," << j;
    }
}

TEST(ToolsTest, StickerIsCentredOnTheTouchAndClipped) {
    auto sticker = engine::Texture::Create(64, 64);
    // The right half has a visible colour but alpha 0. If stamping ignored alpha, the 9s would
    // appear on the canvas and the comparison with the earlier pixels would fail.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) sticker->SetPixel32(x, y, x < 32 ? engine::Color32{0, 0, 200, 255} : engine::Color32{9, 9, 9, 0});
    sticker->Apply();
    engine::LogCapture log;
    PaintingWorld w("tools-sticker", {.configure = [&](DaublyManager& p) { p.Stickers = {sticker}; }});
    ASSERT_TRUE(w.Settle());
    DaublyManager& p = *w.paint;
    p.SetDrawMode(7, false);
    const auto before = p.pixels;
    // The touch is closer to the corner than half a sticker, so columns and rows -22 to -1 fall
    // outside the canvas and must be dropped without shifting the rest or wrapping to another row.
    w.Tap(10, 10);
    EXPECT_TRUE(log.Contains("Texture_Width200Texture_Height150"));
    // Scanning to 59 goes past the sticker's last column and row, 41, so the untouched canvas
    // around it is checked as well.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool covered = x <= 41 && y <= 41;          // canvas pixels -22..41 of the 64-pixel sticker
            // The sticker's own column is x + 22. Columns 0 to 9 of the canvas get the opaque half
            // (22 to 31), and columns 10 to 41 lie under the transparent half and keep their old
            // pixels.
            const bool opaque = covered && x - (10 - 32) < 32;  // the sticker's left half
            const engine::Color32 now = w.PixelAt(p.pixels, x, y);
            if (opaque) {
                EXPECT_EQ(now, (engine::Color32{0, 0, 200, 255})) << x << "," << y << ": stamped, transparent canvas too";
                EXPECT_EQ(w.PixelAt(p.toSavePixels, x, y), now);
            } else {
                EXPECT_EQ(now, w.PixelAt(before, x, y)) << x << "," << y;
            }
        }
}
