// docs/journey.txt run headless on a fresh data folder, as the docs say to run it: the
// scenes it passes through in order, what the screenshots of each scene show, the
// completion record, the painted thumbnail and the events in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/gfx/Png.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/skin/changeSpineTextures.h"

namespace fs = std::filesystem;

namespace {
engine::PngImage Shot(const fs::path& file) {
    auto bytes = engine::Files::ReadAll(file);
    return bytes ? engine::DecodePng(*bytes, engine::RowOrder::BottomUp) : engine::PngImage{};
}

// Pixels near a colour (each channel within 40).
int CountNear(const engine::PngImage& png, int r, int g, int b) {
    int n = 0;
    for (size_t i = 0; i + 3 < png.pixels.size(); i += 4)
        n += std::abs(png.pixels[i] - r) < 40 && std::abs(png.pixels[i + 1] - g) < 40 && std::abs(png.pixels[i + 2] - b) < 40;
    return n;
}

std::vector<nlohmann::json> Events(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}
}  // namespace

TEST(JourneyTest, FromLaunchThroughAColouredCharacterToTheNextOne) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "journey";
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (fs::path(SKETCHORY_TEST_SOURCE_DIR) / ".." / "docs" / "journey.txt").string();
    o.screenshotDir = (dir / "shots").string();
    std::vector<std::string> scenes;  // full-screen scenes in the order they became active
    std::vector<std::string> characters;  // the chosen characters in order
    o.afterFrame = [&](engine::Engine& e, int) {
        engine::Scene* active = e.Scenes().ActiveScene();
        const std::string name = active ? active->Name() : "";
        // The overlay may be the active scene for the frames between the painting scene's
        // unload and the animation scene's load; the full-screen scenes are what counts.
        if (name != "Quillby" && (scenes.empty() || scenes.back() != name)) scenes.push_back(name);
        auto* services = Quillby::Sketchory::ServiceManager::instance();
        auto* holder = services ? services->selectedCharacter.Get() : nullptr;
        auto* rig = holder ? holder->CurrentCharacter.Get() : nullptr;
        if (rig && (characters.empty() || characters.back() != rig->CharacterLocalPath)) characters.push_back(rig->CharacterLocalPath);
    };
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    testing::internal::GetCapturedStdout();

    const std::vector<std::string> expected{"Splash", "Selection Scene", "Daubly Scene", "CharacterAnimation",
                                            "Selection Scene", "Daubly Scene"};
    EXPECT_EQ(scenes, expected);
    EXPECT_EQ(characters, (std::vector<std::string>{"Ladybug", "Bee"})) << "the next character is the page's next tile";

    // The screenshots: the tiles on the sky, the shell's outline framed for painting, the
    // character with the colours it was given, the Bee's canvas.
    const engine::PngImage selection = Shot(dir / "shots" / "1-selection.png");
    const engine::PngImage painting = Shot(dir / "shots" / "2-painting.png");
    const engine::PngImage animation = Shot(dir / "shots" / "3-animation.png");
    const engine::PngImage walked = Shot(dir / "shots" / "4-walked.png");
    ASSERT_TRUE(selection.ok && painting.ok && animation.ok && walked.ok);
    EXPECT_GT(CountNear(selection, 255, 246, 232), 20000) << "the tiles' cream faces";
    EXPECT_GT(CountNear(painting, 76, 76, 76), 1500) << "the shell's outline on the canvas";
    for (auto [r, g, b, what] : {std::tuple{255, 0, 0, "red shell"}, {71, 187, 14, "green head"}, {0, 0, 255, "blue legs"}})
        EXPECT_GT(CountNear(animation, r, g, b), 300) << what << " in the animation scene";
    // Walked right: the red shell's pixels moved right.
    auto meanRedX = [](const engine::PngImage& png) {
        double sum = 0;
        int n = 0;
        for (int i = 0; i < png.width * png.height; ++i) {
            const uint8_t* p = png.pixels.data() + size_t(i) * 4;
            if (p[0] > 215 && p[1] < 40 && p[2] < 40) sum += i % png.width, ++n;
        }
        return n ? sum / n : 0.0;
    };
    EXPECT_GT(meanRedX(walked), meanRedX(animation) + 50) << "a tap to the right walks it right";
    EXPECT_TRUE(fs::exists(dir / "shots" / "5-next-character.png"));

    // The completion record and the painted thumbnail its tile shows from now on.
    std::ifstream prefsFile(dir / "data" / "preferences.json");
    const auto prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    EXPECT_EQ(prefs["int"]["FinishedCharacter_0"], 1);
    EXPECT_EQ(prefs["int"]["TotalCompleted"], 1);
    EXPECT_EQ(prefs["int"]["NextID"], 1);
    EXPECT_TRUE(fs::exists(dir / "data" / "Ladybug" / "thumbnail.png"));
    EXPECT_TRUE(fs::exists(dir / "data" / "Ladybug" / "antennae.png")) << "the last part's snapshot: the tile's tick";

    // The events of the visit, in order.
    std::vector<std::string> names;
    for (const auto& e : Events(dir / "data" / "analytics.jsonl"))
        if (e.is_object() && e.contains("event")) names.push_back(e["event"].get<std::string>());
    const std::vector<std::string> inOrder{"Launch_first_time", "Session_start",      "drawing_started", "drawing_completed",
                                           "Consumption0_02",   "Consumption",        "Home_button_tapped",
                                           "drawing_started"};
    size_t at = 0;
    for (const std::string& n : names)
        if (at < inOrder.size() && n == inOrder[at]) ++at;
    EXPECT_EQ(at, inOrder.size()) << "missing or out of order: " << (at < inOrder.size() ? inOrder[at] : "");
}
