// Every character template of the built asset tree, one test row per category tile:
// it loads with the runtime; its rig follows the game's rules; each body-part picture,
// cut from the atlas as the painting scene cuts it, has only the four pixel kinds the
// canvas tells apart and a white interior big enough for the progress test; the resting
// and walking animations loop; the setup pose puts every picture where the thumbnail
// shows it; every clip it names exists in all nine languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/Texture.h"
#include "skeleton/Animation.h"
#include "skeleton/Attachment.h"
#include "skeleton/CharacterLoader.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Skin.h"
#include "tests/content/AssetTree.h"
#include "tests/content/SetupPoseImage.h"

using namespace assettree;

namespace {

// The source a failure points at: content/characters/<Category>/<Name>/character.json.
std::string SourceFile(const Tile& tile) { return "content/characters/" + tile.category + "/" + tile.DrawingPath + "/character.json"; }

class CharacterTemplate : public testing::TestWithParam<Tile> {
protected:
    // Lives as long as the test, so every failure of the test names the character's source.
    testing::ScopedTrace source{__FILE__, __LINE__, SourceFile(GetParam())};

    void SetUp() override {
        auto loaded = skeleton::LoadCharacter(Root() / GetParam().SpineObjPath);
        ASSERT_TRUE(loaded.Ok()) << loaded.error;
        character = std::move(loaded.value);
    }
    const skeleton::SkeletonData& Data() const { return *character.skeletonData; }

    skeleton::CharacterData character;
};

std::string TileName(const testing::TestParamInfo<Tile>& info) { return info.param.DrawingPath; }

// The skin the painting scene cuts the uncoloured pictures from: the first not named "default".
std::shared_ptr<skeleton::Skin> PictureSkin(const skeleton::SkeletonData& data) {
    for (const auto& skin : data.skins)
        if (skin->name != "default") return skin;
    return nullptr;
}

// Pose of every bone, to compare two moments of an animation.
std::vector<float> BonePose(const skeleton::Skeleton& s) {
    std::vector<float> out;
    for (const skeleton::Bone& b : s.Bones()) out.insert(out.end(), {b.worldX * 100, b.worldY * 100, b.a, b.b, b.c, b.d});
    return out;
}

TEST_P(CharacterTemplate, RigFollowsTheGamesRules) {
    const skeleton::CharacterRigData& rig = character.rig;
    const Tile& tile = GetParam();
    EXPECT_EQ(rig.CategroyName, tile.category);
    EXPECT_EQ(rig.CharacterIndexInCategroy, std::to_string(tile.characterIndex));
    EXPECT_EQ(rig.templateAttachmentsSkin, "default");
    ASSERT_GE(rig.slotBodyParts.size(), 3u);
    ASSERT_LE(rig.slotBodyParts.size(), 7u);
    std::vector<std::string> keys;
    for (const auto& part : rig.slotBodyParts) {
        EXPECT_EQ(part.key, part.slot) << "the painting side finds a body part's file only when key and slot agree";
        EXPECT_FALSE(part.audio.empty()) << part.slot << " has no voice clip";
        EXPECT_GE(part.animIndex, -1);
        EXPECT_LT(part.animIndex, int(Data().animations.size()));
        keys.push_back(part.key);
    }
    EXPECT_EQ(keys, tile.characterParts) << "the tile's picture names must follow the rig's painting order";

    ASSERT_GE(Data().animations.size(), 5u) << "a rest, a walk and at least three more";
    EXPECT_EQ(Data().animations[0]->name, "idle");
    EXPECT_EQ(Data().animations[1]->name, "walk");
    ASSERT_NE(PictureSkin(Data()), nullptr) << "the painting side needs a skin besides \"default\"";

    if (tile.category == "Numbers") {
        EXPECT_TRUE(rig.isNumbered);
        EXPECT_GE(rig.charNumber, 2);
        EXPECT_LE(rig.charNumber, 10);
        EXPECT_FALSE(rig.numberSprite1.slot.empty());
        EXPECT_EQ(!rig.numberSprite2.slot.empty(), rig.charNumber == 8 || rig.charNumber == 10)
            << "numerals 8 and 10 blank a second attachment on their copies, no other numeral has one";
    }
}

TEST_P(CharacterTemplate, BodyPartPicturesFollowTheColourConventions) {
    auto skin = PictureSkin(Data());
    ASSERT_NE(skin, nullptr);
    for (const auto& part : character.rig.slotBodyParts) {
        SCOPED_TRACE(part.slot);
        auto attachment = skin->GetAttachment(Data().FindSlotIndex(part.slot), part.key);
        if (!attachment) attachment = Data().DefaultSkin()->GetAttachment(Data().FindSlotIndex(part.slot), part.key);
        ASSERT_TRUE(attachment && attachment->region && attachment->region->page && attachment->region->page->texture);
        const skeleton::AtlasRegion& r = *attachment->region;
        const engine::Texture& page = *r.page->texture;
        EXPECT_LE(std::max(r.width, r.height), 1024);
        // The counts of the canvas set-up, over the picture as the holder cuts it out.
        int white = 0, outline = 0, coloured = 0, translucent = 0, strangers = 0;
        auto bytes = page.GetRawTextureData();
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                const uint8_t* p = &bytes[(size_t(y) * page.Width() + x) * 4];
                const bool grey = p[0] == p[1] && p[1] == p[2];
                if (p[3] != 0) ++coloured;
                if (p[3] >= 3 && p[3] <= 254) ++translucent;
                if (grey && p[0] == 255 && p[3] == 255) ++white;
                else if (grey && (p[0] == 76 || p[0] == 179) && p[3] == 255) ++outline;
                else if (p[3] != 0) ++strangers;
            }
        EXPECT_EQ(strangers, 0) << "pixels that are neither white, outline grey nor transparent";
        EXPECT_EQ(translucent, 0);
        EXPECT_GT(outline, 0);
        EXPECT_GE(white, 1000) << "too little white interior to measure painting progress";
        EXPECT_GE(double(white), 0.4 * coloured) << "the interior should be most of the picture";
        // The rectangle's rim stays clear, so neighbours on the page never bleed in.
        for (int x = r.x; x < r.x + r.width; ++x)
            EXPECT_EQ(bytes[(size_t(r.y) * page.Width() + x) * 4 + 3] | bytes[(size_t(r.y + r.height - 1) * page.Width() + x) * 4 + 3], 0);
    }
}

