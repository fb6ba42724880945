// The painting scene run headless for a real character from the asset tree, as a child
// would meet it through `sketchory --paint`: a bucket fill and a pencil stroke on its
// first body part, chosen with the keys, then the saved record and snapshot checked
// against what the canvas rules make of the body-part picture; and the screenshots of the
// opening: where the first body part's drawing is framed, and the character fading in with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "app/scenes/PaintingScenePalette.h"
#include "engine/core/Files.h"
#include "engine/gfx/Png.h"
#include "game/painting/DrawingSnapshot.h"
#include "game/painting/NrbfSaveData.h"
#include "skeleton/Attachment.h"
#include "skeleton/CharacterLoader.h"
#include "skeleton/RegionTextures.h"
#include "skeleton/Skin.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kCharacter = "Ladybug";

struct Picture {
    std::shared_ptr<engine::Texture> texture;
    std::string key;
};

// The first body part's picture, cut from the atlas as the holder cuts it.
Picture FirstBodyPart(const fs::path& folder) {
    auto loaded = skeleton::LoadCharacter(folder);
    if (!loaded) return {};
    const auto& data = *loaded.value.skeletonData;
    const auto& part = loaded.value.rig.slotBodyParts.at(0);
    std::shared_ptr<skeleton::Skin> skin;
    for (const auto& s : data.skins)
        if (s->name != "default") skin = skin ? skin : s;
    if (!skin) skin = data.DefaultSkin();
    auto attachment = skin->GetAttachment(data.FindSlotIndex(part.slot), part.key);
    return {skeleton::ToTexture(*attachment->region), part.key};
}

fs::path CharacterFolder() {
    std::error_code ec;
    for (const auto& category : fs::directory_iterator(fs::path(SKETCHORY_ASSET_DIR) / "Characters", ec))
        if (fs::is_directory(category.path() / kCharacter)) return category.path() / kCharacter;
    return {};
}

// A headless screenshot, row 0 at the bottom like the script's positions.
struct Shot {
    engine::PngImage png;
    engine::Color32 At(int x, int y) const {
        const uint8_t* p = png.pixels.data() + (size_t(y) * png.width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // The body parts' line greys (#4c4c4c, #b3b3b3), as the canvas and the skeleton draw them.
    bool Outline(int x, int y) const {
        const engine::Color32 c = At(x, y);
        return c.r == c.g && c.g == c.b && c.r < 200;
    }
};

// A data folder in which a parent has accepted the privacy notice, so the overlay leaves the
// painting in view.
void AcceptedPrivacy(const fs::path& data) {
    fs::create_directories(data);
    std::ofstream(data / "preferences.json") << R"({"int": {"AcceptPrivacy": 1}})";
}

Shot ReadShot(const fs::path& file) {
    auto bytes = engine::Files::ReadAll(file);
    return {bytes ? engine::DecodePng(*bytes, engine::RowOrder::BottomUp) : engine::PngImage{}};
}
}  // namespace

TEST(PaintingSceneTest, StrokeAndBucketFillOnARealBodyPartAreSaved) {
    const fs::path folder = CharacterFolder();
    if (folder.empty()) GTEST_SKIP() << "the asset tree has no " << kCharacter;
    const Picture part = FirstBodyPart(folder);
    ASSERT_NE(part.texture, nullptr);
    const int w = part.texture->Width(), h = part.texture->Height();
    const std::vector<engine::Color32> image = part.texture->GetPixels32();

    // Where a canvas pixel shows on a 1280 x 720 phone screen: the quad is the picture at 100
    // pixels per unit centred on the attachment, the camera one unit to its right at size
    // max(w, h) / 200 + 0.5 (rounded to 0.1).
    const float size = std::nearbyint((std::max(w, h) / 200.0f + 0.5f) * 10.0f) / 10.0f;
    const float k = 360.0f / size;
    auto screen = [&](int px, int py) {
        return glm::vec2(640 + ((px + 0.5f - w / 2.0f) / 100.0f - 1.0f) * k, 360 + (py + 0.5f - h / 2.0f) / 100.0f * k);
    };
    // The widest row of white interior: the stroke runs along it, the bucket taps its middle.
    int row = -1, left = 0, right = -1;
    for (int y = 0; y < h; ++y) {
        int l = -1, r = -1;
        for (int x = 0; x < w; ++x)
            if (image[size_t(y) * w + x] == engine::Color32{255, 255, 255, 255}) r = x, l = l < 0 ? x : l;
        if (r - l > right - left) row = y, left = l, right = r;
    }
    ASSERT_GE(row, 0) << "the body part has a white interior";
    const int from = left + (right - left) / 4, to = right - (right - left) / 4, mid = (left + right) / 2;

    fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "painting-scene";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ostringstream script;
    auto at = [&](int px, int py) {
        glm::vec2 s = screen(px, py);
        return std::to_string(int(std::lround(s.x))) + " " + std::to_string(int(std::lround(s.y)));
    };
    script << "wait 6s\n"                         // the camera settles, the canvas fades in
           << "key f\nkey 4\n"                    // the bucket, then orange from its colour list
           << "down " << at(mid, row + 20) << "\nup " << at(mid, row + 20) << "\nwait 1s\n"
           << "key p\nkey 2\n"                    // the pencil in red
           << "down " << at(from, row) << "\n";
    for (int i = 1; i <= 8; ++i) script << "move " << at(from + (to - from) * i / 8, row) << "\n";
    script << "up " << at(to, row) << "\nwait 10\n";
    std::ofstream(dir / "script.txt") << script.str();

    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    AcceptedPrivacy(o.dataDir);
    o.scriptFile = (dir / "script.txt").string();
    o.paintCharacter = kCharacter;
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);  // returns after the pending writes have finished
    testing::internal::GetCapturedStdout();

