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
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/RegionTextures.h"
#include "skeleton/Skeleton.h"
#include "engine/gfx/SkinnedMeshRenderer.h"
#include "engine/core/Log.h"
#include <cmath>
#include <fstream>
#include <map>

using namespace Quillby::Sketchory;
namespace fs = std::filesystem;

namespace {
// Builds a real engine around the "bug" character for every test, then drives the rig through its
// scene calls and reads back the pixels that the skeleton's slots show. Drawings travel through
// files: a test writes bug/<slot>.dat under the engine's data folder, and Apply or
// AnimationSceneApply reads it from there. The rig, holder->images and slotBodyParts share one
// index per body part, so image 0 and part 0 are both the body. What Apply shows depends on its
// limit together with maxShapeIndex, so tests set maxShapeIndex before the call.
class RigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: the test runner runs them in parallel.
        dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "rig" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Drawings left by an earlier run of the same test would otherwise be picked up as saved
        // paintings.
        fs::remove_all(dir);
        engine::EngineConfig c;
        c.dataFolder = dir;
        e = std::make_unique<engine::Engine>(c);
        auto loaded = skeleton::LoadCharacter(fs::path(SKETCHORY_TEST_SOURCE_DIR) / "skeleton/fixtures/bug");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // rig.
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        engine::Object* holderObject = e->CreateObject("SelectedCharacter");
        holder = holderObject->AddComponent<SelectedCharacter>();
        engine::Object* o = e->CreateObject("bug");
        o->SetParent(holderObject, false);
        o->AddComponent<skeleton::SkeletonAnimation>()->Initialize(loaded.value.skeletonData);
        rig = o->AddComponent<changeSpineTextures>();
        rig->Configure(loaded.value.rig, *loaded.value.skeletonData, {});
        // Names the character's folder below dataFolder: the record of part 0 is then
        // dir/bug/body.dat.
        rig->CharacterLocalPath = "bug";
        holder->CurrentCharacter.Reset(rig);
        // Comes after CurrentCharacter is set, since the uncoloured pictures are built for the
        // current character. The tests compare slots against these images.
        holder->BuildImages();
    }
    // The picture the body slot shows now, as straight pixels of its page.
    engine::Color32 ShownAt(const std::string& slot, int x, int y) {
        // Goes from the slot to its attachment, region and page. Coordinates count from the page's
        // corner, not the region's, so they match picture coordinates only when the region starts
        // at that corner. The slot must exist and hold an attachment with a region.
        auto* s = rig->skeleton->FindSlot(slot);
        auto page = s->GetAttachment()->region->page;
        return page->texture->GetPixel32(x, y);
    }

    fs::path dir;
    // The holder and rig pointers below point at components of this engine's objects and are valid
    // only while those objects live.
    std::unique_ptr<engine::Engine> e;
    SelectedCharacter* holder = nullptr;
    changeSpineTextures* rig = nullptr;
};
}  // namespace

TEST_F(RigTest, BodyPartPositionsComeFromTheSetupPose) {
    // The head region sits centred on the head bone: root (0, 0) + thorax (0.4, 0.5) + (0.8, 0.2).
    const glm::vec3 head = rig->GetAttachmentOfSlot(1);
    // 0 + 0.4 + 0.8 = 1.2 across. The height is 0 + 0.5 + 0.2 = 0.7, then lowered by the 3.5 at
    // which the character stands, giving -2.8.
    EXPECT_NEAR(head.x, 1.2f, 1e-5);
    EXPECT_NEAR(head.y, 0.7f - 3.5f, 1e-5);
    EXPECT_EQ(head.z, 0.0f);
    // startDaublyScene has not run yet, so the table can only have been filled on the way to the
    // position asked for above.
    EXPECT_FALSE(rig->meshPositionTable.empty()) << "recorded on first use";
    rig->startDaublyScene();
    EXPECT_EQ(rig->GetAttachmentOfSlot(1), head) << "a second set-up changes nothing";
    // An index beyond the body parts gives the origin lowered by the same 3.5 instead of failing.
    EXPECT_EQ(rig->GetAttachmentOfSlot(99), glm::vec3(0, -3.5f, 0));
}

