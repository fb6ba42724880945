// Skeleton instances: world transforms of a bone chain in every transform mode, skins and
// slot resets, lookups and copies.
#include <gtest/gtest.h>

#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/Skin.h"

using namespace skeleton;

namespace {
struct ChainRow {
    const char* name;
    TransformMode handMode;
    float a, b, c, d;        // expected world matrix of the hand
    float rotation, scale;   // its world rotation (degrees) and x-axis length
};

// root at (10, 0), turned 90 degrees, scaled 2; arm 5 along it; hand 2 along the arm,
// turned 30 degrees. The hand's origin is (10, 14) whatever its mode; its matrix is the
// local rotation R(30) combined with all, part or none of the parent's 2 x R(90).
const float c30 = 0.8660254f;
const ChainRow kChainRows[] = {
    {"Normal", TransformMode::Normal, -1, -2 * c30, 2 * c30, -1, 120, 2},
    {"NoRotation", TransformMode::NoRotation, 2 * c30, -1, 1, 2 * c30, 30, 2},
    {"NoScale", TransformMode::NoScale, -0.5f, -c30, c30, -0.5f, 120, 1},
    {"OnlyTranslation", TransformMode::OnlyTranslation, c30, -0.5f, 0.5f, c30, 30, 1},
};

class ChainTest : public ::testing::TestWithParam<ChainRow> {};

std::shared_ptr<SkeletonData> Parse(const std::string& text) {
    auto r = ReadSkeletonJson(text, nullptr, "test/skeleton.json");
    EXPECT_TRUE(r.Ok()) << r.error;
    return r.value;
}
}  // namespace

TEST_P(ChainTest, HandFollowsItsTransformMode) {
    const ChainRow& row = GetParam();
    auto data = std::make_shared<SkeletonData>();
    BoneData& root = data->AddBone("root");
    root.x = 10, root.rotation = 90, root.scaleX = 2, root.scaleY = 2;
    BoneData& arm = data->AddBone("arm", &root);
    arm.x = 5;
    BoneData& hand = data->AddBone("hand", &arm);
    hand.x = 2, hand.rotation = 30, hand.transformMode = row.handMode;

    Skeleton s(data);
    const Bone& h = *s.FindBone("hand");
    EXPECT_NEAR(h.worldX, 10, 1e-5);
    EXPECT_NEAR(h.worldY, 14, 1e-5);
    EXPECT_NEAR(h.a, row.a, 1e-5);
    EXPECT_NEAR(h.b, row.b, 1e-5);
    EXPECT_NEAR(h.c, row.c, 1e-5);
    EXPECT_NEAR(h.d, row.d, 1e-5);
    EXPECT_NEAR(h.WorldRotationX(), row.rotation, 1e-4);
    EXPECT_NEAR(h.WorldScaleX(), row.scale, 1e-5);
    EXPECT_EQ(hand.InheritsRotation(), row.handMode == TransformMode::Normal || row.handMode == TransformMode::NoScale);
    EXPECT_EQ(hand.InheritsScale(), row.handMode == TransformMode::Normal || row.handMode == TransformMode::NoRotation);

    // A point in the hand's space and back.
    glm::vec2 w = h.LocalToWorld({1, 0});
    EXPECT_NEAR(w.x, 10 + row.a, 1e-5);
    EXPECT_NEAR(w.y, 14 + row.c, 1e-5);
    glm::vec2 back = h.WorldToLocal(w);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);

    // The animated pose: turning the root a further 90 degrees swings arm and hand round
    // it: the hand's origin goes to 10 - 2 x (5 + 2) = -4 on the x axis in every mode.
    s.FindBone("root")->rotation = 180;
    s.UpdateWorldTransform();
    EXPECT_NEAR(h.worldX, -4, 1e-5);
    EXPECT_NEAR(h.worldY, 0, 1e-5);
    s.SetBonesToSetupPose();
    s.UpdateWorldTransform();
    EXPECT_NEAR(h.worldY, 14, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Modes, ChainTest, ::testing::ValuesIn(kChainRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkeletonTest, ShearTiltsTheAxes) {
    auto data = std::make_shared<SkeletonData>();
    BoneData& b = data->AddBone("root");
    b.shearX = 90;  // x axis turned onto y, y axis stays
    Skeleton s(data);
    EXPECT_NEAR(s.Bones()[0].a, 0, 1e-6);
    EXPECT_NEAR(s.Bones()[0].c, 1, 1e-6);
    EXPECT_NEAR(s.Bones()[0].b, 0, 1e-6);
    EXPECT_NEAR(s.Bones()[0].d, 1, 1e-6);
}

TEST(SkeletonTest, SkinsAndSlotResets) {
    auto data = Parse(R"({
      "format": "sketchory-skeleton 1",
      "bones": [{"name": "root"}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"},
                {"name": "eye", "bone": "root", "attachment": "eye", "color": "ff000080"}],
      "skins": [
        {"name": "default", "attachments": [
          {"slot": "body", "name": "body", "width": 2, "height": 2},
          {"slot": "eye", "name": "eye", "width": 1, "height": 1},
          {"slot": "eye", "name": "eye-closed", "width": 1, "height": 0.2}]},
        {"name": "sleepy", "attachments": [
          {"slot": "eye", "name": "eye", "width": 1, "height": 0.5}]}]
    })");
    ASSERT_TRUE(data);
    int eyeIndex = data->FindSlotIndex("eye");
    auto def = data->DefaultSkin(), sleepy = data->FindSkin("sleepy");
    Skeleton s(data);
    Slot& eye = *s.FindSlot("eye");
    Slot& body = *s.FindSlot("body");
    EXPECT_EQ(s.GetSkin(), nullptr);
    EXPECT_EQ(eye.GetAttachment(), def->GetAttachment(eyeIndex, "eye")) << "no skin: the default skin answers";
    EXPECT_FLOAT_EQ(eye.color.a, 128 / 255.0f);

    // Changing the skin moves slots to the same-named entry; others keep theirs.
    ASSERT_TRUE(s.SetSkin("sleepy"));
    EXPECT_EQ(s.GetSkin(), sleepy);
    EXPECT_EQ(eye.GetAttachment(), sleepy->GetAttachment(eyeIndex, "eye"));
    EXPECT_EQ(body.GetAttachment(), def->GetAttachment(0, "body"));
    EXPECT_FALSE(s.SetSkin("nope"));
    EXPECT_EQ(s.GetSkin(), sleepy);

    // Slot attachment by name, then the setup pose again.
    EXPECT_TRUE(s.SetAttachment("eye", "eye-closed"));
    EXPECT_EQ(eye.GetAttachment(), def->GetAttachment(eyeIndex, "eye-closed")) << "found through the default skin";
    EXPECT_FALSE(s.SetAttachment("eye", "missing"));
    EXPECT_FALSE(s.SetAttachment("tail", "eye"));
    EXPECT_EQ(eye.GetAttachment()->name, "eye-closed") << "failed calls change nothing";
    eye.color = glm::vec4(0, 1, 0, 1);
    s.SetSlotsToSetupPose();
    EXPECT_EQ(eye.GetAttachment(), sleepy->GetAttachment(eyeIndex, "eye"));
    EXPECT_EQ(eye.color, glm::vec4(1, 0, 0, 128 / 255.0f));
    EXPECT_TRUE(s.SetAttachment("body", ""));
    EXPECT_EQ(body.GetAttachment(), nullptr);
    s.SetToSetupPose();
    EXPECT_NE(body.GetAttachment(), nullptr);

    // A skin made at run time, filled from another, with one entry replaced; another
    // skeleton of the same data sees edits of the data's skins.
    auto custom = std::make_shared<Skin>("customSkinForAnim");
    custom->AddSkin(*sleepy);
    auto painted = std::make_shared<RegionAttachment>("eye");
    custom->SetAttachment(eyeIndex, "eye", painted);
    EXPECT_EQ(sleepy->GetAttachment(eyeIndex, "eye")->name, "eye");
    EXPECT_NE(sleepy->GetAttachment(eyeIndex, "eye"), painted) << "the source skin is untouched";
    s.SetSkin(custom);
    s.SetSlotsToSetupPose();
    EXPECT_EQ(eye.GetAttachment(), painted);
    Skeleton other(data);
    other.SetSkin("sleepy");
    sleepy->SetAttachment(eyeIndex, "eye", painted);
    other.SetSlotsToSetupPose();
    EXPECT_EQ(other.FindSlot("eye")->GetAttachment(), painted);

    s.SetSkin(nullptr);
    s.SetSlotsToSetupPose();
    EXPECT_EQ(eye.GetAttachment(), def->GetAttachment(eyeIndex, "eye"));
}

