// The parents' side of the running game, headless, over the painting scene: the privacy
// notice and its link, the settings button behind the gate (a wrong answer keeps it shut
// and opens nothing, the right one opens the panel), each switch, a language change that
// changes a text and a voice at once, a gated link recorded by a test URL opener instead
// of a browser, and the events written to the device's record. Screenshots are kept in
// the test-data folder for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>

#include "ParentsDriver.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "app/scenes/SceneAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsFile.h"
#include "game/settings/ParentalControl.h"
#include "game/settings/Settings.h"
#include "game/ui/PlayAudio.h"

namespace fs = std::filesystem;

using parentsdriver::RightDigit;
using parentsdriver::Shows;
using parentsdriver::Step;
using parentsdriver::Tap;

namespace {
std::string TextOf(engine::Engine& e, const std::string& name) {
    engine::Object* o = e.Find(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
}
}  // namespace

// Works in two phases: the steps tap and note what they find in seen, texts and the clip pointers
// while the game runs, and the expectations are checked once it has ended. A second, short run on
// the same data folder then shows that the language was kept.
TEST(ParentsSceneTest, ParentOpensTheSettingsThroughTheGateAndChangesThem) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "parents-scene";
    // Preferences and events left by an earlier run would spoil this one: an accepted notice would
    // not show again, a stored language would change the first title, and the events below are
    // counted exactly.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The screenshots, at the frames the steps below prepare.
    const std::pair<int, const char*> shots[] = {{60, "privacy.png"},         {150, "gate.png"},
                                                 {330, "settings-general.png"}, {440, "switches-off.png"},
                                                 {560, "language.png"},         {700, "language-french.png"},
                                                 {790, "about.png"},            {820, "about-gate.png"},
                                                 {950, "closed.png"}};
    std::ofstream script(dir / "script.txt");
    int at = 0;
    // A screenshot line takes one frame itself, hence the minus one. The first shot is "wait 59"
    // and a screenshot on frame 60; the next waits 150 - 60 - 1 = 89 and lands on 150. The frames
    // must rise from shot to shot.
    for (const auto& [frame, name] : shots) {
        script << "wait " << frame - at - 1 << "\nscreenshot " << name << "\n";
        at = frame;
    }
    // Closed here because the stream lives on to the end of the test, while the game reads the
    // script during the run and needs all of it on disk.
    script.close();

    std::vector<std::string> opened;
    std::map<std::string, bool> seen;
    std::map<std::string, std::string> texts;
    std::shared_ptr<engine::AudioClip> redBefore, redAfter, french;
    // Frames must not go down from one step to the next: RunAsParent only compares the next step's
    // frame with the current one, so a step whose frame has passed would hold up all those after
    // it and fail the run.
    const std::vector<Step> steps = {
        {65, [&](engine::Engine& e) { seen["privacy notice"] = Shows(e, "PrivacyPopUp"); Tap(e, "PrivacyLink"); }},
        {75, [&](engine::Engine& e) { Tap(e, "PrivacyAccept"); }},
        {120, [&](engine::Engine& e) { Tap(e, "SettingsButton"); }},
        {160,
         [&](engine::Engine& e) {
             seen["gate after the settings button"] = Shows(e, "ParentalPanel");
             // A wrong digit that still has a button: one above the answer, so 4 gives 5, except
             // that 9 gives 8.
             Tap(e, "Digit " + std::to_string(RightDigit() == 9 ? 8 : RightDigit() + 1));
         }},
        {240,
         [&](engine::Engine& e) {
             seen["gate after a wrong answer"] = Shows(e, "ParentalPanel");
             seen["settings after a wrong answer"] = Shows(e, "SettingPanel");
             // Asks for the gate again. The next step reads the answer afresh when it runs, so it
             // does not matter whether the sum has changed.
             Tap(e, "SettingsButton");
         }},
        {250, [&](engine::Engine& e) { Tap(e, "Digit " + std::to_string(RightDigit())); }},
        {320, [&](engine::Engine& e) { seen["settings after the right answer"] = Shows(e, "SettingPanel"); }},
        {340, [&](engine::Engine& e) { Tap(e, "Music Switch"); }},
        {345, [&](engine::Engine& e) { Tap(e, "Sound Switch"); }},
        {350, [&](engine::Engine& e) { Tap(e, "Haptics Switch"); }},
        {400,
         [&](engine::Engine& e) {
             // The default of -1 tells a switch that stored nothing from one that stored 0 or 1.
             for (const char* key : {"MusicState", "SoundState", "HapticsState"})
                 texts[key] = std::to_string(e.Prefs().GetInt(key, -1));
         }},
        {450, [&](engine::Engine& e) { Tap(e, "Language Tab"); }},
        {570,
         [&](engine::Engine& e) {
             texts["title before"] = TextOf(e, "SettingsTitle Text");
             // Holding the old clip keeps it alive through the language change, so the new one
             // cannot be given its address and the pointer comparison after the run stays
             // meaningful.
             redBefore = Quillby::Sketchory::PlayAudio::OfMainCamera()->red;
             Tap(e, "French");
         }},
        {575,
         [&](engine::Engine& e) {
             texts["title after"] = TextOf(e, "SettingsTitle Text");
             redAfter = Quillby::Sketchory::PlayAudio::OfMainCamera()->red;
             french = app::LoadClip(app::Assets() / "Audio/Voices/French/Colors/Red.ogg");  // with the game's decoder
             // Both keys are joined so that one comparison checks them together: "French/French".
             texts["stored"] = e.Prefs().GetString("CurrentLanguage") + "/" + e.Prefs().GetString("Language");
         }},
        {710, [&](engine::Engine& e) { Tap(e, "About Tab"); }},
        {790,
         [&](engine::Engine& e) {
             auto* banner = e.Find("TitleBanner")->GetComponent<engine::Image>();
             // A picture, hiding the outer clip of the same name, which the step at frame 575 has
             // already filled.
             auto french = app::LoadPicture("Localized/French/Title");
             // Compared by pixels, since this copy is loaded separately from the banner's. A
             // missing picture, sprite or texture ends the chain early and counts as false.
             seen["French banner"] = french && banner->sprite && banner->sprite->texture &&
                                     banner->sprite->texture->GetPixels32() == french->GetPixels32();
             texts["banner width"] = std::to_string(int(banner->GetRectTransform()->SizeDelta().x));
         }},
        {800, [&](engine::Engine& e) { Tap(e, "PrivacyPolicyButton"); }},
        // A parent's finger dragged over the gate, above the canvas: not a stroke.
        {810, [&](engine::Engine& e) { e.GetInput().PointerPressed({454, 250}); }},
        {812, [&](engine::Engine& e) { e.GetInput().PointerMoved({520, 270}); }},
        {814, [&](engine::Engine& e) { e.GetInput().PointerReleased({520, 270}); }},
        {830,
         [&](engine::Engine& e) {
             seen["gate for the privacy policy"] = Shows(e, "ParentalPanel");
             // Noted before the digit is tapped, as the list grows later. The privacy notice's
             // link from frame 65 is already in it, which makes one.
             texts["opened before the answer"] = std::to_string(opened.size());
             Tap(e, "Digit " + std::to_string(RightDigit()));
         }},
        {900, [&](engine::Engine& e) { Tap(e, "SettingsClose"); }},
        {940, [&](engine::Engine& e) { seen["settings after closing"] = Shows(e, "SettingPanel"); }},
    };

