// The scene flow's decisions over real components: the category table with odd names, the
// chooser for a character with and without its last saved drawing (and in the
// next-character chain), a double tap during a switch, the next-character chain at the end
// of a page and past it, the finish record with its share text and events, and the
// numeral layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <locale>

#include "engine/core/Engine.h"
#include "game/animation/CharacterAnimator.h"
#include "game/flow/ChangeTexturesSlowly.h"
#include "game/flow/CharacterTemplates.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsGate.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/CharacterLoader.h"

using namespace Quillby::Sketchory;
namespace fs = std::filesystem;

namespace {
// Flow builds an engine with named empty scenes, one character fixture and a recording event sink,
// and the tests drive the real flow components through it. A test sets the saved state and flags
// first, starts a switch, then ticks the engine at this fixed step until the switch is over and
// reads the active scene. The service object, template maker, event sink and analytics gate are
// reached through static calls, so they outlast a single engine and have to be put back after use.
constexpr double kFrame = 1 / 60.0;

// Keeps events in the order they arrive. Flow holds it by shared pointer, so a test can still read
// it while the analytics code uses it as its sink.
struct Recorded : AnalyticsSink {
    std::vector<std::pair<std::string, std::vector<AnalyticsParameter>>> events;
    void Event(const std::string& name, const std::vector<AnalyticsParameter>& p) override { events.emplace_back(name, p); }
    void UserProperty(const std::string&, const std::string&) override {}
    // Compares the whole name, so "Consumption" does not match an event whose name merely begins
    // with that word.
    bool Has(const std::string& name) const {
        for (auto& e : events)
            if (e.first == name) return true;
        return false;
    }
};

// A decimal comma, as German or French write numbers.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Emptying the folder first matters because a painted marker left by an earlier run would change
// which scene opens. Each Flow therefore needs a name of its own if its files are not to be wiped
// by another.
fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / ("flow-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// An engine with a data folder, scenes that only need to exist by name, a holder, and
// the "bug" fixture as the character template behind every path.
struct Flow {
    // Must stay declared before the engine: members are initialised in this order, and the
    // engine's configuration reads this path.
    fs::path dir;
    engine::Engine e;
    SelectedCharacter* holder = nullptr;
    engine::Ref<engine::Object> chooser;  // goes with the selection scene
    std::shared_ptr<Recorded> sink = std::make_shared<Recorded>();

    explicit Flow(const std::string& name) : dir(FreshFolder(name)), e(Config(dir)) {
        // The scene builders are empty, so a switch can be observed by the active scene's name
        // without building any real content.
        for (auto [scene, index] : {std::pair{"Splash", 0}, {"Selection Scene", 1}, {"Daubly Scene", 2}, {"CharacterAnimation", 3}})
            e.Scenes().Register(scene, index, [](engine::Engine&, engine::Scene&) {});
        // The selection scene has to be active before the chooser is created below, so that the
        // chooser belongs to it and disappears when another scene replaces it.
        e.Scenes().LoadNow("Selection Scene", engine::LoadSceneMode::Single);
        Analytics::SetSink(sink);
        // The path argument is ignored, which lets tests use any character path. If the fixture
        // fails to load, the maker returns null and hands the reason to a caller that asked for
        // it.
        CharacterTemplates::SetMaker([](engine::Engine& en, const std::string&, std::string* error) -> engine::Object* {
            auto loaded = skeleton::LoadCharacter(fs::path(SKETCHORY_TEST_SOURCE_DIR) / "skeleton/fixtures/bug");
            if (!loaded) {
                if (error) *error = loaded.error;
                return nullptr;
            }
            engine::Object* o = en.CreateTemplate("bug");
            o->AddComponent<skeleton::SkeletonAnimation>()->Initialize(loaded.value.skeletonData);
            o->AddComponent<changeSpineTextures>()->Configure(loaded.value.rig, *loaded.value.skeletonData, {});
            return o;
        });
        holder = e.CreateObject("SelectedCharacter")->AddComponent<SelectedCharacter>();
        // The chooser starts hidden, so finding it active later means that the flow opened it.
        chooser.Reset(e.CreateObject("DrawOrAnimateCanvas"));
        chooser->SetActive(false);
        e.CreateObject("References")->AddComponent<ReferenceManager>()->DrawOrAnimateCanvas = chooser;
    }
    // This body runs while the engine member is still alive, so templates are released before
    // their engine goes. Clearing the maker and the sink keeps the next test from calling into
    // this one's setup.
    ~Flow() {
        CharacterTemplates::ReleaseUnreferenced();
        CharacterTemplates::SetMaker({});
        Analytics::SetSink(nullptr);
    }
    static engine::EngineConfig Config(const fs::path& dir) {
        engine::EngineConfig c;
        c.dataFolder = dir;
        return c;
    }
    ServiceManager& Services() { return *ServiceManager::instance(); }
    // Adding one half rounds to the nearest whole frame; plain truncation could lose a frame when
    // the division lands just below an integer. 1.0 second gives 60 ticks and 0.1 gives 6.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) e.Tick(kFrame);
    }
    // With no active scene this gives an empty name, so a comparison fails with a message instead
    // of dereferencing null.
    std::string Active() { return e.Scenes().ActiveScene() ? e.Scenes().ActiveScene()->Name() : ""; }
    // The last body part's record: the marker of a character painted before.
    void MarkPainted(const std::string& folder) {
        // The folder must equal the local path later given to Choose, and the file must exist
        // before LoadTextures is called. Its content does not matter to these tests, so one letter
        // is enough.
        fs::create_directories(dir / folder);
        std::ofstream(dir / folder / "wing-left.dat") << "x";
    }
};
}  // namespace