TEST(SkeletonTest, CopyKeepsPoseSkinAndAttachmentsButIsIndependent) {
    auto data = Parse(R"({
      "format": "sketchory-skeleton 1",
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
      "slots": [{"name": "arm", "bone": "arm", "attachment": "a"}],
      "skins": [{"name": "default", "attachments": [
          {"slot": "arm", "name": "a", "width": 1, "height": 1},
          {"slot": "arm", "name": "b", "width": 1, "height": 1}]},
        {"name": "other", "attachments": []}]
    })");
    ASSERT_TRUE(data);
    Skeleton s(data);
    s.SetSkin("other");
    s.SetAttachment("arm", "b");
    s.FindBone("arm")->rotation = 45;
    s.UpdateWorldTransform();
    s.color = glm::vec4(0.5f);
    Skeleton copy(s);
    EXPECT_EQ(copy.GetSkin(), s.GetSkin());
    EXPECT_EQ(copy.FindSlot("arm")->GetAttachment()->name, "b");
    EXPECT_FLOAT_EQ(copy.FindBone("arm")->rotation, 45);
    EXPECT_FLOAT_EQ(copy.FindBone("arm")->a, s.FindBone("arm")->a);
    EXPECT_EQ(copy.color, s.color);
    EXPECT_EQ(&copy.FindSlot("arm")->GetBone(), copy.FindBone("arm")) << "the copy's slots sit on its own bones";
    EXPECT_EQ(&copy.FindBone("arm")->GetSkeleton(), &copy);
    copy.FindBone("arm")->rotation = 0;
    EXPECT_FLOAT_EQ(s.FindBone("arm")->rotation, 45);
    EXPECT_EQ(copy.RootBone(), &copy.Bones()[0]);
    EXPECT_EQ(copy.FindBone("leg"), nullptr);
    EXPECT_EQ(copy.FindSlotIndex("arm"), 0);
}
