// The command line and a whole headless run of the start-up scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"

using namespace app;

// Feeds ParseCommandLine arrays shaped like main's, program name first, then plays a script
// through RunGame in a scratch folder. A parse failure shows as an empty result with a message in
// `error`, a run's outcome as its exit status.
TEST(CommandLineTest, Options) {
    const char* argv[] = {"sketchory", "--headless", "--frames", "12", "--data-dir", "/tmp/d", "--script", "s.txt",
                          "--screenshots", "shots", "--seed", "7", "--size", "800x600"};
    std::string error;
    auto o = ParseCommandLine(int(std::size(argv)), argv, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->scriptFile, "s.txt");
    EXPECT_EQ(o->screenshotDir, "shots");
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->size, glm::ivec2(800, 600));
}

TEST(CommandLineTest, Errors) {
    // In turn: a missing value, a negative count, a word for a number, a size without its height,
    // a well-formed size that is still refused, an unknown option and an empty folder name.
    const std::vector<std::vector<const char*>> bad = {
        {"sketchory", "--frames"},        {"sketchory", "--frames", "-3"}, {"sketchory", "--frames", "ten"},
        {"sketchory", "--size", "800"},   {"sketchory", "--size", "10x10"}, {"sketchory", "--colour"},
        {"sketchory", "--data-dir", ""},
    };
    for (auto argv : bad) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(int(argv.size()), argv.data(), &error)) << argv.back();
        EXPECT_FALSE(error.empty());
    }
}

TEST(GameTest, HeadlessRunWithAScriptEndsCleanly) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "game-run";
    // Clears what an earlier run left. Only `dir` is made again, so finding `data` afterwards
    // proves that this run created it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the script is on disk before
    // RunGame reads it.
    std::ofstream(dir / "script.txt") << "down 640 360\nwait 5\nup 640 360\nwait 0.5s\n";
    Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(o), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("headless run finished after"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_directory(dir / "data"));

    // The other options stay as in the run that returned 0, so the script path alone accounts for
    // the 2.
    o.scriptFile = (dir / "missing.txt").string();
    EXPECT_EQ(RunGame(o), 2) << "a script that cannot be read stops the run";
}
