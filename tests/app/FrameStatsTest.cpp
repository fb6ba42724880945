// `--stats FILE` on a headless run: one row per frame the game ran, each frame's work the
// sum of its update, render and present, and a summary whose percentiles and worst frames
// (over the run, and after the selection screen first showed) agree with the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"

namespace fs = std::filesystem;

// A run that stops on the splash, and one that goes on past the selection screen's first frame.
struct StatsRun {
    int frames;
    bool pastSelection;  // goes on after the selection screen's first frame
};
class FrameStatsTest : public ::testing::TestWithParam<StatsRun> {};

TEST_P(FrameStatsTest, ReportsEveryFrameItRanAndASummaryThatAgreesWithThem) {
    // Inside this build folder: a fixed name under /tmp is shared with every other checkout.
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / ("frame-stats-" + std::to_string(GetParam().frames));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int kFrames = GetParam().frames;
    app::Options o;
    o.headless = true;
    o.frames = kFrames;
    o.dataDir = (dir / "data").string();
    o.statsFile = (dir / "stats.tsv").string();
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("frame stats: " + std::to_string(kFrames) + " frames"), std::string::npos) << printed;

    std::ifstream in(dir / "stats.tsv");
    std::string line;
    std::vector<double> work;
    std::vector<std::string> scenes;
    std::map<std::string, std::vector<double>> summary;
    std::map<std::string, std::string> summaryText;
    bool inSummary = false;
    while (std::getline(in, line)) {
        if (line == "# summary") inSummary = true;
        if (line.empty() || line[0] == '#' || line.rfind("frame\t", 0) == 0) continue;
        std::istringstream fields(line);
        if (inSummary) {
            std::string key;
            fields >> key;
            summaryText[key] = fields.str().substr(key.size());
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
        scenes.push_back(scene);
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
    // Launch aside: the frames after the first selection frame.
    const auto shown = std::find(scenes.begin(), scenes.end(), "Selection Scene");
    ASSERT_EQ(shown != scenes.end() && shown + 1 != scenes.end(), GetParam().pastSelection);
    if (!GetParam().pastSelection) {
        EXPECT_EQ(summaryText["worst_after_selection"], "\tnone");
        EXPECT_EQ(printed.find("after the selection screen"), std::string::npos) << printed;
    } else {
        const auto after = std::max_element(work.begin() + (shown - scenes.begin()) + 1, work.end());
        ASSERT_EQ(summary["worst_after_selection"].size(), 2u) << summaryText["worst_after_selection"];
        EXPECT_NEAR(summary["worst_after_selection"][0], *after, 0.002);
        EXPECT_EQ(int(summary["worst_after_selection"][1]), int(after - work.begin()) + 1);
        EXPECT_NE(printed.find("after the selection screen showed worst"), std::string::npos) << printed;
    }
    EXPECT_EQ(summary["swap"], (std::vector<double>{0, 0, 0, 0}));
    ASSERT_EQ(summary["peak_rss_mb"].size(), 1u);
    EXPECT_GT(summary["peak_rss_mb"][0], 0);
}

// The splash lasts about 90 frames headless.
INSTANTIATE_TEST_SUITE_P(Runs, FrameStatsTest, ::testing::Values(StatsRun{45, false}, StatsRun{150, true}),
                         [](const auto& info) { return "Frames" + std::to_string(info.param.frames); });
