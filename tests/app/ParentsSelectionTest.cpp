// The parents' side from the selection screen, as the game starts: the settings button
// and the top bar's video link both wait for the parental gate, and a page turn records
// its category.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ParentsDriver.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "game/services/AnalyticsFile.h"
#include "game/settings/ParentalControl.h"

namespace fs = std::filesystem;

using parentsdriver::Shows;
using parentsdriver::Tap;

namespace {
// Call it only while a gate is up: it reads the answer from the current ParentalControl without
// checking for null.
int Right() { return parentsdriver::RightDigit(); }
}  // namespace

// Passes the gate twice, once for a link and once for the settings, noting the state before each
// answer.
TEST(ParentsSelectionTest, SettingsAndTheVideoLinkWaitForTheGate) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "parents-selection";
    fs::remove_all(dir);
    // The data folder is made as well, because the stream below does not create folders. The
    // accepted privacy notice written there keeps it from covering the buttons.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "preferences.json") << R"({"int": {"AcceptPrivacy": 1}})";
    // The shot falls on frame 600, between the settings tap at 590 and the answer at 620, while
    // the gate is up.
    std::ofstream(dir / "script.txt") << "wait 599\nscreenshot selection-gate.png\n";

    std::vector<std::string> opened;
    std::map<std::string, bool> seen;
    const std::vector<parentsdriver::Step> steps = {
        {500, [&](engine::Engine& e) { Tap(e, "VideoChannelButton"); }},
        {530, [&](engine::Engine& e) {
             seen["gate for the video"] = Shows(e, "ParentalPanel");
             // Kept as a flag now, since the right digit tapped next lets the link into the list.
             seen["nothing opened yet"] = opened.empty();
             Tap(e, "Digit " + std::to_string(Right()));
         }},
        {590, [&](engine::Engine& e) { Tap(e, "SettingsButton"); }},
        {620, [&](engine::Engine& e) {
             seen["gate for the settings"] = Shows(e, "ParentalPanel");
             seen["settings before the answer"] = Shows(e, "SettingPanel");
             Tap(e, "Digit " + std::to_string(Right()));
         }},
        {680, [&](engine::Engine& e) {
             seen["settings after the answer"] = Shows(e, "SettingPanel");
             // Closed so that the panel is out of the way of the page button tapped at frame 720.
             Tap(e, "SettingsClose");
         }},
        {720, [&](engine::Engine& e) { Tap(e, "NextPageButton"); }},
    };
    app::Options o;
    // Leaves 100 frames after the page turn for its event to be recorded.
    o.frames = 820;
    o.seed = 11;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    o.screenshotDir = dir.string();
    ASSERT_TRUE(parentsdriver::RunAsParent(o, steps, opened));

    EXPECT_TRUE(seen["gate for the video"]);
    EXPECT_TRUE(seen["nothing opened yet"]);
    EXPECT_TRUE(seen["gate for the settings"]);
    EXPECT_FALSE(seen["settings before the answer"]);
    EXPECT_TRUE(seen["settings after the answer"]);
    // Comparing the whole list also shows that the second gate, for the settings, opened no link.
    EXPECT_EQ(opened, std::vector<std::string>{"https://quillby.example/videos"});

    bool categorySelected = false;
    // Records without an event name read as "" and are passed over. If several categories were
    // recorded, the last one decides: it needs the reason "arrow" and a category name that is not
    // empty.
    for (const auto& r : Quillby::Sketchory::AnalyticsFile::Read(dir / "data" / "analytics.jsonl"))
        if (r.value("event", "") == "Category_selected")
            categorySelected = r["parameters"].value("reason", "") == "arrow" && !r["parameters"].value("category_name", "").empty();
    EXPECT_TRUE(categorySelected) << "the page turn is recorded with its page";
}
