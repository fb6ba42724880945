// Play without a touch screen, run headless as a child meets it: the focus ring stepping
// over the selection screen's tiles with the arrow keys and Enter opening the character it
// is on; and a stroke painted with the keyboard's pointer, saved exactly as the same stroke
// painted with a finger at the same positions and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/gfx/Png.h"
#include "game/flow/SelectedCharacter.h"
#include "game/painting/NrbfSaveData.h"
#include "game/skin/changeSpineTextures.h"
#include "game/ui/FocusRing.h"

namespace fs = std::filesystem;

namespace {
fs::path Fresh(const std::string& name) {
    fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    return dir;
}

void AcceptedPrivacy(const fs::path& data) {
    std::ofstream(data / "preferences.json") << R"({"int": {"AcceptPrivacy": 1}})";
}

int RunScript(app::Options& o, const fs::path& dir, const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    o.screenshotDir = dir.string();
    testing::internal::CaptureStdout();
    const int status = app::RunGame(o);
    testing::internal::GetCapturedStdout();
    return status;
}

daubly::FocusRing* RingOf(engine::Engine& e) { return e.FindObjectOfType<daubly::FocusRing>(); }

// Pixels of the ring's yellow band within 18 pixels around a rectangle of the screenshot, where
// the ring around it draws its band (and the ring around a neighbour does not reach).
int YellowAround(const fs::path& png, const engine::Rect& r) {
    auto bytes = engine::Files::ReadAll(png);
    if (!bytes) return -1;
    engine::PngImage img = engine::DecodePng(*bytes, engine::RowOrder::BottomUp);
    int found = 0;
    for (int y = int(r.y) - 18; y < int(r.y + r.height) + 18; ++y)
        for (int x = int(r.x) - 18; x < int(r.x + r.width) + 18; ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            if (r.Contains({float(x), float(y)})) continue;  // outside the element only
            const uint8_t* p = img.pixels.data() + (size_t(y) * img.width + x) * 4;
            found += p[0] > 240 && p[1] > 180 && p[1] < 210 && p[2] < 30;
        }
    return found;
}
}  // namespace

TEST(FocusPlayTest, ArrowKeysStepOverTheTilesAndEnterOpensTheOneInTheRing) {
    const fs::path dir = Fresh("focus-tiles");
    AcceptedPrivacy(dir / "data");
    // Frame numbers of the script's commands, for the checks below.
    const std::string script =
        "wait 3.5s\n"           // 1..210: the splash, then the selection screen
        "key right\n"           // 211: shows the ring, moves nothing
        "wait 30\n"             // 212..241
        "screenshot first.png\n"  // 242
        "key right\n"           // 243: one tile on
        "wait 30\n"
        "screenshot second.png\n"  // 274
        "key left\n"            // 275: and back
        "wait 5\n"
        "key right\n"           // 281
        "wait 5\n"
        "key return\n"          // 287: a tap on the tile in the ring
        "wait 1.5s\n";
    std::map<int, std::string> focused;
    std::map<int, engine::Rect> rects;
    std::string chosen, scene;
    app::Options o;
    o.afterFrame = [&](engine::Engine& e, int frame) {
        if (daubly::FocusRing* ring = RingOf(e); ring && ring->Focused()) {
            focused[frame] = ring->Focused()->name;
            if (auto r = ring->FocusedRect()) rects[frame] = *r;
        }
        if (auto* holder = e.FindObjectOfType<Quillby::Sketchory::SelectedCharacter>(true))
            if (auto* rig = holder->CurrentCharacter.Get()) chosen = fs::path(rig->CharacterLocalPath).filename().string();
        if (e.Scenes().ActiveScene()) scene = e.Scenes().ActiveScene()->Name();
    };
    ASSERT_EQ(RunScript(o, dir, script), 0);

    EXPECT_EQ(focused.count(210), 0u) << "no ring before a key asks for it";
    ASSERT_TRUE(focused.count(242));
    ASSERT_TRUE(focused.count(274));
    const std::string first = focused[242], second = focused[274];
    EXPECT_EQ(first.rfind("Tile_", 0), 0u) << first;
    EXPECT_EQ(second.rfind("Tile_", 0), 0u) << second;
    EXPECT_NE(first, second);
    EXPECT_GT(rects[274].x, rects[242].x + rects[242].width - 1) << "the right arrow went to the tile on the right";
    EXPECT_NEAR(rects[274].y, rects[242].y, 1.0f) << "in the same row";
    EXPECT_EQ(focused[280], first) << "the left arrow came back";
    EXPECT_EQ(focused[286], second);
    // The ring shows on the screenshot around the element in it, and not around the other.
    EXPECT_GT(YellowAround(dir / "first.png", rects[242]), 1500);
    EXPECT_GT(YellowAround(dir / "second.png", rects[274]), 1500);
    EXPECT_LT(YellowAround(dir / "second.png", rects[242]), YellowAround(dir / "second.png", rects[274]) / 4);
    // Enter tapped that tile: its character is chosen and the painting scene opens.
    EXPECT_EQ(scene, "Daubly Scene");
    EXPECT_EQ("Tile_" + chosen, second) << "a tile is named after its character's drawing folder";
}

