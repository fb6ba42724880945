// The two language rows, the start language from the stored keys and the system's
// locales, and the localisation layer's texts with their English fallback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/settings/LanguageSelect.h"
#include "game/settings/Localization.h"

using namespace Quillby::Core;
namespace fs = std::filesystem;

namespace {
// Runs the two language pickers, the choice of the start language and the text tables, each test
// on engines or preferences of its own. Row builds a button with a tick for each language and
// gives the same ticks to both pickers, so Ticked shows what either of them did. LanguageSelect
// keeps the key "CurrentLanguage", ChangeLanguage the key "Language", and StartLanguage settles
// the two. The current language and the tables folder are static, so a test that changes them sets
// them back at its end.
struct Row {
    explicit Row(engine::Engine& e, bool withChangeLanguage = true) {
        engine::Object* o = e.CreateObject("Languages");
        // Kept inactive while it is built, so the components wake with their lists filled and not
        // empty.
        o->SetActive(false);
        change = withChangeLanguage ? o->AddComponent<daubly::ChangeLanguage>() : nullptr;
        select = o->AddComponent<LanguageSelect>();
        for (size_t i = 0; i < Localization::Languages().size(); ++i) {
            // The object's name matters: it is the text ChangeLanguage stores.
            engine::Object* button = e.CreateObject(Localization::Languages()[i]);
            button->SetParent(o, false);
            engine::Object* tick = e.CreateObject("tick");
            tick->SetParent(button, false);
            tick->SetActive(false);
            auto* l = button->AddComponent<Language>();
            l->tickImage = tick->AddComponent<engine::Image>();
            // The position is cast to the enum, so Languages must keep the order of
            // Localization::Languages().
            l->_language = Languages(i);
            languages.push_back(l);
            ticks.push_back(tick);
            select->languages.push_back(l);
            if (change) change->LanguageChecks.push_back(tick);
        }
        o->SetActive(true);
    }
    std::vector<int> Ticked() const {
        std::vector<int> on;
        // Looks at the tick's own flag, so the result does not depend on whether its parents are
        // active.
        for (size_t i = 0; i < ticks.size(); ++i)
            if (ticks[i]->ActiveSelf()) on.push_back(int(i));
        return on;
    }
    daubly::ChangeLanguage* change;
    LanguageSelect* select;
    std::vector<Language*> languages;
    std::vector<engine::Object*> ticks;
};

void Frame(engine::Engine& e) { e.Tick(1.0 / 60.0); }
}  // namespace

TEST(LanguageSelectTest, NothingStoredTicksEnglishAndStoresItButTheOtherRowStoresNothing) {
    engine::Engine e;
    Row row(e);
    Frame(e);
    EXPECT_EQ(row.Ticked(), std::vector<int>{0});
    EXPECT_EQ(e.Prefs().GetString("CurrentLanguage"), "English");
    EXPECT_FALSE(e.Prefs().HasKey("Language")) << "ChangeLanguage stores nothing until a button is pressed";

    // The enum value serves as the index, as the buttons were added in that order.
    row.select->SelectLanguage(row.languages[size_t(Languages::Portoguese)]);
    EXPECT_EQ(e.Prefs().GetString("CurrentLanguage"), "Portoguese") << "stored as spelled";
    EXPECT_EQ(row.Ticked(), std::vector<int>{int(Languages::Portoguese)});
    EXPECT_EQ(row.select->GetSelectedLanguage(), row.languages[size_t(Languages::Portoguese)]);
    EXPECT_EQ(Localization::CurrentLanguage(), "Portoguese");
    // The language outlives this engine; left on Portoguese, it would reach the tests that follow.
    Localization::SetLanguage("English");
}

TEST(LanguageSelectTest, StoredTextThatNamesNoLanguageChangesNothing) {
    // Wrong case, an unknown name, the usual spelling where the stored one is "Portoguese", and
    // empty text. Names are compared exactly, so none of them matches.
    for (const char* stored : {"english", "Klingon", "Portuguese", ""}) {
        engine::Engine e;
        e.Prefs().SetString("CurrentLanguage", stored);
        // Without ChangeLanguage, so nothing else can set a tick in this row.
        Row row(e, false);
        Frame(e);
        EXPECT_TRUE(row.Ticked().empty()) << stored << ": the ticks stay as they were";
        EXPECT_EQ(e.Prefs().GetString("CurrentLanguage"), stored) << "nothing is stored";
        EXPECT_EQ(row.select->GetSelectedLanguage(), nullptr);
    }
}