    app::Options o;
    // Runs past the last step at 940 and the last screenshot at 950; a shorter run would leave
    // steps unplayed.
    o.frames = 960;
    o.seed = 7;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    o.screenshotDir = dir.string();
    o.paintCharacter = "Ladybug";
    // Stops here on failure because a name no step has filled reads as false in seen, which would
    // let the EXPECT_FALSE checks below pass for nothing. The options go in by value, so o.dataDir
    // is still there for the second run.
    ASSERT_TRUE(parentsdriver::RunAsParent(o, steps, opened)) << "the run ends well and every step ran";

    EXPECT_TRUE(seen["privacy notice"]);
    EXPECT_TRUE(seen["gate after the settings button"]);
    EXPECT_FALSE(seen["gate after a wrong answer"]);
    EXPECT_FALSE(seen["settings after a wrong answer"]) << "a wrong answer keeps the panel shut";
    EXPECT_TRUE(seen["settings after the right answer"]);
    EXPECT_EQ(texts["MusicState"], "1");
    EXPECT_EQ(texts["SoundState"], "1");
    EXPECT_EQ(texts["HapticsState"], "1");
    EXPECT_EQ(texts["title before"], "Settings");
    EXPECT_EQ(texts["title after"], "Réglages") << "the text follows at once";
    EXPECT_EQ(texts["stored"], "French/French");
    ASSERT_TRUE(redBefore && redAfter);
    // Compares the pointers: another clip object is in place. The samples below show that it is
    // the French one.
    EXPECT_NE(redBefore, redAfter) << "the voice follows at once";
    ASSERT_TRUE(french);
    EXPECT_TRUE(std::ranges::equal(redAfter->Samples(), french->Samples())) << "the French clip";
    EXPECT_TRUE(seen["French banner"]) << "the localised picture shows";
    EXPECT_EQ(texts["banner width"], "640") << "re-fitted to its picture";
    EXPECT_TRUE(seen["gate for the privacy policy"]);
    EXPECT_EQ(texts["opened before the answer"], "1") << "only the notice's own link so far";
    EXPECT_FALSE(seen["settings after closing"]);
    const std::vector<std::string> expectedUrls = {"https://quillby.example/sketchory/privacy",
                                                   "https://quillby.example/sketchory/privacy"};
    EXPECT_EQ(opened, expectedUrls) << "the notice's link at once, the gated one after the answer";

    std::error_code ec;
    // The drag of frames 810 to 814 ran over the canvas behind the gate; a stroke reaching it
    // would have been saved under the character's name. With the error code, exists reports
    // trouble as false instead of throwing.
    EXPECT_FALSE(fs::exists(dir / "data" / "Ladybug", ec)) << "nothing was painted or saved under the parents' panels";

    std::vector<std::string> events;
    // Read before the second run, which shares this data folder and could add events of its own,
    // such as another Session_end.
    for (const auto& r : Quillby::Sketchory::AnalyticsFile::Read(dir / "data" / "analytics.jsonl"))
        if (r.contains("event")) events.push_back(r["event"]);
    // Exactly one of each: a missing event fails, and so does one recorded twice.
    for (const char* name : {"Privacy_popup_shown", "Privacy_link_tapped", "Privacy_popup_closed", "Session_end"})
        EXPECT_EQ(std::count(events.begin(), events.end(), name), 1) << name;

    // The next run starts in French: texts and voices.
    app::Options again;
    again.headless = true;
    again.frames = 5;
    again.dataDir = o.dataDir;
    std::string language;
    // Asked while the game is running; each frame overwrites the value, so the last one counts.
    again.afterFrame = [&](engine::Engine&, int) { language = app::VoiceLanguage(); };
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(again), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(language, "French");
}