TEST_F(RigTest, ApplyShowsPaintingsUncolouredPicturesOrBlanks) {
    ASSERT_EQ(holder->images.size(), 4u);
    const auto body = holder->images[0];
    ASSERT_EQ(body->name, "body");

    // A limit of 0 reaches no body part, so even part 0 stays blank.
    rig->Apply(0, true);
    EXPECT_EQ(ShownAt("body", 3, 3).a, 0) << "every body part blank at set-up";
    EXPECT_EQ(ShownAt("head", 3, 3).a, 0);

    // A saved painting of the body: red all over.
    std::vector<uint8_t> red(size_t(body->Width()) * body->Height() * 4);
    // Only red and alpha are written; green and blue keep the zeros the vector was created with.
    for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    SaveData d;
    d.mtexture = engine::EncodePng(red.data(), body->Width(), body->Height(), 4, engine::RowOrder::BottomUp);
    ASSERT_TRUE(WriteSaveDataFile(dir / "bug" / "body.dat", d));

    // Part 0 lies within the limit of 1, but the furthest point reached is 0, below that limit.
    // The painting on disk is therefore passed over and the uncoloured picture appears.
    rig->maxShapeIndex = 0;
    rig->Apply(1, true);
    EXPECT_EQ(ShownAt("body", 3, 3), body->GetPixel32(3, 3)) << "not reached before: the uncoloured picture";
    EXPECT_EQ(ShownAt("head", 3, 3).a, 0);

    // Now the limit equals maxShapeIndex, which is enough for the same file to be shown. Nothing
    // on disk changed between the two calls.
    rig->maxShapeIndex = 1;
    rig->Apply(1, true);
    EXPECT_EQ(ShownAt("body", 3, 3), (engine::Color32{255, 0, 0, 255})) << "the child's painting";
    EXPECT_EQ(rig->DrawingRecordPath(0), (dir / "bug" / "body.dat").string());
}

namespace {
// Writes a saved drawing of `slot` in one colour, at the size of its uncoloured picture
// (or w x h when given).
void WritePainting(const fs::path& folder, const std::string& slot, engine::Color32 c, int w, int h) {
    // Four bytes per pixel, in the order red, green, blue, alpha. The sizes are widened before
    // multiplying so the product is not formed in int.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    SaveData d;
    d.mtexture = engine::EncodePng(px.data(), w, h, 4, engine::RowOrder::BottomUp);
    // ASSERT in a helper returns from the helper only. The test is marked as failed, but its
    // caller carries on.
    ASSERT_TRUE(WriteSaveDataFile(folder / (slot + ".dat"), d));
}
}  // namespace

