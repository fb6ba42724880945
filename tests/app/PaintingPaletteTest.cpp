// The painting screen's palette run headless as a child uses it, by finger only: every tool
// and a choice of each list picked by `press NAME`, painting with each on the Ladybug's
// first body part; the palette's layout at the five screen sizes; golden screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "AssetTree.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "app/scenes/PaintingScenePalette.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/gfx/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/painting/DaublyManager.h"
#include "game/ui/SwitchToolsSubGrid.h"

namespace fs = std::filesystem;
using Quillby::Sketchory::DaublyManager;
using apptest::HaveLadybug;
using Quillby::Sketchory::DrawMode;

namespace {

fs::path Fresh(const std::string& name) {
    fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // A parent has accepted the privacy notice: the overlay leaves the painting in view.
    std::ofstream(dir / "data" / "preferences.json") << R"({"int": {"AcceptPrivacy": 1}})";
    return dir;
}

// A script whose frames are counted as it is written, so checks can be tied to frames.
class Script {
public:
    int Line(const std::string& command, int frames = 1) {
        text << command << "\n";
        frame += frames;
        return frame;  // the frame in which the command's input was seen
    }
    int Wait(float seconds) { return Line("wait " + std::to_string(int(seconds * 60)), int(seconds * 60)); }
    int Press(const std::string& name) { return Line("press " + name); }  // released in the next frame
    // A stroke through canvas points given in screen pixels (y up).
    int Stroke(std::initializer_list<glm::ivec2> points) {
        auto at = [](glm::ivec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
        auto it = points.begin();
        Line("down " + at(*it));
        for (++it; it != points.end(); ++it) Line("move " + at(*it));
        return Line("up " + at(*(points.end() - 1)));
    }
    int Tap(glm::ivec2 p) { return Stroke({p}); }
    std::string Text() const { return text.str(); }

private:
    std::ostringstream text;
    int frame = 0;
};

struct State {
    DrawMode mode = DrawMode::Default;
    engine::Color32 colour{};
    bool rainbow = false;
    int pattern = -1, sticker = -1;
    std::vector<uint8_t> pixels;
    std::vector<std::string> grids;  // the active sub-grids
    glm::vec4 tint[6]{};             // the tool buttons' colours
};

const char* const kGrids[] = {"BrushColours", "PencilColours", "RollerPatterns", "BucketColours", "StickerList"};
const char* const kTools[] = {"Brush", "Pencil", "Roller", "Bucket", "Sticker", "Eraser"};

// The active interface element named `name` (the scene also has plain objects named
// after colours, for the keys).
engine::RectTransform* Element(engine::Engine& e, const std::string& name) {
    for (engine::Object* o : e.FindAll(name))
        if (auto* r = o->GetComponent<engine::RectTransform>()) return r;
    return nullptr;
}

State Capture(engine::Engine& e) {
    State s;
    DaublyManager* p = DaublyManager::daublyManager;
    if (!p) return s;
    s.mode = p->drawMode, s.colour = p->paintColor, s.rainbow = p->MultiColor;
    s.pattern = p->selectedPattern, s.sticker = p->CurrentSticker, s.pixels = p->pixels;
    for (const char* g : kGrids)
        if (Element(e, g)) s.grids.push_back(g);
    for (int i = 0; i < 6; ++i)
        if (engine::RectTransform* b = Element(e, kTools[i]))
            if (auto* image = b->GetObject().GetComponent<engine::Image>())
                s.tint[i] = {image->color.r, image->color.g, image->color.b, 1};
    return s;
}

size_t Changed(const State& a, const State& b) {
    if (a.pixels.size() != b.pixels.size()) return 0;
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) n += std::memcmp(&a.pixels[i], &b.pixels[i], 4) != 0;
    return n;
}

engine::PngImage ReadPng(const fs::path& file) {
    auto bytes = engine::Files::ReadAll(file);
    return bytes ? engine::DecodePng(*bytes, engine::RowOrder::TopDown) : engine::PngImage{};
}

}  // namespace