    const fs::path drawings = dir / "data" / folder.filename();
    auto record = Quillby::Sketchory::ReadSaveDataFile(drawings / (part.key + ".dat"));
    ASSERT_TRUE(record) << "the record of the first body part";
    const auto& d = record->data;
    EXPECT_EQ(d.path, (drawings / (part.key + ".png")).string());
    auto png = engine::Files::ReadAll(*d.path);
    ASSERT_TRUE(png);
    EXPECT_EQ(*png, *d.mtexture) << "the .png file is the record's snapshot";
    ASSERT_EQ(d.savedPixels->size(), size_t(w) * h * 4);
    ASSERT_EQ(d.savedPixelsOnlyDrawn->size(), size_t(w) * h * 4);

    // The paint layer: red along the stroke, the bucket's orange shading on every other
    // paintable pixel, the initial marker outside the body part.
    const auto& layer = *d.savedPixelsOnlyDrawn;
    auto layerAt = [&](int x, int y) {
        const uint8_t* p = layer.data() + (size_t(y) * w + x) * 4;
        return engine::Color32{p[0], p[1], p[2], p[3]};
    };
    for (int x = from; x <= to; x += 7) EXPECT_EQ(layerAt(x, row), (engine::Color32{255, 0, 0, 255})) << "stroke at " << x;
    int paintable = 0, filled = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color32 c = layerAt(x, y);
            if (image[size_t(y) * w + x].a >= 100) {
                ++paintable;
                filled += c != engine::Color32{255, 255, 255, 255} && c.a == 255;
            } else if (image[size_t(y) * w + x].a == 0) {
                ASSERT_EQ(c, (engine::Color32{225, 255, 255, 1})) << x << "," << y << " outside stays unpainted";
            }
        }
    EXPECT_GT(paintable, 1000);
    EXPECT_EQ(filled, paintable) << "the bucket reached the whole body part";

    // The snapshot follows from the saved buffers and the picture's initial paint layer.
    std::vector<uint8_t> initial(layer.size());
    for (size_t i = 0; i < image.size(); ++i) {
        engine::Color32 c = image[i];
        if (c.a != 0 && c.r == 255 && c.g == 255 && c.b == 255) c.a = 255;
        const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a >= 200;
        const engine::Color32 v = white ? engine::Color32{255, 255, 255, 255} : engine::Color32{225, 255, 255, 1};
        std::memcpy(initial.data() + i * 4, &v, 4);
    }
    std::vector<uint8_t> expected(layer.size());
    Quillby::Sketchory::BuildDrawingSnapshot(layer, initial, *d.savedPixels, expected);
    engine::PngImage decoded = engine::DecodePng(*d.mtexture, engine::RowOrder::BottomUp);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.pixels, expected);
    EXPECT_EQ(d.targetCamPositionZ, -10.0f);
    // The size is the quad's measured half-extent rounded to 0.1: within one step of ours.
    EXPECT_NEAR(d.targetCamSize, size, 0.11f);
}