TEST_F(RigTest, MirrorCopiesTheSetupPoseOnceWithSkinnedAndPlainMeshes) {
    rig->startDaublyScene();
    engine::Object* root = rig->MirrorRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "root");
    EXPECT_FALSE(root->ActiveSelf()) << "the mirror is never drawn";
    const auto& data = rig->skeleton->Data();
    // boneList keeps the order of the skeleton data. That order matters because the skinned meshes
    // take this same list as their bones, and bone weights refer to bones by index. boneTable
    // finds the same transforms by name.
    ASSERT_EQ(rig->boneList.size(), data.bones.size());
    for (size_t i = 0; i < data.bones.size(); ++i) {
        EXPECT_EQ(rig->boneList[i]->GetObject().name, data.bones[i]->name);
        EXPECT_EQ(rig->boneTable.at(data.bones[i]->name), rig->boneList[i]);
    }
    // The mirror's bones sit where the runtime's setup pose puts them.
    skeleton::Skeleton pose(rig->skeleton->DataPtr());
    // World positions have to be computed before they are read. This separate skeleton gives an
    // independent reference that the rig's own calls do not touch.
    pose.UpdateWorldTransform();
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const glm::vec3 p = rig->boneList[i]->Position();
        EXPECT_NEAR(p.x, pose.Bones()[i].worldX, 1e-5) << data.bones[i]->name;
        EXPECT_NEAR(p.y, pose.Bones()[i].worldY, 1e-5) << data.bones[i]->name;
    }
    // Slots hang on their bones; each holds one object per template attachment.
    for (const auto& slot : data.slots)
        EXPECT_EQ(rig->slotTable.at(slot->name)->Parent(), rig->boneTable.at(slot->boneData->name)) << slot->name;

    // Covers the three kinds of attachment: a weighted mesh (body), an unweighted mesh (antenna)
    // and a region (head). Only the first needs bones at draw time; the other two become plain
    // meshes that follow the bone they hang on.
    struct Case {
        const char* slot;
        bool skinned;
    } cases[] = {{"body", true}, {"antenna", false}, {"head", false}};
    for (const Case& c : cases) {
        engine::Object* entry = rig->slotTable.at(c.slot)->GetObject().FindChild(c.slot);
        ASSERT_NE(entry, nullptr) << c.slot;
        auto* skinned = entry->GetComponent<engine::SkinnedMeshRenderer>();
        EXPECT_EQ(skinned != nullptr, c.skinned) << c.slot;
        EXPECT_EQ(entry->GetComponent<engine::MeshFilter>() != nullptr, !c.skinned) << c.slot;
        if (skinned) {
            EXPECT_EQ(entry->GetTransform().Position(), glm::vec3(0.0f)) << "weighted meshes lie in skeleton space";
            EXPECT_EQ(skinned->bones, rig->boneList);
            EXPECT_EQ(skinned->rootBone, rig->boneList.front());
            // One bind pose for every bone in the list, including bones that do not pull on this
            // mesh, because both arrays are read with the same index.
            ASSERT_EQ(skinned->sharedMesh->bindposes.size(), rig->boneList.size());
            EXPECT_FALSE(skinned->sharedMesh->boneWeights.empty());
        }
    }
    // The camera aims at the centre of the attachment's bounds in its own frame (skeleton
    // space for a weighted mesh, the bone's space otherwise), carried into the world by the
    // setup pose and moved down to where the character stands.
    const auto centre = [](const std::vector<float>& v) {
        // Finds the middle of the bounding box, not the average of the points: (0, 0), (1, 0), (4,
        // 2) gives (2, 1). The extreme start values make the first point replace both corners.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (size_t k = 0; k + 1 < v.size(); k += 2) lo = glm::min(lo, {v[k], v[k + 1]}), hi = glm::max(hi, {v[k], v[k + 1]});
        return (lo + hi) * 0.5f;
    };
    for (size_t i = 0; i < rig->slotBodyParts.size(); ++i) {
        const std::string& slot = rig->slotBodyParts[i].slot;
        skeleton::Slot* s = pose.FindSlot(slot);
        glm::vec2 expected;
        if (s->GetAttachment()->Type() == skeleton::AttachmentType::Mesh) {
            const auto& m = static_cast<const skeleton::MeshAttachment&>(*s->GetAttachment());
            std::vector<float> v(m.WorldVerticesLength());
            m.ComputeWorldVertices(*s, v.data());
            // For an unweighted mesh the centre is taken before the bone's transform, since the
            // two orders differ under rotation. The triangle (0, 0), (2, 0), (0, 2) has its centre
            // at (1, 1), which a 45 degree turn carries to (0, 1.41); measuring after the turn
            // would give (0, 0.71).
            expected = m.IsWeighted() ? centre(v) : s->GetBone().LocalToWorld(centre(m.Vertices()));
        } else {
            // Works on a copy because the fields are zeroed below; changing the slot's own
            // attachment would alter the pose under test.
            auto r = std::static_pointer_cast<skeleton::RegionAttachment>(s->GetAttachment()->Copy());
            const glm::vec2 offset(r->x, r->y);
            const float rad = glm::radians(r->rotation);
            // With offset and rotation cleared, the corners describe the region in its own frame.
            // Both are then put back by hand on the centre alone: a centre of (1, 0) with a
            // rotation of 90 degrees becomes (0, 1) before the offset is added.
            r->x = r->y = r->rotation = 0;
            const std::array<float, 8> corners = r->LocalCorners();
            const glm::vec2 c = centre(std::vector<float>(corners.begin(), corners.end()));
            expected = s->GetBone().LocalToWorld(
                offset + glm::vec2(c.x * std::cos(rad) - c.y * std::sin(rad), c.x * std::sin(rad) + c.y * std::cos(rad)));
        }
        const glm::vec3 at = rig->GetAttachmentOfSlot(int(i));
        EXPECT_NEAR(at.x, expected.x, 1e-4) << slot;
        EXPECT_NEAR(at.y, expected.y - 3.5f, 1e-4) << slot;
        EXPECT_EQ(at.z, 0.0f);
    }
    rig->startDaublyScene();
    EXPECT_EQ(rig->MirrorRoot(), root) << "no second mirror for the same character";
    EXPECT_EQ(rig->boneList.size(), data.bones.size());
}

