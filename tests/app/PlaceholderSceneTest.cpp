// The start-up scene run headless as a child would meet it: a press on its button clicks
// and turns the spin around, and its screenshot matches the golden image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/cli/Game.h"
#include "app/scenes/PlaceholderScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/gfx/Png.h"

namespace fs = std::filesystem;

namespace {
// Emptying the folder first keeps a screenshot or saved data left by an earlier run from standing
// in for this run's result. Each test passes its own name, so they never clear each other's files.
fs::path Fresh(const std::string& name) {
    fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Rows are decoded top first for the golden image and the new frame alike, so one index means the
// same pixel in both.
engine::PngImage ReadPng(const fs::path& file) {
    auto bytes = engine::Files::ReadAll(file);
    if (!bytes) return {};
    return engine::DecodePng(*bytes, engine::RowOrder::TopDown);
}
}  // namespace

TEST(PlaceholderSceneTest, ButtonPressClicksAndReversesTheSpin) {
    fs::path dir = Fresh("placeholder-press");
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the game opens it.
    std::ofstream(dir / "script.txt") << "wait 5\npress Play Button\nwait 5\n";
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    int presses = -1;
    bool clicked = false;
    // The hook copies what it sees into locals, so the checks after the run need no object of the
    // engine. The press count is overwritten and ends as the last one seen, staying -1 if the art
    // is never found. The sound is remembered once heard, because it may have ended by the last
    // frame.
    o.afterFrame = [&](engine::Engine& e, int) {
        if (auto* art = e.FindObjectOfType<app::PlaceholderArt>()) presses = art->presses;
        if (auto* voice = e.FindObjectOfType<engine::AudioSource>()) clicked = clicked || voice->IsPlaying();
    };
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(presses, 1) << "one press, one click";
    EXPECT_TRUE(clicked) << "the click sound played";
}

TEST(PlaceholderSceneTest, ScreenshotMatchesTheGoldenImage) {
    fs::path dir = Fresh("placeholder-golden");
    std::ofstream(dir / "script.txt") << "wait 20\nscreenshot frame.png\n";
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    o.screenshotDir = dir.string();
    // The comparison demands equal width and height, so a change here needs a new golden image.
    o.size = {640, 360};
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    testing::internal::GetCapturedStdout();

    fs::path golden = fs::path(SKETCHORY_TEST_SOURCE_DIR) / "app" / "golden" / "placeholder.png";
    // Only the presence of the variable counts, so even UPDATE_GOLDENS=0 rewrites the image in the
    // source tree. The test then skips, since comparing the frame with its own copy would prove
    // nothing.
    if (std::getenv("UPDATE_GOLDENS")) {
        fs::copy_file(dir / "frame.png", golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden image written: " << golden << " (look at it before committing)";
    }
    engine::PngImage actual = ReadPng(dir / "frame.png"), expected = ReadPng(golden);
    ASSERT_TRUE(actual.ok) << actual.error;
    ASSERT_TRUE(expected.ok) << "missing golden image " << golden;
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    // Tolerance: a channel may differ by up to 16 (font hinting, rounding), and at most
    // 0.5 % of the pixels may differ at all.
    size_t differing = 0, pixels = size_t(actual.width) * actual.height;
    std::vector<uint8_t> diff(actual.pixels.size(), 0);
    int worst = 0;
    for (size_t i = 0; i < pixels; ++i) {
        int d = 0;
        for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(actual.pixels[i * 4 + k]) - int(expected.pixels[i * 4 + k])));
        worst = std::max(worst, d);
        if (d > 0) ++differing;
        // The difference goes into the red channel eight times enlarged: 16 shows as 128, and 32
        // or more as 255. Matching pixels stay opaque black.
        diff[i * 4] = uint8_t(std::min(255, d * 8));
        diff[i * 4 + 3] = 255;
    }
    // Multiplying by 200 tests the 0.5 % in whole numbers. At 640 x 360 there are 230400 pixels,
    // so 1152 differing ones pass and 1153 fail.
    bool ok = worst <= 16 && differing * 200 <= pixels;
    if (!ok) {
        auto png = engine::EncodePng(diff.data(), actual.width, actual.height, 4, engine::RowOrder::TopDown);
        engine::Files::WriteAtomic(dir / "diff.png", png);
        fs::copy_file(dir / "frame.png", dir / "actual.png", fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(ok) << "worst channel difference " << worst << ", " << differing << " of " << pixels
                    << " pixels differ; see " << dir / "actual.png" << " and " << dir / "diff.png";
}