TEST_P(CharacterTemplate, RestAndWalkLoopAndEveryAnimationMoves) {
    skeleton::Skeleton s(character.skeletonData);
    s.UpdateWorldTransform();
    const std::vector<float> setup = BonePose(s);
    for (size_t i = 0; i < Data().animations.size(); ++i) {
        const skeleton::Animation& anim = *Data().animations[i];
        SCOPED_TRACE(anim.name);
        EXPECT_GT(anim.duration, 0.2f);
        float largest = 0;
        for (int step = 1; step < 8; ++step) {
            s.SetToSetupPose();
            anim.Apply(s, anim.duration * step / 8);
            s.UpdateWorldTransform();
            std::vector<float> pose = BonePose(s);
            for (size_t k = 0; k < pose.size(); ++k) largest = std::max(largest, std::fabs(pose[k] - setup[k]) * (k % 6 < 2 ? 1 : 100));
        }
        EXPECT_GT(largest, 2.0f) << "moves no bone visibly";
        if (i < 2) {  // loops: the last moment is the first
            s.SetToSetupPose();
            anim.Apply(s, 0);
            s.UpdateWorldTransform();
            std::vector<float> first = BonePose(s);
            s.SetToSetupPose();
            anim.Apply(s, anim.duration);
            s.UpdateWorldTransform();
            std::vector<float> last = BonePose(s);
            for (size_t k = 0; k < first.size(); ++k) EXPECT_NEAR(first[k], last[k], 1e-3) << "bone value " << k;
        }
    }
}

TEST_P(CharacterTemplate, SetupPosePutsEveryPictureWhereTheThumbnailShowsIt) {
    skeleton::Skeleton s(character.skeletonData);
    s.UpdateWorldTransform();
    Image pose = Reduce(DrawPose(s, 8), 256);
    Image thumbnail = ReadImage(Root() / (GetParam().thumbnail + ".png"));
    ASSERT_GT(thumbnail.width, 0);
    ASSERT_EQ(pose.width, thumbnail.width);
    ASSERT_EQ(pose.height, thumbnail.height);
    int differing = 0;
    for (int y = 0; y < pose.height; ++y)
        for (int x = 0; x < pose.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(pose.At(x, y)[c]) - int(thumbnail.At(x, y)[c])) > 48) {
                    ++differing;
                    break;
                }
    EXPECT_LT(differing, pose.width * pose.height / 100) << "the runtime's setup pose and the drawn sheet disagree";
}

TEST_P(CharacterTemplate, EveryClipItNamesExistsInEveryLanguage) {
    std::vector<std::string> clips = {GetParam().nameClip};
    for (const auto& part : character.rig.slotBodyParts) clips.push_back(part.audio);
    if (!character.rig.AppreciationAudio.empty()) clips.push_back(character.rig.AppreciationAudio);
    for (const std::string& language : Languages())
        for (const std::string& clip : clips)
            EXPECT_TRUE(IsPlayableClip(Root() / "Audio" / "Voices" / language / (clip + ".ogg"), 0.2)) << language << "/" << clip;
}

INSTANTIATE_TEST_SUITE_P(Cast, CharacterTemplate, testing::ValuesIn(Tiles()), TileName);

}  // namespace
