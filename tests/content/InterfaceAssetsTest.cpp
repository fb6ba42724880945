// The interface's resources in the built asset tree: every sprite the game loads by path
// decodes; each colour button shows the colour it paints; the patterns repeat without a
// seam; every clip the sound player names is a playable clip in each of the nine
// languages, with the same clips in all of them; the effects and music are there; the
// string tables share their keys and name every category, character and language.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/content/AssetTree.h"

using namespace assettree;

namespace {

// The list is built first, from fixed paths plus names taken from the tools, the palette and the
// categories, and one loop then decodes it all. The checks are EXPECTs, so a single run reports
// each broken sprite instead of stopping at the first.
TEST(InterfaceAssets, EverySpriteTheGameLoadsDecodes) {
    std::vector<std::string> sprites = {
        "UI/tick", "UI/Toggle Button/button-on", "UI/Toggle Button/button-off", "UI/Toggle Button/True", "UI/Toggle Button/False",
        "UI/Tab Button/Tab-Selected", "UI/Tab Button/Tab-UnSelected", "UI/Hand", "UI/Arrows/Left", "UI/Arrows/Right",
        "UI/Buttons/Home", "UI/Buttons/Back", "UI/Buttons/Next", "UI/Buttons/Replay", "UI/Buttons/Settings", "UI/Tiles/Frame",
        "UI/Loading/Panel", "UI/Loading/Spinner", "UI/ParentalGate/Panel", "UI/ParentalGate/Button", "UI/Privacy/Panel",
        "UI/Stars/On", "UI/Stars/Off", "UI/Highlighter", "Gradients/RadialFill", "Patterns/Rainbow", "Backgrounds/Selection",
        "Backgrounds/Painting", "Backgrounds/Animation", "Splash/Frame00", "Splash/Frame11", "UI/Colors/Multi"};
    for (const char* tool : {"Brush", "Pencil", "Roller", "Bucket", "RainbowBucket", "Sticker", "Eraser"}) sprites.push_back(std::string("UI/Tools/") + tool);
    // Palette and category names double as file names, so a new entry in either needs a picture of
    // the same name. The multicolour button is listed by hand above because it is added separately
    // from the palette.
    for (const auto& colour : Palette()) sprites.push_back(std::string("UI/Colors/") + colour.name);
    for (const std::string& category : Categories()) sprites.push_back("UI/Categories/" + category);
    for (const std::string& sprite : sprites) {
        // A width or height of zero is taken as a failed decode.
        Image image = ReadImage(Root() / (sprite + ".png"));
        EXPECT_GT(image.width, 0) << sprite;
        EXPECT_GT(image.height, 0) << sprite;
    }
}

// Counts the pictures that decode in each folder against a minimum, so adding pictures needs no
// change here, while losing too many fails.
TEST(InterfaceAssets, PaletteFoldersHoldEnoughChoices) {
    struct Folder {
        const char* path;
        size_t atLeast;
    };
    for (const Folder& f : {Folder{"Patterns", 7}, Folder{"Patterns/Thumbs", 7}, Folder{"Stickers", 8}, Folder{"Brushes", 1}}) {
        size_t count = 0;
        // The iterator does not descend, so the Thumbs folder inside Patterns adds nothing to the
        // Patterns count: it shows up as one entry without a .png extension. A missing folder
        // throws, which also fails the test.
        for (const auto& entry : fs::directory_iterator(Root() / f.path))
            if (entry.path().extension() == ".png") count += ReadImage(entry.path()).width > 0;
        EXPECT_GE(count, f.atLeast) << f.path;
    }
    // Thumbnails are matched by identical file name, in one direction: a pattern without a
    // thumbnail fails, a thumbnail without a pattern does not.
    for (const auto& entry : fs::directory_iterator(Root() / "Patterns"))
        if (entry.path().extension() == ".png")
            EXPECT_TRUE(fs::exists(Root() / "Patterns" / "Thumbs" / entry.path().filename())) << "no thumbnail for " << entry.path().filename();
}

// Takes the most frequent fully opaque colour of each button as the colour it shows. Outlines,
// highlights and soft edges may therefore differ, as long as none of them covers more pixels than
// the paint colour.
TEST(InterfaceAssets, ColourButtonsShowTheColourTheyPaint) {
    for (const auto& colour : Palette()) {
        Image image = ReadImage(Root() / "UI" / "Colors" / (std::string(colour.name) + ".png"));
        ASSERT_GT(image.width, 0) << colour.name;
        // Keys pack the colour as 0xRRGGBB, so red 255, green 128, blue 0 is counted under
        // 0xFF8000. Partly transparent pixels are left out, since their colour belongs to the
        // blended edge.
        std::map<uint32_t, int> counts;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (const uint8_t* p = image.At(x, y); p[3] == 255) ++counts[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]];
        auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
        // With no opaque pixel the map is empty and max_element returns end(), which must not be
        // dereferenced below.
        ASSERT_NE(most, counts.end());
        EXPECT_EQ(most->first, uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b) << colour.name;
    }
}