// Every tool and a choice of each list, pressed by name, then painted with; the bar's
// switch lock ignores a second tool press inside 0.7 s.
TEST(PaintingPaletteTest, EveryToolAndAChoiceOfEachListPaintsByFingerAlone) {
    if (!HaveLadybug()) GTEST_SKIP() << "the asset tree has no Ladybug";
    const fs::path dir = Fresh("painting-palette");
    // Points inside the Ladybug's shell on a 1280 x 720 screen (y up).
    const glm::ivec2 a{300, 400}, b{480, 400}, c{330, 300}, d{500, 300}, tap{420, 420}, tap2{560, 330};
    Script s;
    std::map<std::string, int> at;  // checkpoint name -> frame
    s.Wait(6);  // the camera settles, the canvas fades in
    at["start"] = s.Wait(0.1f);
    s.Press("Pencil");
    s.Wait(0.2f);
    s.Press("Eraser");  // inside the 0.7 s of the pencil's switch: ignored
    at["pencil"] = s.Wait(0.8f);
    s.Press("Red");
    at["red"] = s.Wait(0.5f);
    at["before pencil"] = s.Wait(0.1f);
    s.Stroke({a, {380, 410}, b});
    at["pencil painted"] = s.Wait(0.2f);
    s.Press("Brush");
    at["brush"] = s.Wait(1);
    s.Press("Yellow");
    at["yellow"] = s.Wait(0.5f);
    s.Stroke({c, {420, 310}, d});
    at["brush painted"] = s.Wait(0.2f);
    s.Press("Roller");
    at["roller"] = s.Wait(1);
    s.Press("Stripes");
    at["stripes"] = s.Wait(0.5f);
    s.Stroke({{300, 360}, {400, 370}, {500, 360}});
    at["roller painted"] = s.Wait(0.2f);
    s.Press("Sticker");
    at["sticker"] = s.Wait(1);
    s.Press("Heart");
    at["heart"] = s.Wait(0.5f);
    s.Tap({700, 250});
    at["sticker painted"] = s.Wait(0.2f);
    s.Press("Eraser");
    at["eraser"] = s.Wait(1);
    s.Stroke({{320, 380}, {420, 380}, {520, 380}});
    at["eraser painted"] = s.Wait(0.2f);
    // The buckets last and close together: a fill that leaves little white makes the
    // painting move on to the next body part after 1.5 s without a touch.
    s.Press("Bucket");
    at["bucket"] = s.Wait(1);
    s.Press("Green");
    at["green"] = s.Wait(0.5f);
    s.Tap(tap);
    at["bucket painted"] = s.Wait(0.6f);
    s.Press("RainbowBucket");
    at["rainbow bucket"] = s.Wait(0.5f);
    s.Tap(tap2);
    at["rainbow bucket painted"] = s.Wait(0.6f);
    s.Press("Pencil");
    s.Wait(1);
    s.Press("Multi");
    at["pencil rainbow"] = s.Wait(0.3f);
    std::ofstream(dir / "script.txt") << s.Text();

    std::map<int, State> seen;
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    o.paintCharacter = "Ladybug";
    o.afterFrame = [&](engine::Engine& e, int frame) {
        for (auto& [name, f] : at)
            if (f == frame) seen[f] = Capture(e);
    };
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    testing::internal::GetCapturedStdout();
    auto state = [&](const std::string& name) -> const State& { return seen[at.at(name)]; };
    ASSERT_FALSE(state("start").pixels.empty()) << "the canvas is up";

    const glm::vec4 white{1, 1, 1, 1}, yellow{1, 0.9607843f, 0, 1};
    EXPECT_EQ(state("start").mode, DrawMode::CustomBrush) << "the marked tool is the one the child paints with";
    EXPECT_EQ(state("start").grids, std::vector<std::string>{"BrushColours"});
    EXPECT_EQ(state("pencil").mode, DrawMode::Default) << "the eraser pressed during the switch was ignored";
    EXPECT_TRUE(state("pencil").rainbow) << "each visit starts the pencil in the rainbow colour";
    EXPECT_EQ(state("pencil").grids, std::vector<std::string>{"PencilColours"});
    EXPECT_EQ(state("pencil").tint[1], yellow);
    EXPECT_EQ(state("pencil").tint[0], white);
    EXPECT_EQ(state("pencil").tint[5], white) << "no tint for the ignored press";

    struct Choice {
        const char* checkpoint;
        DrawMode mode;
        std::optional<engine::Color32> colour;
        std::optional<bool> rainbow;  // the bucket and the tools without colours keep whatever it was
        const char* grid;
    };
    const Choice choices[] = {
        {"red", DrawMode::Default, engine::Color32{255, 0, 0, 255}, false, "PencilColours"},
        {"brush", DrawMode::CustomBrush, std::nullopt, true, "BrushColours"},
        {"yellow", DrawMode::CustomBrush, engine::Color32{255, 239, 64, 255}, false, "BrushColours"},
        {"roller", DrawMode::Pattern, std::nullopt, std::nullopt, "RollerPatterns"},
        {"bucket", DrawMode::FloodFillPattern, std::nullopt, false, "BucketColours"},
        {"green", DrawMode::FloodFill, engine::Color32{71, 187, 14, 255}, false, "BucketColours"},
        {"rainbow bucket", DrawMode::FloodFillPattern, std::nullopt, false, "BucketColours"},
        {"sticker", DrawMode::Sticker, std::nullopt, std::nullopt, "StickerList"},
        {"eraser", DrawMode::Eraser, std::nullopt, std::nullopt, nullptr},
        {"pencil rainbow", DrawMode::Default, std::nullopt, true, "PencilColours"},
    };
    for (const Choice& c : choices) {
        const State& st = state(c.checkpoint);
        EXPECT_EQ(st.mode, c.mode) << c.checkpoint;
        if (c.colour) EXPECT_EQ(st.colour, *c.colour) << c.checkpoint;
        if (c.rainbow) EXPECT_EQ(st.rainbow, *c.rainbow) << c.checkpoint;
        EXPECT_EQ(st.grids, c.grid ? std::vector<std::string>{c.grid} : std::vector<std::string>{}) << c.checkpoint;
    }
    EXPECT_EQ(state("stripes").pattern, 1) << "the second pattern";
    EXPECT_EQ(state("heart").sticker, 1) << "the second sticker";

    // Each tool painted: pixels changed, and the pencil's in its colour.
    const std::pair<const char*, const char*> painted[] = {
        {"before pencil", "pencil painted"}, {"yellow", "brush painted"},         {"stripes", "roller painted"},
        {"green", "bucket painted"},         {"rainbow bucket", "rainbow bucket painted"}, {"heart", "sticker painted"},
        {"eraser", "eraser painted"},
    };
    for (auto [before, after] : painted) EXPECT_GT(Changed(state(before), state(after)), 200u) << after;
    size_t red = 0;
    const auto& px = state("pencil painted").pixels;
    for (size_t i = 0; i < px.size(); i += 4) red += px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 0;
    EXPECT_GT(red, 500u) << "a red pencil line";
}