namespace {
// What the game's input saw of the pointer in one frame.
struct PointerFrame {
    int frame;
    bool down, held, up;
    glm::vec2 at;
};

std::string Number(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.9g", double(v));
    return s;
}
}  // namespace

TEST(FocusPlayTest, AStrokeWithTheKeyboardPointerIsSavedAsTheSameStrokeWithAFinger) {
    // The bucket in red fills nothing here: the pencil (p) in red (2) is the stroke's tool.
    const std::string opening =
        "wait 6s\n"   // the camera settles on the first body part, the canvas fades in
        "key p\n"
        "key 2\n";
    // Keyboard: Tab shows the ring, Tab again takes the pointer into the canvas; Space held
    // paints while the arrows move it to the right, then up.
    const std::string keyboard = opening +
                                 "key tab\nkey tab\n"
                                 "keydown space\nkeydown right\nwait 30\nkeyup right\n"
                                 "keydown up\nwait 20\nkeyup up\nkeyup space\nwait 20\n";
    const fs::path keys = Fresh("focus-stroke-keys");
    AcceptedPrivacy(keys / "data");
    std::vector<PointerFrame> seen;
    app::Options a;
    a.paintCharacter = "Ladybug";
    a.afterFrame = [&](engine::Engine& e, int frame) {
        const engine::Input& in = e.GetInput();
        if (in.PointerDown() || in.PointerHeld() || in.PointerUp())
            seen.push_back({frame, in.PointerDown(), in.PointerHeld(), in.PointerUp(), in.PointerPosition()});
    };
    ASSERT_EQ(RunScript(a, keys, keyboard), 0);
    ASSERT_GT(seen.size(), 40u) << "the pointer was held while it moved";
    ASSERT_TRUE(seen.front().down);
    ASSERT_TRUE(seen.back().up);
    EXPECT_GT(seen.back().at.x - seen.front().at.x, 60.0f) << "it went right";
    EXPECT_GT(seen.back().at.y - seen.front().at.y, 30.0f) << "then up";

    // A finger: the same opening, then down, moves and up at those frames and positions.
    std::ostringstream finger;
    finger << opening << "key tab\nkey tab\n";  // frame for frame as the keyboard run
    int next = 6 * 60 + 4 + 1;                  // the frame the next command takes
    for (const PointerFrame& f : seen) {
        if (f.frame > next) finger << "wait " << f.frame - next << "\n";
        const char* verb = f.down ? "down" : f.up ? "up" : "move";
        finger << verb << " " << Number(f.at.x) << " " << Number(f.at.y) << "\n";
        next = f.frame + 1;
    }
    finger << "wait 20\n";
    const fs::path touch = Fresh("focus-stroke-finger");
    AcceptedPrivacy(touch / "data");
    app::Options b;
    b.paintCharacter = "Ladybug";
    ASSERT_EQ(RunScript(b, touch, finger.str()), 0);

    // The same files, byte for byte, and a red stroke in them.
    int records = 0;
    for (const auto& entry : fs::recursive_directory_iterator(keys / "data")) {
        if (entry.path().extension() != ".dat" && entry.path().extension() != ".png") continue;
        const fs::path twin = touch / "data" / fs::relative(entry.path(), keys / "data");
        auto mine = engine::Files::ReadAll(entry.path()), theirs = engine::Files::ReadAll(twin);
        ASSERT_TRUE(mine && theirs) << twin;
        if (entry.path().extension() == ".png") {
            EXPECT_EQ(*mine, *theirs) << entry.path();
            continue;
        }
        ++records;
        auto record = Quillby::Sketchory::ReadSaveDataFile(entry.path());
        auto other = Quillby::Sketchory::ReadSaveDataFile(twin);
        ASSERT_TRUE(record && other);
        EXPECT_EQ(*record->data.savedPixels, *other->data.savedPixels);
        ASSERT_EQ(*record->data.savedPixelsOnlyDrawn, *other->data.savedPixelsOnlyDrawn);
        const auto& layer = *record->data.savedPixelsOnlyDrawn;
        int red = 0;
        for (size_t i = 0; i + 3 < layer.size(); i += 4) red += layer[i] == 255 && layer[i + 1] == 0 && layer[i + 2] == 0;
        EXPECT_GT(red, 500) << "the stroke is on the canvas";
    }
    EXPECT_EQ(records, 1) << "one body part painted, one record";
}

