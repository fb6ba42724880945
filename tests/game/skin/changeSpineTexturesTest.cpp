// The rig component on the "bug" fixture: body-part positions from the setup pose, and the
// painting-scene application (blank parts, saved paintings, uncoloured pictures).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/gfx/Png.h"
#include "game/flow/SelectedCharacter.h"
#include "game/painting/NrbfSaveData.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/Attachment.h"
#include "skeleton/CharacterLoader.h"

using namespace Quillby::Sketchory;
namespace fs = std::filesystem;

namespace {
class RigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "rig";
        fs::remove_all(dir);
        engine::EngineConfig c;
        c.dataFolder = dir;
        e = std::make_unique<engine::Engine>(c);
        auto loaded = skeleton::LoadCharacter(fs::path(SKETCHORY_TEST_SOURCE_DIR) / "skeleton/fixtures/bug");
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        engine::Object* holderObject = e->CreateObject("SelectedCharacter");
        holder = holderObject->AddComponent<SelectedCharacter>();
        engine::Object* o = e->CreateObject("bug");
        o->SetParent(holderObject, false);
        o->AddComponent<skeleton::SkeletonAnimation>()->Initialize(loaded.value.skeletonData);
        rig = o->AddComponent<changeSpineTextures>();
        rig->Configure(loaded.value.rig, *loaded.value.skeletonData, {});
        rig->CharacterLocalPath = "bug";
        holder->CurrentCharacter.Reset(rig);
        holder->BuildImages();
    }
    // The picture the body slot shows now, as straight pixels of its page.
    engine::Color32 ShownAt(const std::string& slot, int x, int y) {
        auto* s = rig->skeleton->FindSlot(slot);
        auto page = s->GetAttachment()->region->page;
        return page->texture->GetPixel32(x, y);
    }

    fs::path dir;
    std::unique_ptr<engine::Engine> e;
    SelectedCharacter* holder = nullptr;
    changeSpineTextures* rig = nullptr;
};
}  // namespace

TEST_F(RigTest, BodyPartPositionsComeFromTheSetupPose) {
    // The head region sits centred on the head bone: root (0, 0) + thorax (0.4, 0.5) + (0.8, 0.2).
    const glm::vec3 head = rig->GetAttachmentOfSlot(1);
    EXPECT_NEAR(head.x, 1.2f, 1e-5);
    EXPECT_NEAR(head.y, 0.7f - 3.5f, 1e-5);
    EXPECT_EQ(head.z, 0.0f);
    EXPECT_FALSE(rig->meshPositionTable.empty()) << "recorded on first use";
    rig->startDaublyScene();
    EXPECT_EQ(rig->GetAttachmentOfSlot(1), head) << "a second set-up changes nothing";
    EXPECT_EQ(rig->GetAttachmentOfSlot(99), glm::vec3(0, -3.5f, 0));
}

TEST_F(RigTest, ApplyShowsPaintingsUncolouredPicturesOrBlanks) {
    ASSERT_EQ(holder->images.size(), 4u);
    const auto body = holder->images[0];
    ASSERT_EQ(body->name, "body");

    rig->Apply(0, true);
    EXPECT_EQ(ShownAt("body", 3, 3).a, 0) << "every body part blank at set-up";
    EXPECT_EQ(ShownAt("head", 3, 3).a, 0);

    // A saved painting of the body: red all over.
    std::vector<uint8_t> red(size_t(body->Width()) * body->Height() * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    SaveData d;
    d.mtexture = engine::EncodePng(red.data(), body->Width(), body->Height(), 4, engine::RowOrder::BottomUp);
    ASSERT_TRUE(WriteSaveDataFile(dir / "bug" / "body.dat", d));

    rig->maxShapeIndex = 0;
    rig->Apply(1, true);
    EXPECT_EQ(ShownAt("body", 3, 3), body->GetPixel32(3, 3)) << "not reached before: the uncoloured picture";
    EXPECT_EQ(ShownAt("head", 3, 3).a, 0);

    rig->maxShapeIndex = 1;
    rig->Apply(1, true);
    EXPECT_EQ(ShownAt("body", 3, 3), (engine::Color32{255, 0, 0, 255})) << "the child's painting";
    EXPECT_EQ(rig->DrawingRecordPath(0), (dir / "bug" / "body.dat").string());
}