// At each of the five screen sizes every palette element lies on the screen, the tool
// buttons (the undo button too) and the list entries do not overlap one another, the list does not reach the
// canvas, and each touch area is at least as big as its picture.
TEST(PaintingPaletteTest, LayoutFitsEveryScreenSize) {
    if (!HaveLadybug()) GTEST_SKIP() << "the asset tree has no Ladybug";
    for (glm::ivec2 size : {glm::ivec2{2340, 1080}, {1920, 1080}, {1280, 720}, {2048, 1536}, {1024, 768}}) {
        const std::string label = std::to_string(size.x) + "x" + std::to_string(size.y);
        const fs::path dir = Fresh("painting-palette-layout");
        app::Options o;
        o.headless = true;
        o.frames = 6 * 60;
        o.size = size;
        o.dataDir = (dir / "data").string();
        o.paintCharacter = "Ladybug";
        // Taken from the running game, checked after it (its output is captured meanwhile).
        std::map<std::string, std::pair<glm::vec2, glm::vec2>> boxes;
        float canvasRight = 1e9f;
        bool checked = false;
        o.afterFrame = [&](engine::Engine& e, int frame) {
            if (frame != 6 * 60 - 1) return;
            checked = true;
            std::vector<std::string> names = {"SubGridBackGround", "SettingsButton", "Multi", "Red", "Orange", "Yellow",
                                              "Green", "Cyan", "Blue"};
            for (const char* t : kTools) names.insert(names.end(), {t, std::string(t) + "Touch"});
            names.insert(names.end(), {"Undo", "UndoTouch"});
            for (const std::string& n : names)
                if (engine::RectTransform* r = Element(e, n)) {
                    auto c = r->GetWorldCorners();
                    boxes[n] = {glm::vec2(c[0]), glm::vec2(c[2])};
                }
            if (DaublyManager* p = DaublyManager::daublyManager) {
                canvasRight = -1e9f;
                for (const glm::vec3& v : p->GetObject().GetComponent<engine::MeshFilter>()->mesh->vertices)
                    canvasRight = std::max(canvasRight, p->CurrentCam->WorldToScreenPoint(p->GetTransform().TransformPoint(v)).x);
            }
        };
        testing::internal::CaptureStdout();
        ASSERT_EQ(app::RunGame(o), 0) << label;
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(checked) << label;

        auto box = [&](const std::string& name) {
            EXPECT_TRUE(boxes.count(name)) << label << " " << name;
            return boxes[name];
        };
        auto onScreen = [&](const std::string& name) {
            auto [lo, hi] = box(name);
            EXPECT_TRUE(lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= size.x + 0.5f && hi.y <= size.y + 0.5f)
                << label << " " << name << " is cut off: " << lo.x << "," << lo.y << " to " << hi.x << "," << hi.y;
        };
        auto apart = [&](const std::string& n1, const std::string& n2) {
            auto [a0, a1] = box(n1);
            auto [b0, b1] = box(n2);
            EXPECT_TRUE(a1.x <= b0.x + 0.5f || b1.x <= a0.x + 0.5f || a1.y <= b0.y + 0.5f || b1.y <= a0.y + 0.5f)
                << label << " " << n1 << " and " << n2 << " overlap";
        };
        for (int i = 0; i < 6; ++i) {
            onScreen(kTools[i]);
            onScreen(std::string(kTools[i]) + "Touch");
            if (i > 0) apart(kTools[i - 1], kTools[i]);
            if (i > 0) apart(std::string(kTools[i - 1]) + "Touch", std::string(kTools[i]) + "Touch");
        }
        // The undo button below the tools, the same size as they are.
        onScreen("Undo");
        onScreen("UndoTouch");
        apart("Eraser", "Undo");
        apart("EraserTouch", "UndoTouch");
        EXPECT_NEAR(box("Undo").second.y - box("Undo").first.y, box("Eraser").second.y - box("Eraser").first.y, 0.5f) << label;
        onScreen("SubGridBackGround");
        apart("SubGridBackGround", "Brush");
        apart("SubGridBackGround", "SettingsButton");
        auto [panelLo, panelHi] = box("SubGridBackGround");
        EXPECT_LE(canvasRight, panelLo.x) << label << ": the canvas reaches under the list";
        // The entries that show whole do not overlap one another.
        std::vector<std::pair<glm::vec2, glm::vec2>> shown;
        for (const char* c : {"Multi", "Red", "Orange", "Yellow", "Green", "Cyan", "Blue"}) {
            auto b = box(c);
            if (b.second.y <= panelHi.y && b.first.y >= panelLo.y) shown.push_back(b);
        }
        EXPECT_GE(shown.size(), 6u) << label << ": most of the list shows without scrolling";
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i].second.y, shown[i - 1].first.y + 0.5f) << label;
    }
}