TEST(SceneFlowTest, CategoryNamesByContainedTableName) {
    engine::Engine e;
    auto* holder = e.CreateObject("SelectedCharacter")->AddComponent<SelectedCharacter>();
    struct Case {
        const char* name;
        int expected;
    } cases[] = {
        {"Dinosaurs", 0},           // nothing matched yet: 0
        {"Numbers", 11},
        {"My_Robots_2", 9},         // contained
        {"", 9},                    // no name: the last number found
        {"robots", 9},              // case matters: no match
        {"Sea_Animals_Pets", 2},    // the first name of the table that is contained wins
        {"Alphabets_Numbers", 10},
        {"Farm_AnimalsWild_Animals", 4},
    };
    // One holder serves all rows and remembers its last number, so their order is part of the
    // test. The empty name and "robots" give 9 because "My_Robots_2" came before them; placed
    // after "Numbers" they would give 11.
    for (const Case& c : cases) EXPECT_EQ(holder->CategoryName(c.name), c.expected) << c.name;
}

TEST(SceneFlowTest, TheChooserOpensOnlyForACharacterPaintedBeforeAndNeverInTheChain) {
    struct Case {
        const char* what;
        bool painted, next;
        bool chooser;
        const char* scene;
    } cases[] = {
        {"never painted", false, false, false, "Daubly Scene"},
        {"painted before", true, false, true, "Selection Scene"},
        {"painted before, next-character chain", true, true, false, "Daubly Scene"},
    };
    for (const Case& c : cases) {
        // The suffixes give each row its own folder (n, p and px), so the marker of a painted row
        // cannot reach the unpainted one.
        Flow f(std::string("chooser-") + (c.painted ? "p" : "n") + (c.next ? "x" : ""));
        if (c.painted) f.MarkPainted("bug");
        f.Services().isNext = c.next;
        ASSERT_NE(CharacterTemplates::Choose(*f.holder, "Characters/Tests/bug", "bug"), nullptr) << c.what;
        f.holder->LoadTextures();
        f.Run(1.0);
        // When the painting scene opens, the chooser is destroyed with the selection scene and the
        // reference turns null, so it is tested before ActiveSelf is called.
        EXPECT_EQ(f.chooser && f.chooser->ActiveSelf(), c.chooser) << c.what;
        EXPECT_EQ(f.Active(), c.scene) << c.what;
        // The third row is the one that proves the clearing, since the other two start with the
        // flag already false.
        EXPECT_FALSE(f.Services().isNext) << c.what << ": the painting scene clears the flag";
        EXPECT_EQ(f.holder->CurrentCharacter->CharacterPresetPath, (f.dir / "bug").string() + "/wing-left.dat") << c.what;
    }
}