TEST_F(RigTest, ApplyTableOverLimitsProgressAndFiles) {
    const auto size = [&](const std::string& slot) {
        for (const auto& t : holder->images)
            if (t->name == slot) return glm::ivec2(t->Width(), t->Height());
        return glm::ivec2(0);
    };
    const engine::Color32 red{255, 0, 0, 255};
    // Drawings are written at the size of the uncoloured picture, since one of another size is
    // refused and would show as 'u' where a row expects 'p'.
    for (const auto& part : rig->slotBodyParts) WritePainting(dir / "bug", part.slot, red, size(part.slot).x, size(part.slot).y);
    const int n = int(rig->slotBodyParts.size());
    struct Case {
        const char* what;
        // The limit decides how many parts are not blank, and comparing it with maxShape decides
        // for the whole call whether drawings are used. With limit 2 and maxShape 1 even part 0
        // stays uncoloured, although its own index is below 1; with maxShape 3 both parts show
        // their paintings.
        int limit, maxShape;
        std::vector<char> shown;  // per body part: 'p' painting, 'u' uncoloured, 'b' blank
    } cases[] = {
        {"set-up with drawings on disk: all blank", 0, 0, {'b', 'b', 'b', 'b'}},
        {"part 2 of a new colouring: no painting from an earlier visit", 2, 1, {'u', 'u', 'b', 'b'}},
        {"a revisit reached before", 2, 3, {'p', 'p', 'b', 'b'}},
        {"all parts reached", n, n, {'p', 'p', 'p', 'p'}},
    };
    // The rows run on one rig in this order, so each Apply also has to replace what the row before
    // left in the slots.
    for (const Case& c : cases) {
        rig->maxShapeIndex = c.maxShape;
        rig->Apply(c.limit, true);
        for (int i = 0; i < n; ++i) {
            const std::string& slot = rig->slotBodyParts[size_t(i)].slot;
            const engine::Color32 got = ShownAt(slot, 3, 3);
            const auto& image = *holder->images[size_t(i)];
            if (c.shown[size_t(i)] == 'b') EXPECT_EQ(got.a, 0) << c.what << ": " << slot;
            else EXPECT_EQ(got, c.shown[size_t(i)] == 'p' ? red : image.GetPixel32(3, 3)) << c.what << ": " << slot;
        }
    }
}

TEST_F(RigTest, UnusableDrawingsShowTheUncolouredPictureAndNameTheFile) {
    const auto body = holder->images[0];
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* reason;
    } cases[] = {
        {"damaged record", [&] { std::ofstream(dir / "bug" / "body.dat") << "not a record"; }, "cannot be shown"},
        {"picture of another size", [&] { WritePainting(dir / "bug", "body", {0, 0, 255, 255}, body->Width() + 3, 5); },
         "its picture is"},
    };
    for (const Case& c : cases) {
        // An ofstream does not create missing folders, so without this the first row would write
        // nothing.
        fs::create_directories(dir / "bug");
        c.write();
        const auto before = fs::file_size(dir / "bug" / "body.dat");
        // A fresh capture for each row, so a message logged for the damaged record cannot satisfy
        // the check for the wrong size.
        engine::LogCapture log;
        // Higher than the limit of 1, so the drawing is really tried; otherwise the uncoloured
        // picture would appear without the file being opened.
        rig->maxShapeIndex = 4;
        rig->Apply(1, true);
        EXPECT_EQ(ShownAt("body", 3, 3), body->GetPixel32(3, 3)) << c.what;
        EXPECT_TRUE(log.Contains((dir / "bug" / "body.dat").string())) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what;
        EXPECT_EQ(fs::file_size(dir / "bug" / "body.dat"), before) << "the file is left alone: " << c.what;
    }
}

TEST_F(RigTest, AnimationSceneShowsPaintingsInOwnAndDuplicateSlots) {
    const auto wing = holder->images[3];
    ASSERT_EQ(wing->name, "wing-left");
    WritePainting(dir / "bug", "wing-left", {0, 200, 0, 255}, wing->Width(), wing->Height());
    rig->startDaublyScene();
    // Blanks the parts first, so whatever shows later comes from AnimationSceneApply. Leaving this
    // at 0 also shows that the animation scene uses drawings regardless of how far the colouring
    // got.
    rig->maxShapeIndex = 0;
    rig->Apply(0, true);
    rig->AnimationSceneApply(int(rig->slotBodyParts.size()));
    EXPECT_EQ(rig->skeleton->GetSkin()->name, "customSkinForAnim");
    EXPECT_EQ(ShownAt("wing-left", 3, 3), (engine::Color32{0, 200, 0, 255}));
    EXPECT_EQ(ShownAt("wing-right", 3, 3), (engine::Color32{0, 200, 0, 255})) << "the duplicate shows body part 3's painting";
    EXPECT_EQ(ShownAt("head", 3, 3), holder->images[1]->GetPixel32(3, 3)) << "no drawing: the uncoloured picture";
    EXPECT_NE(rig->skeleton->FindSlot("leg")->GetAttachment(), nullptr);

    // Without duplicates only the body part's own slot changes.
    rig->hasDuplicateAnim = false;
    // The comparison below is by pointer: with duplicates off, wing-right must hold the very
    // attachment of the "art" skin, not a copy that looks alike.
    const auto artWing = rig->skeleton->Data().FindSkin("art")->GetAttachment(rig->skeleton->FindSlotIndex("wing-right"), "wing-right");
    rig->AnimationSceneApply(int(rig->slotBodyParts.size()));
    EXPECT_EQ(rig->skeleton->FindSlot("wing-right")->GetAttachment(), artWing);
}