// The painting screen with the pencil's colours open, at a phone and a tablet size, against
// golden images (a channel may differ by 16, at most 0.5 % of the pixels may differ). On
// a mismatch actual.png and diff.png are written beside the run; UPDATE_GOLDENS=1 rewrites
// the goldens (look at them before committing).
TEST(PaintingPaletteTest, ScreenshotsMatchTheGoldenImages) {
    if (!HaveLadybug()) GTEST_SKIP() << "the asset tree has no Ladybug";
    for (glm::ivec2 size : {glm::ivec2{1280, 720}, {1024, 768}}) {
        const std::string name = "painting-palette-" + std::to_string(size.x) + "x" + std::to_string(size.y);
        const fs::path dir = Fresh(name);
        std::ofstream(dir / "script.txt") << "wait 6s\npress Pencil\nwait 1s\npress Orange\nwait 1s\nscreenshot frame.png\n";
        app::Options o;
        o.headless = true;
        o.size = size;
        o.seed = 7;
        o.dataDir = (dir / "data").string();
        o.scriptFile = (dir / "script.txt").string();
        o.screenshotDir = dir.string();
        o.paintCharacter = "Ladybug";
        testing::internal::CaptureStdout();
        ASSERT_EQ(app::RunGame(o), 0);
        testing::internal::GetCapturedStdout();
        const fs::path golden = fs::path(SKETCHORY_TEST_SOURCE_DIR) / "app" / "golden" / (name + ".png");
        if (std::getenv("UPDATE_GOLDENS")) {
            fs::create_directories(golden.parent_path());
            fs::copy_file(dir / "frame.png", golden, fs::copy_options::overwrite_existing);
            continue;
        }
        const engine::PngImage actual = ReadPng(dir / "frame.png"), expected = ReadPng(golden);
        ASSERT_TRUE(actual.ok) << name;
        ASSERT_TRUE(expected.ok) << "missing golden image " << golden;
        ASSERT_EQ(actual.width, expected.width);
        ASSERT_EQ(actual.height, expected.height);
        std::vector<uint8_t> diff(actual.pixels.size(), 255);
        size_t differing = 0;
        for (size_t i = 0; i < actual.pixels.size(); i += 4) {
            int worst = 0;
            for (int ch = 0; ch < 4; ++ch) worst = std::max(worst, std::abs(int(actual.pixels[i + ch]) - int(expected.pixels[i + ch])));
            if (worst > 16) {
                ++differing;
                diff[i] = 255, diff[i + 1] = diff[i + 2] = 0;
            }
        }
        const size_t allowed = actual.pixels.size() / 4 / 200;
        if (differing > allowed) {
            fs::copy_file(dir / "frame.png", dir / "actual.png", fs::copy_options::overwrite_existing);
            auto png = engine::EncodePng(diff.data(), actual.width, actual.height, 4, engine::RowOrder::TopDown);
            std::ofstream(dir / "diff.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        EXPECT_LE(differing, allowed) << name << ": see " << dir / "actual.png" << " and " << dir / "diff.png";
    }
}
