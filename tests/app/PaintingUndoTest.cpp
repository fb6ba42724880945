// Undo through the real game, headless, as a child and a desktop player use it: two strokes
// on the Ladybug's shell, the tool bar's undo button (with its rewind sound), then
// "ctrl+shift+z" and "ctrl+z" from the script, the button's icon dimmed while there is
// nothing to undo; after each the canvas, the shown texture and
// the saved ".dat" and ".png" are those of the step it went back or forward to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "AssetTree.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/ui/Image.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/PathUtil.h"
#include "game/ui/PlayAudio.h"

namespace fs = std::filesystem;
using Quillby::Sketchory::DaublyManager;
using apptest::HaveLadybug;
using Quillby::Sketchory::PlayAudio;

namespace {

struct Seen {
    std::vector<uint8_t> pixels, drawn, shown, record, snapshot;
    bool rewound = false;  // the interface voice played the rewind sound since the last state
    float iconAlpha = -1;  // the undo button's icon
};

std::vector<uint8_t> Bytes(const fs::path& f) { return engine::Files::ReadAll(f).value_or(std::vector<uint8_t>{}); }

}  // namespace

TEST(PaintingUndoTest, TheUndoButtonAndTheKeysTakeTheCanvasAndItsFilesBackAndForth) {
    if (!HaveLadybug()) GTEST_SKIP() << "the asset tree has no Ladybug";
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "painting-undo";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "preferences.json") << R"({"int": {"AcceptPrivacy": 1}})";

    // Frame numbers follow the script: each line is one frame, "wait N" is N.
    std::map<std::string, int> at;
    int frame = 0;
    std::ostringstream script;
    auto line = [&](const std::string& command, int frames = 1) {
        script << command << "\n";
        frame += frames;
        return frame;
    };
    line("wait 360", 360);  // the camera settles, the canvas fades in
    line("press Pencil");
    line("wait 60", 60);
    line("press Red");
    at["start"] = line("wait 30", 30);
    line("down 300 400"), line("move 400 410"), line("up 480 400");
    at["first"] = line("wait 30", 30);
    line("down 330 300"), line("move 420 310"), line("up 500 300");
    at["second"] = line("wait 30", 30);
    line("press Undo");
    at["undone"] = line("wait 30", 30);
    line("key ctrl+shift+z");
    at["redone"] = line("wait 30", 30);
    line("key ctrl+z");
    at["undone by key"] = line("wait 30", 30);
    std::ofstream(dir / "script.txt") << script.str();

    std::map<int, Seen> seen;
    bool rewound = false;
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    o.paintCharacter = "Ladybug";
    o.afterFrame = [&](engine::Engine& e, int f) {
        bool wanted = false;
        for (auto& [name, n] : at) wanted |= n == f;
        PlayAudio* voices = PlayAudio::OfMainCamera();
        const bool rewinding =
            voices && voices->audio && voices->rewind && voices->audio->Clip() == voices->rewind && voices->audio->IsPlaying();
        rewound |= rewinding;
        DaublyManager* p = DaublyManager::daublyManager;
        if (!wanted || !p) return;
        Quillby::Sketchory::PathUtil::WaitForPendingWrites();
        Seen s;
        s.pixels = p->pixels;
        s.drawn = p->toSavePixels;
        const auto raw = p->drawingTexture->GetRawTextureData();
        s.shown.assign(raw.begin(), raw.end());
        const fs::path record(p->SavePath);
        s.record = Bytes(record);
        s.snapshot = Bytes(fs::path(record).replace_extension(".png"));
        s.rewound = std::exchange(rewound, false);
        for (engine::Object* icon : e.FindAll("UndoIcon"))
            if (auto* image = icon->GetComponent<engine::Image>()) s.iconAlpha = image->color.a;
        seen[f] = std::move(s);
    };
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    testing::internal::GetCapturedStdout();
    auto state = [&](const std::string& name) -> const Seen& { return seen[at.at(name)]; };

    const Seen &start = state("start"), &first = state("first"), &second = state("second");
    ASSERT_FALSE(start.pixels.empty()) << "the canvas is up";
    ASSERT_NE(first.pixels, start.pixels) << "the first stroke painted";
    ASSERT_NE(second.pixels, first.pixels) << "the second stroke painted";
    ASSERT_FALSE(first.record.empty()) << "and was saved";
    ASSERT_NE(second.record, first.record);
    EXPECT_FALSE(second.rewound) << "no rewind sound before the undo";
    EXPECT_LT(start.iconAlpha, 0.5f) << "dimmed: nothing to undo yet";
    EXPECT_EQ(second.iconAlpha, 1.0f);
    EXPECT_EQ(state("undone").iconAlpha, 1.0f) << "the first stroke can still be undone";
    EXPECT_TRUE(state("undone").rewound) << "the undo button sounds";

    const std::pair<const char*, const Seen*> expected[] = {
        {"undone", &first}, {"redone", &second}, {"undone by key", &first}};
    for (auto [name, want] : expected) {
        const Seen& s = state(name);
        EXPECT_EQ(s.pixels, want->pixels) << name;
        EXPECT_EQ(s.drawn, want->drawn) << name;
        EXPECT_EQ(s.shown, want->pixels) << name << ": on screen";
        EXPECT_EQ(s.record, want->record) << name << ": the .dat";
        EXPECT_EQ(s.snapshot, want->snapshot) << name << ": the .png";
    }
}