TEST(SceneFlowTest, ASecondSwitchWhileOneRunsIsIgnored) {
    Flow f("double-tap");
    ASSERT_NE(CharacterTemplates::Choose(*f.holder, "Characters/Tests/bug", "bug"), nullptr);
    EXPECT_TRUE(f.holder->StartDrawingScene());
    // No frame has run since the first call, so that switch is still under way and both later
    // requests must be refused, whichever scene they ask for.
    EXPECT_FALSE(f.holder->StartAnimationScene()) << "a second tap during the first switch";
    EXPECT_FALSE(f.holder->StartDrawingScene());
    f.Run(1.0);
    EXPECT_EQ(f.Active(), "Daubly Scene");
    EXPECT_TRUE(f.holder->StartAnimationScene()) << "once the switch is over, another may start";
}

// NextID counts from 0 while characterIndex counts from 1: NextID 1 on a page of three opens
// "bug1" and leaves characterIndex at 2. NextID 3 is past the last entry, so the selection scene
// stays and the index remains 0.
TEST(SceneFlowTest, TheNextCharacterChainOpensTheNextEntryOrStaysWhenThereIsNone) {
    struct Case {
        const char* what;
        int nextId;
        size_t pageSize;
        const char* scene;
        int characterIndex;
    } cases[] = {
        {"middle of the page", 1, 3, "Daubly Scene", 2},
        {"last entry of the page", 2, 3, "Daubly Scene", 3},
        {"past the page (list emptied)", 3, 3, "Selection Scene", 0},
        {"no page list at all", 0, 0, "Selection Scene", 0},
    };
    for (const Case& c : cases) {
        Flow f(std::string("chain-") + std::to_string(c.nextId) + "-" + std::to_string(c.pageSize));
        // The entries share one path but have numbered local names, which is how the last check
        // tells which of them was opened.
        for (size_t i = 0; i < c.pageSize; ++i) f.Services().drawingData.charactersData.push_back({"Characters/Tests/bug", "bug" + std::to_string(i)});
        // The saved number and the flag are set before the component exists, because it is the
        // component that acts on them once frames run.
        f.e.Prefs().SetInt("NextID", c.nextId);
        f.Services().isNext = true;
        f.e.CreateObject("Flow")->AddComponent<ChangeTexturesSlowly>();
        f.Run(2.5);
        EXPECT_EQ(f.Active(), c.scene) << c.what;
        // The flag is cleared even when there is nothing to open; left set, it would make the next
        // ordinary choice skip the chooser.
        EXPECT_FALSE(f.Services().isNext) << c.what;
        EXPECT_EQ(f.holder->characterIndex, c.characterIndex) << c.what;
        // Rows that stay on the selection scene have chosen no character, so there is no local
        // path to read.
        if (c.characterIndex)
            EXPECT_EQ(f.holder->CurrentCharacter->CharacterLocalPath, "bug" + std::to_string(c.nextId)) << c.what;
    }
}

TEST(SceneFlowTest, TheShareTextFollowsTheCulture) {
    // The locale takes ownership of the facet and deletes it, so the bare new needs no matching
    // delete.
    const std::locale comma(std::locale::classic(), new CommaDecimal);
    // The share is completed over total with two decimals: 1 / 50 gives 0.02. A total of zero is
    // answered with 0.00 rather than a division.
    EXPECT_EQ(CharacterAnimator::ShareText(1, 50, std::locale::classic()), "0.02");
    EXPECT_EQ(CharacterAnimator::ShareText(1, 50, comma), "0,02");
    EXPECT_EQ(CharacterAnimator::ShareText(50, 50, comma), "1,00");
    EXPECT_EQ(CharacterAnimator::ShareText(3, 0, std::locale::classic()), "0.00") << "no characters counted: no share";
}

