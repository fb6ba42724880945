// The chosen-character holder: one holder per run, the category table, pictures cut from
// the atlas named after their keys.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/CharacterLoader.h"

using namespace Quillby::Sketchory;

// The first holder registers itself with the single service object and stays there. A later one is
// removed during the next frame, which is why a tick comes before the counting. The second test
// gives a holder a configured character and has it cut one picture for each of the four keys.
// Pictures and keys share one order, so an index means the same part in both.
TEST(SelectedCharacterTest, OneHolderPerRunAndItsCategories) {
    engine::Engine e;
    auto* first = e.CreateObject("SelectedCharacter")->AddComponent<SelectedCharacter>();
    ServiceManager* services = ServiceManager::instance();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services, ServiceManager::instance()) << "one service object";
    EXPECT_EQ(services->selectedCharacter.Get(), first);
    EXPECT_EQ(services->SelectedPanel, 9);
    engine::Object* second = e.CreateObject("SelectedCharacter");
    second->AddComponent<SelectedCharacter>();
    e.Tick(1 / 60.0);
    EXPECT_EQ(services->selectedCharacter.Get(), first) << "a second copy destroys itself";
    EXPECT_EQ(e.FindObjectsOfType<SelectedCharacter>().size(), 1u);

    // These calls build on each other: "Dinosaurs" gives 9 because "My Robots" was found just
    // before, and panelindex keeps that same last number.
    EXPECT_EQ(first->CategoryName("Sea_Animals"), 3);
    EXPECT_EQ(first->CategoryName("My Robots"), 9) << "contained names count";
    EXPECT_EQ(first->CategoryName("Dinosaurs"), 9) << "unknown: the last number found";
    EXPECT_EQ(first->panelindex, 9);
}

TEST(SelectedCharacterTest, PicturesAreCutFromTheAtlasAndNamedAfterKeys) {
    engine::Engine e;
    auto loaded = skeleton::LoadCharacter(std::filesystem::path(SKETCHORY_TEST_SOURCE_DIR) / "skeleton/fixtures/bug");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    auto* holder = e.CreateObject("SelectedCharacter")->AddComponent<SelectedCharacter>();
    engine::Object* o = e.CreateObject("bug");
    // The skeleton is initialised and the rig configured before the holder receives the character,
    // because BuildImages works from that finished rig.
    o->AddComponent<skeleton::SkeletonAnimation>()->Initialize(loaded.value.skeletonData);
    auto* rig = o->AddComponent<changeSpineTextures>();
    rig->Configure(loaded.value.rig, *loaded.value.skeletonData, {});
    holder->CurrentCharacter.Reset(rig);
    holder->BuildImages();
    // This has to stop the test on failure, since the loop below indexes four pictures.
    ASSERT_EQ(holder->NumberOfImages, 4);
    const char* keys[] = {"body", "head", "antenna", "wing-left"};
    const int widths[] = {16, 8, 8, 8};  // the regions of bug.png
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(holder->images[size_t(i)], nullptr) << keys[i];
        EXPECT_EQ(holder->images[size_t(i)]->name, keys[i]);
        EXPECT_EQ(holder->images[size_t(i)]->Width(), widths[i]) << keys[i];
    }
}