// What the child sees of the first body part: its drawing (not just its picture) framed as
// the cameras promise, left of the screen centre, and the rest of the character fading in
// with the canvas; body parts not reached yet stay blank.
TEST(PaintingSceneTest, FirstBodyPartIsFramedAndTheCharacterFadesInWithIt) {
    const fs::path folder = CharacterFolder();
    if (folder.empty()) GTEST_SKIP() << "the asset tree has no " << kCharacter;
    const Picture part = FirstBodyPart(folder);
    ASSERT_NE(part.texture, nullptr);
    const int w = part.texture->Width(), h = part.texture->Height();
    const std::vector<engine::Color32> image = part.texture->GetPixels32();
    int x0 = w, x1 = -1, y0 = h, y1 = -1;  // the drawing's ink box in the picture, y up
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image[size_t(y) * w + x].a != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, 0);

    fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "painting-framing";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Before the opening fade-in (5.1 s), then well after it.
    std::ofstream(dir / "script.txt") << "wait 4s\nscreenshot before.png\nwait 2.5s\nscreenshot after.png\n";
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    AcceptedPrivacy(o.dataDir);
    o.scriptFile = (dir / "script.txt").string();
    o.screenshotDir = dir.string();
    o.paintCharacter = kCharacter;
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    testing::internal::GetCapturedStdout();
    const Shot before = ReadShot(dir / "before.png"), after = ReadShot(dir / "after.png");
    ASSERT_TRUE(before.png.ok && after.png.ok);
    ASSERT_EQ(after.png.width, 1280);
    ASSERT_EQ(after.png.height, 720);

    // The camera looks one unit right of the attachment at size max half-extent + 0.5; the
    // quad is the picture at 100 pixels per unit centred on the attachment.
    const float size = std::nearbyint((std::max(w, h) / 200.0f + 0.5f) * 10.0f) / 10.0f;
    const float k = 360.0f / size;  // screen pixels per world unit
    const float centreX = 640.0f - k, halfW = (x1 + 1 - x0) / 200.0f * k, halfH = (y1 + 1 - y0) / 200.0f * k;
    EXPECT_LE(std::abs((x0 + x1 + 1) / 2.0f - w / 2.0f), 1.0f) << "the picture is cropped evenly around its drawing";
    EXPECT_LE(std::abs((y0 + y1 + 1) / 2.0f - h / 2.0f), 1.0f) << "the picture is cropped evenly around its drawing";

    // Where the outline shows. The character's duplicate legs hang below the body, so the
    // body's left, right and top edges are its own.
    // Left of the palette along the right edge (its bar and open list, in canvas units of
    // 720 / 1008 pixels).
    const int paletteLeft = 1280 - int(std::ceil((app::kPaletteBarWidth + app::kPaletteListReach) * 720.0f / 1008.0f));
    int left = 1280, right = -1, top = -1;
    for (int y = 0; y < 640; ++y)  // below the progress labels
        for (int x = 0; x < paletteLeft; ++x)
            if (after.Outline(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::max(top, y);
    ASSERT_GE(right, 0) << "the canvas faded in";
    const float tolerance = 4.0f;
    EXPECT_NEAR((left + right + 1) / 2.0f, centreX, tolerance) << "the body part's centre, left of the screen centre";
    EXPECT_NEAR(right + 1 - left, 2 * halfW, tolerance);
    EXPECT_NEAR(top + 1, 360.0f + halfH, tolerance) << "the body part's top: it is centred vertically";

    // The rest of the character: its duplicate legs show below the canvas after the fade-in
    // and nothing of it before; the head and antennae (not reached yet) stay blank.
    const int canvasBottom = int(std::lround(360.0f - halfH)) - int(tolerance);
    int legsAfter = 0, rightOfCanvas = 0, anythingBefore = 0;
    const engine::Color32 background = after.At(paletteLeft - 1, 300);
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < paletteLeft; ++x) {
            anythingBefore += before.Outline(x, y);
            if (y < canvasBottom && x > left && x < right) legsAfter += after.Outline(x, y);
            if (x > right + int(tolerance)) rightOfCanvas += after.At(x, y) != background;
        }
    EXPECT_EQ(anythingBefore, 0) << "the canvas and the character wait for the fade-in";
    EXPECT_GT(legsAfter, 200) << "the character's legs below the canvas";
    EXPECT_EQ(rightOfCanvas, 0) << "body parts not reached yet are blank";
}

TEST(PaintingSceneTest, UnknownCharacterStopsTheRun) {
    app::Options o;
    o.headless = true;
    o.frames = 3;
    o.dataDir = (fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "painting-unknown").string();
    o.paintCharacter = "NoSuchCharacter";
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunGame(o), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no character \"NoSuchCharacter\""), std::string::npos);

    const char* argv[] = {"sketchory", "--paint"};
    std::string error;
    EXPECT_FALSE(app::ParseCommandLine(2, argv, &error));
    const char* argv2[] = {"sketchory", "--paint", "Ladybug"};
    auto parsed = app::ParseCommandLine(3, argv2, &error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->paintCharacter, "Ladybug");
}