TEST(SceneFlowTest, AFirstFinishIsCountedOnceWithItsEvents) {
    Flow f("finish");
    AnalyticsGate::Initialize({});  // ready, as after the splash: the named event goes through the gate
    AnalyticsGate::WaitForCheck();
    ASSERT_NE(CharacterTemplates::Choose(*f.holder, "Characters/Tests/bug", "bug"), nullptr);
    // This index becomes part of the saved key, FinishedCharacter_7, by which a repeated finish is
    // recognised.
    f.holder->CurrentCharacter->CharacterIndex = 7;
    // The component is added while its object is inactive and begins when the object is switched
    // on. The returned pointer belongs to that object and must not be used once the object is
    // destroyed.
    auto visit = [&] {
        engine::Object* o = f.e.CreateObject("CharacterAnimator");
        o->SetActive(false);
        auto* animator = o->AddComponent<CharacterAnimator>();
        o->SetActive(true);
        f.Run(0.1);
        return animator;
    };
    CharacterAnimator* first = visit();
    EXPECT_EQ(f.e.Prefs().GetInt("FinishedCharacter_7", 0), 1);
    EXPECT_EQ(f.e.Prefs().GetInt("TotalCompleted", 0), 1);
    EXPECT_EQ(first->characterCompleted, 1);
    EXPECT_TRUE(f.sink->Has("Consumption" + Analytics::PointRemover(first->percentCompleted)));
    EXPECT_TRUE(f.sink->Has("Consumption"));
    // Without this the first visit's events would still be in the list, and the check after the
    // second visit would fail.
    f.sink->events.clear();
    // The first animator is removed and a few frames run before the second visit, so that the two
    // do not overlap.
    f.e.Destroy(&first->GetObject());
    f.Run(0.1);
    visit();
    EXPECT_EQ(f.e.Prefs().GetInt("TotalCompleted", 0), 1) << "the same character again counts nothing";
    EXPECT_FALSE(f.sink->Has("Consumption"));
    // The gate is static state that the Flow destructor does not reset, so the test does it here.
    AnalyticsGate::Reset();
}

TEST(SceneFlowTest, NextCharacterOnTheLastEntryGoesHome) {
    Flow f("next-last");
    f.Services().drawingData.charactersData = {{"Characters/Tests/bug", "a"}, {"Characters/Tests/bug", "b"}};
    ASSERT_NE(CharacterTemplates::Choose(*f.holder, "Characters/Tests/bug", "b"), nullptr);
    // The index counts from 1, so 2 on a page of two entries means that no next one exists.
    f.holder->characterIndex = 2;  // the page's last tile
    auto* shown = f.e.CreateObject("CharacterAnimator")->AddComponent<CharacterAnimator>();
    shown->LoadNextChacter();
    shown->LoadNextChacter();  // a second press while leaving
    // The flag and the list are read before any frame runs: going home settles both within the
    // call, and the scene change follows later.
    EXPECT_FALSE(f.Services().isNext);
    EXPECT_TRUE(f.Services().drawingData.charactersData.empty()) << "home empties the page list";
    f.Run(1.5);
    EXPECT_EQ(f.Active(), "Selection Scene");
    // No next number may have been stored, or a later chain could pick it up.
    EXPECT_FALSE(f.e.Prefs().HasKey("NextID"));
}

TEST(SceneFlowTest, NumeralLayouts) {
    struct Case {
        int number;
        size_t objects;  // the character and its copies
    } cases[] = {{1, 0}, {2, 2}, {3, 3}, {5, 5}, {8, 8}, {10, 10}, {11, 0}};
    // Numbers 2 to 10 give as many positions as the numeral, counting the character itself. 1 and
    // 11 give an empty layout, for which the inner loop has nothing to check.
    for (const Case& c : cases) {
        const auto layout = CharacterAnimator::NumeralLayout(c.number, -3.5f, -3.5f);
        EXPECT_EQ(layout.size(), c.objects) << c.number;
        for (const glm::vec3& p : layout) EXPECT_EQ(p.z, 10.0f) << c.number;
    }
    // Different x and y inputs are used so that mixing up the two would show.
    EXPECT_EQ(CharacterAnimator::NumeralLayout(2, -3.5f, -2.0f)[1], glm::vec3(7, -2.0f, 10)) << "2 keeps each one's height";
    EXPECT_EQ(CharacterAnimator::NumeralLayout(10, 0, 0).back(), glm::vec3(20, 0, 10));
}