// Tiling repeats a pattern edge to edge, so stepping across the seam must be no rougher
// than the roughest step inside the picture.
TEST(InterfaceAssets, PatternsRepeatWithoutASeam) {
    for (const auto& entry : fs::directory_iterator(Root() / "Patterns")) {
        if (entry.path().extension() != ".png") continue;
        Image p = ReadImage(entry.path());
        // A picture one pixel wide has no inner column step to compare with, and its seam would
        // compare the column with itself and pass trivially. A failed decode stops here too.
        ASSERT_GT(p.width, 1) << entry.path();
        // Sums the absolute red, green and blue differences of two whole columns. Each sum covers
        // the same number of pixels, so the seam and the inner steps can be compared directly
        // without averaging.
        auto columnStep = [&](int a, int b) {
            long sum = 0;
            for (int y = 0; y < p.height; ++y)
                for (int c = 0; c < 3; ++c) sum += std::abs(int(p.At(a, y)[c]) - int(p.At(b, y)[c]));
            return sum;
        };
        auto rowStep = [&](int a, int b) {
            long sum = 0;
            for (int x = 0; x < p.width; ++x)
                for (int c = 0; c < 3; ++c) sum += std::abs(int(p.At(x, a)[c]) - int(p.At(x, b)[c]));
            return sum;
        };
        // If the inner column steps of a four-pixel-wide pattern were 10, 30 and 20, the roughest
        // would be 30, and the step from column 3 back to column 0 could be at most 30. Rows are
        // judged the same way against their own maximum.
        long roughestColumn = 0, roughestRow = 0;
        for (int x = 0; x + 1 < p.width; ++x) roughestColumn = std::max(roughestColumn, columnStep(x, x + 1));
        for (int y = 0; y + 1 < p.height; ++y) roughestRow = std::max(roughestRow, rowStep(y, y + 1));
        EXPECT_LE(columnStep(p.width - 1, 0), roughestColumn) << entry.path().filename();
        EXPECT_LE(rowStep(p.height - 1, 0), roughestRow) << entry.path().filename();
        // Alpha is sampled at every seventh pixel both ways to keep the test quick: a 256 by 256
        // pattern gets 37 x 37 = 1369 checks instead of 65536. A small transparent spot between
        // the samples goes unnoticed.
        for (int y = 0; y < p.height; y += 7)
            for (int x = 0; x < p.width; x += 7) ASSERT_EQ(p.At(x, y)[3], 255) << "patterns paint opaque pixels: " << entry.path().filename();
    }
}

// Builds one list of clip names and checks it against each language folder. That makes 21 clips
// plus one for each palette colour per language, and a failure names both language and clip.
TEST(InterfaceAssets, EveryClipOfTheSoundPlayerInEveryLanguage) {
    std::vector<std::string> clips = {"DaublyStart", "StartingVoice1", "StartingVoice2", "HandPrompt", "Parental", "Reminding"};
    for (const auto& colour : Palette()) clips.push_back(std::string("Colors/") + colour.name);
    clips.push_back("Colors/Multi");
    // Selection clips are numbered 0 to 9, but praise clips 1 to 4, so the two loops start
    // differently.
    for (int i = 0; i < 10; ++i) clips.push_back("Selection/" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) clips.push_back("Praise/" + std::to_string(i));
    for (const std::string& language : Languages())
        for (const std::string& clip : clips)
            EXPECT_TRUE(IsPlayableClip(Root() / "Audio" / "Voices" / language / (clip + ".ogg"), 0.2)) << language << "/" << clip;
}