TEST(LanguageSelectTest, ChangeLanguageStoresTheButtonNameAndRefitsPicturesTwoSecondsLater) {
    engine::Engine e;
    // Both keys name German, so the two pickers agree on the ticks they share.
    e.Prefs().SetString("Language", "German");
    e.Prefs().SetString("CurrentLanguage", "German");
    Row row(e);
    engine::Object* pictureObject = e.CreateObject("LocalImage");
    auto* picture = pictureObject->AddComponent<engine::Image>();
    picture->sprite = engine::Sprite::FromTexture(engine::Texture::Create(64, 32));
    // Far from the picture's 64 by 32, so a fit cannot be missed.
    pictureObject->GetComponent<engine::RectTransform>()->SetSizeDelta({10, 10});
    row.change->LocalImages.push_back(picture);
    Frame(e);
    EXPECT_EQ(row.Ticked(), std::vector<int>{int(Languages::German)});
    Frame(e);
    EXPECT_EQ(picture->GetRectTransform()->SizeDelta(), glm::vec2(64, 32)) << "fitted on the frame after the first";

    // Spoils the first fit, so that the one after the button press can be seen by itself.
    picture->GetRectTransform()->SetSizeDelta({10, 10});
    // Gets the tick's transform, yet "French" is stored: the name comes from the button above it,
    // as the tick itself is called "tick".
    row.change->OnSelectLanguage(&row.ticks[size_t(Languages::French)]->GetTransform());
    EXPECT_EQ(e.Prefs().GetString("Language"), "French");
    EXPECT_EQ(row.Ticked(), std::vector<int>{int(Languages::French)});
    // 60 frames make one second, half of the delay.
    for (int i = 0; i < 60; ++i) Frame(e);
    EXPECT_EQ(picture->GetRectTransform()->SizeDelta(), glm::vec2(10, 10)) << "not at once";
    // 125 frames in all, about 2.08 s, so the two seconds are over with a few frames to spare.
    for (int i = 0; i < 65; ++i) Frame(e);
    EXPECT_EQ(picture->GetRectTransform()->SizeDelta(), glm::vec2(64, 32)) << "2 s later";
    Localization::SetLanguage("English");
}

TEST(LanguageSelectTest, StartLanguageBringsTheTwoKeysInStep) {
    struct Case {
        const char* current;  // nullptr: not stored
        const char* row;
        std::vector<std::string> locales;
        const char* language;
        const char* rowAfter;  // nullptr: still not stored
    };
    // A valid "CurrentLanguage" wins, then a valid "Language", then the first locale with a known
    // language, and English last. With "nl" and "id", "nl" is passed over and Indonesian chosen;
    // "Klingon" with "Russian" gives Russian although the locale says German.
    const Case cases[] = {
        {nullptr, nullptr, {}, "English", nullptr},
        {nullptr, nullptr, {"fr-CA", "en-US"}, "French", nullptr},
        {nullptr, nullptr, {"pt_BR"}, "Portoguese", nullptr},
        {nullptr, nullptr, {"nl", "id"}, "Indonesian", nullptr},
        {nullptr, nullptr, {"zh-TW"}, "English", nullptr},
        {"Japanese", nullptr, {"de"}, "Japanese", nullptr},
        {"Japanese", "Russian", {}, "Japanese", "Japanese"},  // out of step: the typed key wins
        {"Klingon", "Russian", {"de"}, "Russian", "Russian"},
        {"Klingon", "Klingon", {"it"}, "Italian", "Italian"},
        {"Spanish", "Spanish", {}, "Spanish", "Spanish"},
    };
    for (const Case& c : cases) {
        engine::Preferences prefs;
        if (c.current) prefs.SetString("CurrentLanguage", c.current);
        if (c.row) prefs.SetString("Language", c.row);
        EXPECT_EQ(LanguageConstants::StartLanguage(prefs, c.locales), c.language) << (c.current ? c.current : "-");
        // Written in every case, also where nothing was stored before.
        EXPECT_EQ(prefs.GetString("CurrentLanguage"), c.language);
        // The row's key is only corrected where it existed; a missing one stays missing.
        if (c.rowAfter) EXPECT_EQ(prefs.GetString("Language"), c.rowAfter);
        else EXPECT_FALSE(prefs.HasKey("Language"));
    }
}

TEST(LanguageSelectTest, TextsFollowTheLanguageAndFallBackToEnglishThenTheKey) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "localization";
    fs::create_directories(dir);
    std::ofstream(dir / "English.json") << R"({"hello": "Hello", "only.english": "Only English", "q": "{0} + {1} = ?"})";
    // Leaves out "only.english" on purpose, to show the fallback to the English table.
    std::ofstream(dir / "French.json") << R"({"hello": "Bonjour", "q": "{0} plus {1} ?"})";
    // Before the label is made, as its first text already comes from these tables.
    Localization::SetTablesFolder(dir);
    engine::Engine e;
    engine::Object* o = e.CreateObject("label");
    // Inactive until the key is set, so the label wakes with "hello" and shows its text without a
    // frame having passed.
    o->SetActive(false);
    auto* text = o->AddComponent<engine::Text>();
    o->AddComponent<LocalizedText>()->key = "hello";
    o->SetActive(true);
    EXPECT_EQ(text->text, "Hello");
    int heard = 0;
    // The listener holds a reference to heard, so it has to leave before this function ends; the
    // id is kept for that.
    const engine::ListenerId id = Localization::LanguageChanged().Join([&] { ++heard; });

    EXPECT_TRUE(Localization::SetLanguage("French"));
    EXPECT_EQ(text->text, "Bonjour") << "at once";
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Localization::Get("only.english"), "Only English");
    EXPECT_EQ(Localization::Get("nowhere"), "nowhere");
    // The pattern is the French one, with {0} and {1} replaced by the arguments in order.
    EXPECT_EQ(Localization::Format("q", {"3", "4"}), "3 plus 4 ?");
    // German is a known language but has no file in this folder; Klingon is not known at all. Both
    // leave French in force.
    EXPECT_FALSE(Localization::SetLanguage("German")) << "no table: refused";
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
    EXPECT_TRUE(Localization::SetLanguage("English"));
    EXPECT_EQ(text->text, "Hello");
    Localization::LanguageChanged().Leave(id);
    // Back to the built assets, so later tests in the same process do not read these small tables.
    Localization::SetTablesFolder(fs::path(SKETCHORY_BINARY_DIR) / "assets" / "Strings");
}
