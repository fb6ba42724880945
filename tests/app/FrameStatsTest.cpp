// `--stats FILE` on a headless run: one row per frame the game ran, each frame's work the
// sum of its update, render and present, and a summary whose percentiles and worst frame
// agree with the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"

namespace fs = std::filesystem;

TEST(FrameStatsTest, ReportsEveryFrameItRanAndASummaryThatAgreesWithThem) {
    // Inside this build folder: a fixed name under /tmp is shared with every other checkout.
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "frame-stats";
    fs::remove_all(dir);
    fs::create_directories(dir);
    constexpr int kFrames = 45;
    app::Options o;
    o.headless = true;
    o.frames = kFrames;
    o.dataDir = (dir / "data").string();
    o.statsFile = (dir / "stats.tsv").string();
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("frame stats: 45 frames"), std::string::npos) << printed;

    std::ifstream in(dir / "stats.tsv");
    std::string line;
    std::vector<double> work;
    std::map<std::string, std::vector<double>> summary;
    bool inSummary = false;
    while (std::getline(in, line)) {
        if (line == "# summary") inSummary = true;
        if (line.empty() || line[0] == '#' || line.rfind("frame\t", 0) == 0) continue;
        std::istringstream fields(line);
        if (inSummary) {
            std::string key;
            fields >> key;
            double v = 0;
            while (fields >> v) summary[key].push_back(v);
            continue;
        }
        int frame = 0;
        double sinceLaunch = 0, clock = 0, update = -1, render = -1, present = -1, total = -1;
        std::string pointer, scene;
        double swap = -1;
        fields >> frame >> sinceLaunch >> clock >> update >> render >> present >> total >> pointer;
        std::getline(fields >> std::ws, scene, '\t');
        fields >> swap;
        EXPECT_EQ(swap, 0) << "no display to hand frames to headless: " << line;
        ASSERT_EQ(frame, int(work.size()) + 1) << line;
        EXPECT_GE(update, 0) << line;
        EXPECT_GE(render, 0) << line;
        EXPECT_GE(present, 0) << line;
        EXPECT_NEAR(total, update + render + present, 0.002) << line;
        EXPECT_EQ(pointer, "-") << line;  // no input in this run
        EXPECT_FALSE(scene.empty()) << line;
        work.push_back(total);
    }
    ASSERT_EQ(int(work.size()), kFrames);
    ASSERT_EQ(summary["frames"], std::vector<double>{kFrames});

    const auto& w = summary["work"];  // p50, p95, p99, worst
    ASSERT_EQ(w.size(), 4u);
    EXPECT_LE(w[0], w[1]);
    EXPECT_LE(w[1], w[2]);
    EXPECT_LE(w[2], w[3]);
    const auto worst = std::max_element(work.begin(), work.end());
    EXPECT_NEAR(w[3], *worst, 0.002);
    ASSERT_EQ(summary["worst_frame"].size(), 1u);
    EXPECT_EQ(int(summary["worst_frame"][0]), int(worst - work.begin()) + 1);
    EXPECT_EQ(summary["swap"], (std::vector<double>{0, 0, 0, 0}));
    ASSERT_EQ(summary["peak_rss_mb"].size(), 1u);
    EXPECT_GT(summary["peak_rss_mb"][0], 0);
}