// Compares whole sets of files, so it also catches a clip that one language has and English lacks,
// which the fixed list of the previous test cannot see.
TEST(InterfaceAssets, EveryLanguageSpeaksTheSameClips) {
    auto list = [](const std::string& language) {
        std::set<std::string> clips;
        // Paths are stored relative to the language folder, as in Praise/1.ogg, so that sets from
        // different languages can be equal. A missing folder gives an empty set rather than an
        // exception, and the comparison then names the language.
        const fs::path dir = Root() / "Audio" / "Voices" / language;
        if (fs::exists(dir))
            for (const auto& e : fs::recursive_directory_iterator(dir))
                if (e.is_regular_file()) clips.insert(fs::relative(e.path(), dir).string());
        return clips;
    };
    const std::set<std::string> english = list("English");
    // Without a lower bound, a tree with no voices at all would pass, because empty sets are
    // equal.
    EXPECT_GT(english.size(), 60u);
    for (const std::string& language : Languages()) EXPECT_EQ(list(language), english) << language;
}

TEST(InterfaceAssets, EffectsAndMusic) {
    // Effects are .wav files and music is .ogg. The music has a far higher limit than the 0.05
    // used for these short sounds.
    for (const char* effect : {"Pencil", "Brush", "Roller", "Bucket", "Sticker", "Eraser", "Painting", "Click", "Rewind", "PageSlide"})
        EXPECT_TRUE(IsPlayableClip(Root() / "Audio" / "Effects" / (std::string(effect) + ".wav"), 0.05)) << effect;
    for (const char* song : {"Selection", "Painting", "Animation1", "Animation2"})
        EXPECT_TRUE(IsPlayableClip(Root() / "Audio" / "Music" / (std::string(song) + ".ogg"), 8.0)) << song << " is a loop of some length";
}

TEST(InterfaceAssets, StringTablesShareKeysAndNameEverything) {
    std::vector<std::string> required = {"settings.title", "settings.music", "settings.sound", "settings.haptics", "privacy.body",
                                         "privacy.accept", "parental.question", "loading"};
    // Categories and languages get their key by prefix, whereas a tile already carries its
    // complete key.
    for (const std::string& c : Categories()) required.push_back("category." + c);
    for (const std::string& l : Languages()) required.push_back("language." + l);
    for (const Tile& t : Tiles()) required.push_back(t.nameText);
    nlohmann::json english = ReadJson(Root() / "Strings" / "English.json");
    ASSERT_TRUE(english.is_object());
    for (const std::string& language : Languages()) {
        SCOPED_TRACE(language);
        nlohmann::json table = ReadJson(Root() / "Strings" / (language + ".json"));
        ASSERT_TRUE(table.is_object());
        // Equal size together with every English key being present means the key sets are
        // identical. Size alone would miss a renamed key, and the containment loop alone would
        // miss an extra one.
        EXPECT_EQ(table.size(), english.size());
        for (const auto& [key, value] : english.items()) EXPECT_TRUE(table.contains(key)) << key;
        for (const std::string& key : required) {
            // This has to be an ASSERT: indexing a non-const json object with an absent key
            // inserts null, and reading null as a string throws.
            ASSERT_TRUE(table.contains(key)) << key;
            EXPECT_FALSE(table[key].get<std::string>().empty()) << key;
        }
        // The question needs its {0} placeholder in every translation, otherwise there is nowhere
        // to insert the value.
        EXPECT_NE(table["parental.question"].get<std::string>().find("{0}"), std::string::npos);
    }
}

}  // namespace