TEST_F(RigTest, NumeralBlankingAndExtrasTouchOnlyTheirSlots) {
    // The fixture's head plays the part of the numeral here, so removeNumber1 must blank that slot
    // and no other.
    rig->numberSprite1 = {nullptr, -1, nullptr, "head", "head"};
    rig->AnimationSceneApply(int(rig->slotBodyParts.size()));
    std::map<std::string, std::shared_ptr<skeleton::Attachment>> before;
    // Holding shared pointers keeps the old attachments alive, so a new attachment cannot land on
    // an old address and pass for an unchanged one.
    for (auto& s : rig->skeleton->Slots()) before[s.Data().name] = s.GetAttachment();
    rig->removeNumber1();
    EXPECT_EQ(ShownAt("head", 3, 3).a, 0) << "the numeral is invisible";
    for (auto& s : rig->skeleton->Slots())
        if (s.Data().name != "head") EXPECT_EQ(s.GetAttachment(), before[s.Data().name]) << s.Data().name;

    // The extra (the leg) is blank while painting and comes back from the art.
    rig->startDaublyScene();
    EXPECT_EQ(ShownAt("leg", 2, 2).a, 0);
    rig->addExtras();
    const auto art = rig->skeleton->Data().FindSkin("art")->GetAttachment(rig->skeleton->FindSlotIndex("leg"), "leg");
    // Cuts the region out into a texture of its own, so (2, 2) counts from the picture's corner
    // even where the art's page holds other pictures.
    const auto original = skeleton::ToTexture(*art->region);
    EXPECT_EQ(ShownAt("leg", 2, 2), original->GetPixel32(2, 2));
    EXPECT_EQ(rig->extraSlotBodyParts[0].sprite->texture->name, "leg");
}

TEST_F(RigTest, ColouringCharactersOneAfterAnotherLeavesNoTexturesBehind) {
    for (const auto& image : holder->images) WritePainting(dir / "bug", image->name, {200, 40, 40, 255}, image->Width(), image->Height());
    const auto colourOne = [&] {
        auto loaded = skeleton::LoadCharacter(fs::path(SKETCHORY_TEST_SOURCE_DIR) / "skeleton/fixtures/bug");
        ASSERT_TRUE(loaded.Ok());
        // The first call destroys the character made in SetUp, so the fixture's rig pointer must
        // not be used from then on.
        if (auto* old = holder->CurrentCharacter.Get()) e->Destroy(&old->GetObject());
        engine::Object* o = e->CreateObject("bug");
        o->SetParent(&holder->GetObject(), false);
        o->AddComponent<skeleton::SkeletonAnimation>()->Initialize(loaded.value.skeletonData);
        auto* c = o->AddComponent<changeSpineTextures>();
        c->Configure(loaded.value.rig, *loaded.value.skeletonData, {});
        c->CharacterLocalPath = "bug";
        holder->CurrentCharacter.Reset(c);
        holder->BuildImages();
        c->startDaublyScene();
        const int n = int(c->slotBodyParts.size());
        // Limit and maxShapeIndex rise together, so the drawings on disk are loaded again at every
        // step, as in a full colouring. The last step, k = n, has no part of its own, hence the
        // min below: with 4 parts, k = 4 asks for part 3.
        for (int k = 0; k <= n; ++k) {
            c->maxShapeIndex = k;
            c->Apply(k, true);
            c->GetAttachmentOfSlot(std::min(k, n - 1));
        }
        c->AnimationSceneApply(n);
        e->RunFrames(2, 1.0 / 60.0);
    };
    colourOne();
    // The baseline is taken after one full round rather than from zero, because the current
    // character and the holder's images legitimately keep textures alive.
    const long afterOne = engine::Texture::LiveCount();
    for (int i = 0; i < 9; ++i) colourOne();
    EXPECT_LE(engine::Texture::LiveCount(), afterOne) << "ten characters keep no more textures alive than one";
    size_t mirrors = 0;
    // The search has to find inactive objects too, as the mirror is never active. Adding the
    // comparison counts 1 for each match without a parent.
    for (engine::Object* o : e->FindAll("root", true)) mirrors += o->Parent() == nullptr;  // not the bone "root"
    EXPECT_EQ(mirrors, 1u) << "each character's mirror goes with it";
}
