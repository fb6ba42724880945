// The parents' side from the selection screen, as the game starts: the settings button
// and the top bar's video link both wait for the parental gate, and a page turn records
// its category.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "game/services/AnalyticsFile.h"
#include "game/settings/ParentalControl.h"

namespace fs = std::filesystem;

namespace {
void Tap(engine::Engine& e, const std::string& name) {
    auto at = engine::LocateInterfaceElement(e, name);
    ASSERT_TRUE(at) << name << " is on screen";
    e.GetInput().PointerPressed(*at);
    e.GetInput().PointerReleased(*at);
}

bool Shows(engine::Engine& e, const std::string& name) {
    engine::Object* o = e.Find(name);
    return o && o->ActiveInHierarchy();
}

int Right() { return Quillby::Sketchory::ParentalControl::Current()->CorrectAns; }
}  // namespace

TEST(ParentsSelectionTest, SettingsAndTheVideoLinkWaitForTheGate) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "parents-selection";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "preferences.json") << R"({"int": {"AcceptPrivacy": 1}})";
    std::ofstream(dir / "script.txt") << "wait 599\nscreenshot selection-gate.png\n";

    std::vector<std::string> opened;
    std::map<std::string, bool> seen;
    struct Step {
        int frame;
        std::function<void(engine::Engine&)> act;
    };
    const std::vector<Step> steps = {
        {500, [&](engine::Engine& e) { Tap(e, "VideoChannelButton"); }},
        {530, [&](engine::Engine& e) {
             seen["gate for the video"] = Shows(e, "ParentalPanel");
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
             Tap(e, "SettingsClose");
         }},
        {720, [&](engine::Engine& e) { Tap(e, "NextPageButton"); }},
    };
    app::Options o;
    o.headless = true;
    o.frames = 820;
    o.seed = 11;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    o.screenshotDir = dir.string();
    o.openUrl = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    size_t next = 0;
    o.afterFrame = [&](engine::Engine& e, int frame) {
        while (next < steps.size() && steps[next].frame == frame) steps[next++].act(e);
    };
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(next, steps.size());

    EXPECT_TRUE(seen["gate for the video"]);
    EXPECT_TRUE(seen["nothing opened yet"]);
    EXPECT_TRUE(seen["gate for the settings"]);
    EXPECT_FALSE(seen["settings before the answer"]);
    EXPECT_TRUE(seen["settings after the answer"]);
    EXPECT_EQ(opened, std::vector<std::string>{"https://quillby.example/videos"});

    bool categorySelected = false;
    for (const auto& r : Quillby::Sketchory::AnalyticsFile::Read(dir / "data" / "analytics.jsonl"))
        if (r.value("event", "") == "Category_selected")
            categorySelected = r["parameters"].value("reason", "") == "arrow" && !r["parameters"].value("category_name", "").empty();
    EXPECT_TRUE(categorySelected) << "the page turn is recorded with its page";
}