TEST(FocusPlayTest, TheRingReachesTheToolBarsUndoButtonAndEnterThereUndoesTheStroke) {
    const fs::path dir = Fresh("focus-undo");
    AcceptedPrivacy(dir / "data");
    // A keyboard stroke as above; then Tab brings the ring back onto the canvas, two steps
    // right reach the colours and the tool bar (beside the pencil's yellow, the sticker),
    // down to its lowest button (the undo) and on (it stays), up to its top (the brush), down
    // again to the undo.
    std::string script =
        "wait 6s\nkey p\nkey 2\nkey tab\nkey tab\n"
        "keydown space\nkeydown right\nwait 30\nkeyup right\nkeyup space\nwait 20\n"
        "key tab\nkey right\nkey right\n";
    for (auto [key, times] : {std::pair{"down", 8}, {"up", 6}, {"down", 6}})
        for (int i = 0; i < times; ++i) script += std::string("key ") + key + "\n";
    script += "wait 10\nscreenshot undo.png\nkey return\nwait 30\n";
    std::vector<std::string> visited;
    app::Options o;
    o.paintCharacter = "Ladybug";
    o.afterFrame = [&](engine::Engine& e, int) {
        if (daubly::FocusRing* ring = RingOf(e); ring && ring->FocusedRect())
            if (visited.empty() || visited.back() != ring->Focused()->name) visited.push_back(ring->Focused()->name);
    };
    ASSERT_EQ(RunScript(o, dir, script), 0);
    // Along the bar and nowhere else: below its end the ring stays (the colour list's hidden
    // entries are only reached along the list).
    const std::vector<std::string> expected = {
        "PointerArea", "YellowTouch", "StickerTouch", "EraserTouch", "UndoTouch",   "EraserTouch",
        "StickerTouch", "BucketTouch", "RollerTouch", "PencilTouch", "BrushTouch", "PencilTouch",
        "RollerTouch", "BucketTouch", "StickerTouch", "EraserTouch", "UndoTouch"};
    EXPECT_EQ(visited, expected);

    // Enter on it was a tap: the stroke is undone in the saved drawing.
    int records = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "data")) {
        if (entry.path().extension() != ".dat") continue;
        ++records;
        auto record = Quillby::Sketchory::ReadSaveDataFile(entry.path());
        ASSERT_TRUE(record);
        const auto& layer = *record->data.savedPixelsOnlyDrawn;
        int red = 0;
        for (size_t i = 0; i + 3 < layer.size(); i += 4) red += layer[i] == 255 && layer[i + 1] == 0 && layer[i + 2] == 0;
        EXPECT_EQ(red, 0) << "no stroke left after the undo";
    }
    EXPECT_EQ(records, 1) << "the stroke was saved before it was undone";
}
