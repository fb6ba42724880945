// Whole headless runs of the game: reproducible without --seed, and a stop signal that
// ends the run like a closed window, with the drawings queued at that moment written.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/core/Engine.h"
#include "game/painting/DrawingSaver.h"
#include "game/painting/NrbfSaveData.h"

namespace fs = std::filesystem;

namespace {
// Empties the folder before handing it back, so a second call with the same name wipes what the
// first run left there.
fs::path RunFolder(const std::string& name) {
    fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / ("game-run-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
}  // namespace

TEST(GameRunTest, HeadlessRunsWithoutASeedDrawTheSameNumbers) {
    std::vector<float> draws[2];
    // Both passes use the folder name "seed", so the second run starts on empty data just as the
    // first did; leftover files could otherwise change what it draws.
    for (auto& drawn : draws) {
        app::Options o;
        o.headless = true;
        o.frames = 2;
        o.dataDir = RunFolder("seed").string();
        // Taking a value also advances the game's generator, so the second number depends on
        // everything drawn up to the second frame.
        o.afterFrame = [&drawn](engine::Engine& e, int) { drawn.push_back(e.Rng().Value()); };
        testing::internal::CaptureStdout();
        ASSERT_EQ(app::RunGame(o), 0);
        testing::internal::GetCapturedStdout();
    }
    // Without this size check, two empty lists would compare equal and pass.
    ASSERT_EQ(draws[0].size(), 2u);
    EXPECT_EQ(draws[0], draws[1]);
}

TEST(GameRunTest, StopSignalsEndTheRunAfterThePendingDrawingsAreWritten) {
    for (int signal : {SIGINT, SIGTERM}) {
        const fs::path dir = RunFolder("signal-" + std::to_string(signal));
        app::Options o;
        o.headless = true;
        // Only an upper limit: a run that ignored the signal would go on past frame 3 and fail the
        // lastFrame check below.
        o.frames = 600;
        o.dataDir = (dir / "data").string();
        int lastFrame = 0;
        o.afterFrame = [&](engine::Engine&, int frame) {
            lastFrame = frame;
            if (frame != 3) return;
            Quillby::Sketchory::DrawingSave save;
            save.recordFile = dir / "data" / "Bug" / "head.dat";
            save.width = save.height = 2;
            save.data.path = (dir / "data" / "Bug" / "head.png").string();
            // 2 x 2 pixels at 4 bytes each make 16 bytes; the two buffers hold different values,
            // 255 and 40.
            save.data.savedPixels = std::vector<uint8_t>(16, 255);
            save.data.savedPixelsOnlyDrawn = std::vector<uint8_t>(16, 40);
            Quillby::Sketchory::QueueDrawing(std::move(save));
            // raise returns only after the handler has run, so the signal has been handled before
            // this callback ends.
            std::raise(signal);  // the signal arrives while the save is still queued
        };
        testing::internal::CaptureStdout();
        const int status = app::RunGame(o);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << signal;
        EXPECT_EQ(lastFrame, 3) << "the run ends at the frame the signal came in";
        auto record = Quillby::Sketchory::ReadSaveDataFile(dir / "data" / "Bug" / "head.dat");
        ASSERT_TRUE(record) << signal;
        EXPECT_TRUE(fs::exists(dir / "data" / "Bug" / "head.png")) << signal;
    }
}
