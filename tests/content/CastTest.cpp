// The cast as a whole: the category pages fill all twelve categories in the game's order
// with tiles numbered 1, 2, 3, ...; names and global indices are unique; the numerals 2 to
// 10 are there; the rig's special cases (replay-only, left-faced, extras, duplicates, body
// parts with and without an animation) each occur. Also writes the contact sheet of every
// character's setup pose, as the runtime places it, to <build>/content/contact-sheet.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "engine/gfx/Png.h"
#include "skeleton/CharacterLoader.h"
#include "skeleton/Skeleton.h"
#include "tests/content/AssetTree.h"
#include "tests/content/SetupPoseImage.h"

using namespace assettree;

namespace {

// A template that fails to load is left out, so the two lists can differ in length and the same
// index need not mean the same character. EveryCharacterLoadsAndIsUnique compares the lengths to
// catch this.
struct Cast {
    std::vector<Tile> tiles = Tiles();
    std::vector<skeleton::CharacterData> characters;
    Cast() {
        for (const Tile& t : tiles) {
            auto loaded = skeleton::LoadCharacter(Root() / t.SpineObjPath);
            if (loaded) characters.push_back(std::move(loaded.value));
        }
    }
};

// Built on the first call and then shared by the tests, so the templates are loaded once. It is
// const because a change made by one test would show in the others.
const Cast& TheCast() {
    static const Cast cast;
    return cast;
}

TEST(Cast, PagesFillEveryCategoryInOrder) {
    const auto& tiles = TheCast().tiles;
    ASSERT_FALSE(tiles.empty()) << "no Characters/pages.json in " << Root();
    std::map<std::string, std::vector<int>> indices;
    std::vector<std::string> order;
    for (const Tile& t : tiles) {
        // A category is added only when it differs from the tile before. One split into two runs,
        // such as Pets, Toys, Pets, is therefore listed twice and fails the comparison with
        // Categories.
        if (order.empty() || order.back() != t.category) order.push_back(t.category);
        indices[t.category].push_back(t.characterIndex);
        EXPECT_EQ(t.SpineObjPath, "Characters/" + t.category + "/" + t.DrawingPath);
        // The expected number is the distance from the start of the list: 2 for Pets. An unknown
        // name gives 12, one past the last valid number.
        EXPECT_EQ(t.panelNumber, int(std::find(Categories().begin(), Categories().end(), t.category) - Categories().begin()));
    }
    EXPECT_EQ(order, Categories());
    for (const std::string& category : Categories()) {
        SCOPED_TRACE(category);
        // A category without tiles gets an empty page here, so it fails the size check below.
        const std::vector<int>& page = indices[category];
        EXPECT_GE(page.size(), category == "Numbers" ? 9u : 3u) << "every page offers a real choice";
        for (size_t i = 0; i < page.size(); ++i) EXPECT_EQ(page[i], int(i) + 1) << "the next-character flow counts on 1, 2, 3, ...";
    }
}

TEST(Cast, EveryCharacterLoadsAndIsUnique) {
    const Cast& cast = TheCast();
    EXPECT_EQ(cast.tiles.size(), 50u) << "the completion share counts against fifty characters";
    EXPECT_EQ(cast.characters.size(), cast.tiles.size()) << "every tile's template must load";
    std::set<std::string> drawingFolders;
    std::set<int> globalIndices;
    // Folder names must be unique across all categories, not just within one, because
    // CharacterTemplateTest also uses them as the names of its test rows.
    for (const Tile& t : cast.tiles) EXPECT_TRUE(drawingFolders.insert(t.DrawingPath).second) << t.DrawingPath;
    for (const auto& c : cast.characters) EXPECT_TRUE(globalIndices.insert(c.rig.CharacterIndex).second) << c.name;
}

TEST(Cast, NumeralsTwoToTenAndLettersFromA) {
    std::set<int> numerals;
    std::set<std::string> letters;
    for (const auto& c : TheCast().characters) {
        // The insertion itself is checked because the set comparison below would hide a numeral
        // that occurs twice.
        if (c.rig.CategroyName == "Numbers") EXPECT_TRUE(numerals.insert(c.rig.charNumber).second) << "numeral twice: " << c.name;
        if (c.rig.CategroyName == "Alphabets") letters.insert(c.name);
    }
    EXPECT_EQ(numerals, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const char* letter : {"LetterA", "LetterB", "LetterC", "LetterD", "LetterE"}) EXPECT_EQ(letters.count(letter), 1u) << letter;
}

TEST(Cast, EverySpecialCaseOfTheRigOccurs) {
    int replayOnly = 0, leftFaced = 0, withExtras = 0, withDuplicates = 0, partsWithoutAnimation = 0, partsWithAnimation = 0;
    for (const auto& c : TheCast().characters) {
        replayOnly += c.rig.isReplayAnimChar;
        leftFaced += c.rig.isLeftFaced;
        withExtras += !c.rig.extraSlotBodyParts.empty();
        withDuplicates += c.rig.hasDuplicateAnim && c.rig.duplicateAnimCount > 0;
        // A negative animIndex means the part has no animation. The conditional picks which
        // counter to raise, and it counts body parts, where the lines above count characters.
        for (const auto& p : c.rig.slotBodyParts) (p.animIndex < 0 ? partsWithoutAnimation : partsWithAnimation)++;
    }
    EXPECT_GE(replayOnly, 2);
    EXPECT_GE(leftFaced, 2);
    EXPECT_GE(withExtras, 1);
    EXPECT_GE(withDuplicates, 1);
    EXPECT_GE(partsWithoutAnimation, 1);
    EXPECT_GE(partsWithAnimation, 1);
}

TEST(Cast, ContactSheetOfEverySetupPose) {
    std::vector<Image> poses;
    for (const auto& c : TheCast().characters) {
        // No animation is applied to the new skeleton, so the update works out the bones' world
        // placement for the setup pose, which DrawPose then draws.
        skeleton::Skeleton s(c.skeletonData);
        s.UpdateWorldTransform();
        poses.push_back(DrawPose(s, 8));
        EXPECT_GT(poses.back().width, 100) << c.name << " draws (almost) nothing in its setup pose";
    }
    ASSERT_FALSE(poses.empty());
    Image sheet = Sheet(poses, 240);
    std::vector<uint8_t> png = engine::EncodePng(sheet.pixels.data(), sheet.width, sheet.height, 4, engine::RowOrder::TopDown);
    const fs::path file = fs::path(SKETCHORY_BINARY_DIR) / "content" / "contact-sheet.png";
    fs::create_directories(file.parent_path());
    {
        // The inner block closes the stream, so all bytes are written out before ReadImage opens
        // the file below.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // Reading the sheet back shows that the file exists and decodes, since a failed read gives 0 x
    // 0. Only the size is compared; whether the poses look right is left to a person.
    Image back = ReadImage(file);
    EXPECT_EQ(back.width, sheet.width);
    EXPECT_EQ(back.height, sheet.height);
}

}  // namespace
