// The rig component: configuration from the rig data, and the application of pictures as
// re-mapped copies in a working skin, for the painting scene (Apply) and the animation
// scene (AnimationSceneApply).
//
// Duplicates of a body part receive its picture in the animation scene only; while the
// child paints they keep the character's art.
//
// A saved drawing that cannot be read or decoded, or whose picture is not the size of the
// body part's uncoloured picture, is logged with its path and the body part shows its
// uncoloured picture; the file is left as it is.
#include "game/skin/changeSpineTextures.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/painting/LineArt.h"
#include "game/painting/NrbfSaveData.h"
#include "game/painting/PathUtil.h"
#include "skeleton/AttachmentRemap.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/RegionTextures.h"

namespace Quillby::Sketchory {

namespace {
// Leaves the sprite empty, since pictures are chosen later. The voice stays empty when the data
// names none or when no clip function was given.
SlotBodyPart FromData(const skeleton::SlotBodyPartData& d,
                      const std::function<std::shared_ptr<engine::AudioClip>(const std::string&)>& clip) {
    SlotBodyPart p;
    p.animIndex = d.animIndex;
    p.slot = d.slot;
    p.key = d.key;
    if (!d.audio.empty() && clip) p.audio = clip(d.audio);
    return p;
}

// Null when there is no service manager or no selected character. PictureFor then finds no
// uncoloured pictures, and AnimationSceneApply keeps the sprites the parts already have.
SelectedCharacter* Holder() {
    ServiceManager* s = ServiceManager::instance();
    return s ? s->selectedCharacter.Get() : nullptr;
}
}  // namespace

skeleton::RemapSettings PictureRemapSettings() {
    skeleton::RemapSettings s;
    s.premultiplyAlpha = true;
    s.linkedMesh = true;
    s.useOriginalRegionSize = false;
    s.pivotShiftsMeshUVs = false;
    s.useOriginalRegionScale = false;
    return s;
}

std::shared_ptr<engine::Sprite> WholePicture(std::shared_ptr<engine::Texture> texture) {
    if (!texture) return nullptr;
    // Measured before the texture is moved into Create, because the pointer is empty after the
    // move.
    engine::Rect whole{0, 0, float(texture->Width()), float(texture->Height())};
    return engine::Sprite::Create(std::move(texture), whole, {0, 0}, 100.0f);
}

std::shared_ptr<engine::Texture> BlankTexture(int width, int height) {
    auto t = engine::Texture::Create(width, height);
    // Both factors are widened before multiplying, so the pixel count is not computed in int.
    std::vector<engine::Color32> blank(size_t(width) * size_t(height), engine::Color32{255, 255, 255, 0});
    t->SetPixels32(blank);
    t->Apply();
    return t;
}

// Clears the lists before filling them, so a second call replaces the body parts instead of
// appending to them; sprites applied earlier are dropped with the old entries. The drawing folder,
// maxShapeIndex and customSkin are not touched here.
void changeSpineTextures::Configure(const skeleton::CharacterRigData& rig, const skeleton::SkeletonData& data,
                                    const std::function<std::shared_ptr<engine::AudioClip>(const std::string&)>& clip) {
    templateAttachmentsSkin = rig.templateAttachmentsSkin;
    sourceMaterial = skeleton::SourceMaterialOf(rig, data);
    slotBodyParts.clear();
    for (const auto& d : rig.slotBodyParts) slotBodyParts.push_back(FromData(d, clip));
    extraSlotBodyParts.clear();
    for (const auto& d : rig.extraSlotBodyParts) extraSlotBodyParts.push_back(FromData(d, clip));
    CharacterIndex = rig.CharacterIndex;
    CategroyName = rig.CategroyName;
    CharacterIndexInCategroy = rig.CharacterIndexInCategroy;
    targetCamSizeAtEnd = rig.targetCamSizeAtEnd;
    targetCamSize = rig.targetCamSize;
    currentCamPosition = rig.currentCamPosition;
    gameplayBackgroundColor = rig.gameplayBackgroundColor;
    isReplayAnimChar = rig.isReplayAnimChar;
    isLeftFaced = rig.isLeftFaced;
    isNumbered = rig.isNumbered;
    charNumber = rig.charNumber;
    numberSprite1 = FromData(rig.numberSprite1, clip);
    numberSprite2 = FromData(rig.numberSprite2, clip);
    hasDuplicateAnim = rig.hasDuplicateAnim;
    duplicateAnimCount = rig.duplicateAnimCount;
    duplicateSlotBodyParts.clear();
    for (const auto& row : rig.duplicateSlotBodyParts) {
        slotBodyParts2DArray r;
        for (const auto& d : row.slotBodyParts) r.slotBodyParts.push_back(FromData(d, clip));
        duplicateSlotBodyParts.push_back(std::move(r));
    }
    AppreciationAudio = rig.AppreciationAudio.empty() || !clip ? nullptr : clip(rig.AppreciationAudio);
}

void changeSpineTextures::Start() { FetchSkeleton(); }

// Refreshes both pointers together, so a missing component also clears the skeleton pointer. Apply
// and AnimationSceneApply stop on false, which lets the helpers they call use the skeleton without
// testing it again.
bool changeSpineTextures::FetchSkeleton() {
    skeletonAnimation = GetObject().GetComponent<skeleton::SkeletonAnimation>();
    skeleton = skeletonAnimation ? skeletonAnimation->GetSkeleton() : nullptr;
    return skeleton != nullptr;
}

std::shared_ptr<skeleton::Skin> changeSpineTextures::TemplateSkin() const {
    return skeleton ? skeleton->Data().FindSkin(templateAttachmentsSkin) : nullptr;
}

// Gives an empty string for an index out of range, without a running engine, for an unsafe folder,
// or when neither name is safe. A path that comes back need not exist: with key "a" and slot "b",
// a.dat is returned if it is on disk, otherwise b.dat whether or not it is there. Callers
// therefore test for the file themselves.
std::string changeSpineTextures::DrawingRecordPath(int i) const {
    if (i < 0 || i >= int(slotBodyParts.size()) || !engine::Engine::HasCurrent()) return {};
    if (!engine::Files::IsSafeRelativePath(CharacterLocalPath)) return {};
    const std::filesystem::path folder = engine::Engine::Current().PersistentDataPath() / CharacterLocalPath;
    const SlotBodyPart& part = slotBodyParts[size_t(i)];
    std::string byKey, bySlot;
    if (engine::Files::IsSafeName(part.key)) byKey = (folder / (part.key + ".dat")).string();
    if (engine::Files::IsSafeName(part.slot)) bySlot = (folder / (part.slot + ".dat")).string();
    std::error_code ec;
    // The waits come before the existence test, so a record still being written is not taken for a
    // missing one.
    if (!bySlot.empty()) PathUtil::WaitForPendingWrite(bySlot);
    if (!byKey.empty()) {
        PathUtil::WaitForPendingWrite(byKey);
        // The key's path is also returned without a file when the slot offers no different path to
        // fall back on. Passing the error code keeps a failed lookup from throwing; it counts as
        // not existing.
        if (std::filesystem::exists(byKey, ec) || bySlot.empty() || bySlot == byKey) return byKey;
    }
    return bySlot;
}

// Looks the attachment up in templ by slot and key, and stores a copy re-mapped to the picture in
// working under the same slot and key. An unknown slot or an empty sprite is passed over silently,
// while a missing attachment is logged, since it points to rig data that does not match the skin.
void changeSpineTextures::PlaceAs(const SlotBodyPart& picture, const std::string& slot, const std::string& key,
                                  skeleton::Skin& working, const skeleton::Skin& templ) {
    const int s = skeleton->FindSlotIndex(slot);
    if (s < 0 || !picture.sprite) return;
    auto a = templ.GetAttachment(s, key);
    if (!a) {
        engine::Log::Warning("slot \"" + slot + "\" has no attachment \"" + key + "\" in skin \"" + templ.name +
                             "\": it keeps its picture");
        return;
    }
    // When no copy can be made, the working skin keeps what it had for this slot and key.
    if (auto copy = skeleton::RemapAttachment(*a, *picture.sprite, sourceMaterial, PictureRemapSettings()))
        working.SetAttachment(s, key, copy);
}

void changeSpineTextures::Place(const SlotBodyPart& part, skeleton::Skin& working, const skeleton::Skin& templ) {
    PlaceAs(part, part.slot, part.key, working, templ);
}

// Rows are duplicates and columns are body parts, so part i takes entry i of each row. With
// duplicateAnimCount 2 and three rows, rows 0 and 1 are used; with one row, just row 0. A row too
// short to hold entry i is skipped. The picture comes from the body part, not from the duplicate's
// own sprite field.
void changeSpineTextures::PlaceDuplicates(int i, const SlotBodyPart& picture, skeleton::Skin& working,
                                          const skeleton::Skin& templ) {
    if (!hasDuplicateAnim) return;
    for (int j = 0; j < duplicateAnimCount && j < int(duplicateSlotBodyParts.size()); ++j) {
        const auto& row = duplicateSlotBodyParts[size_t(j)].slotBodyParts;
        if (size_t(i) >= row.size()) continue;
        const SlotBodyPart& d = row[size_t(i)];
        if (!d.key.empty() && !d.slot.empty()) PlaceAs(picture, d.slot, d.key, working, templ);
    }
}

// Needs a fetched skeleton. The setup pose is restored after the skin is set, because slots take
// their attachments from the new skin at that point; in the other order they could go on showing
// the old ones.
void changeSpineTextures::ShowSkin(const std::shared_ptr<skeleton::Skin>& skin, bool clearCache) {
    skeleton->SetSkin(skin);
    skeleton->SetSlotsToSetupPose();
    if (clearCache) skeleton::ClearRegionTextureCache();
}

// Null without a skeleton or when the data holds nothing but the "default" skin.
std::shared_ptr<skeleton::Skin> changeSpineTextures::FirstArtSkin() const {
    if (!skeleton) return nullptr;
    for (const auto& skin : skeleton->Data().skins)
        if (skin && skin->name != "default") return skin;
    return nullptr;
}

// Tries, in order, a blank for parts not reached yet, the saved drawing, and the uncoloured
// picture. The result can be null when no image matches the slot, so callers need their own
// fallback. `painted` becomes true just on the path that returns a saved drawing.
std::shared_ptr<engine::Sprite> changeSpineTextures::PictureFor(int i, int Limit, bool useDrawing, bool& painted) const {
    const SlotBodyPart& part = slotBodyParts[size_t(i)];
    painted = false;
    SelectedCharacter* holder = Holder();
    // Exact search wants the slot's name itself; the loose one takes the first image whose name
    // contains it, so slot "arm" also matches "left_arm".
    const auto findImage = [&](const std::string& slot, bool exact) -> std::shared_ptr<engine::Texture> {
        if (!holder) return nullptr;
        for (const auto& t : holder->images)
            if (t && (exact ? t->name == slot : t->name.find(slot) != std::string::npos)) return t;
        return nullptr;
    };
    // With Limit 2, parts 0 and 1 go on to real pictures and part 2 stops here. The blank copies
    // the size of the matching image; without a match the part keeps its present sprite, which may
    // be empty.
    if (i >= Limit) {
        if (auto like = findImage(part.slot, false)) return WholePicture(BlankTexture(like->Width(), like->Height()));
        return part.sprite;
    }
    const std::shared_ptr<engine::Texture> uncoloured = findImage(part.slot, true);
    // An empty path stands for "do not use drawings" and skips the disk work below.
    const std::string file = useDrawing ? DrawingRecordPath(i) : std::string();
    std::error_code ec;
    if (!file.empty() && std::filesystem::exists(file, ec)) {
        std::string error;
        auto record = ReadSaveDataFile(file, &error);
        auto picture = engine::Texture::Create(10, 10);
        if (!record) {
            engine::Log::Error("saved drawing \"" + file + "\" cannot be shown (" + error + ")");
        } else if (!record->data.mtexture || !picture->LoadImage(*record->data.mtexture)) {
            // This and the other failed checks log and then fall through to the uncoloured picture
            // at the end.
            engine::Log::Error("saved drawing \"" + file + "\" cannot be shown (no readable picture)");
        } else if (uncoloured && (picture->Width() != uncoloured->Width() || picture->Height() != uncoloured->Height())) {
            engine::Log::Error("saved drawing \"" + file + "\" cannot be shown (its picture is " +
                               std::to_string(picture->Width()) + " x " + std::to_string(picture->Height()) +
                               ", the body part " + std::to_string(uncoloured->Width()) + " x " +
                               std::to_string(uncoloured->Height()) + ")");
        } else {
            // Comes after the size check, so both pictures have equal dimensions here. Without an
            // uncoloured picture there is nothing to compare or stamp, and the drawing is shown as
            // decoded.
            if (uncoloured) StampLineArt(*picture, *uncoloured);
            painted = true;
            return WholePicture(picture);
        }
    }
    return WholePicture(uncoloured);
}

// Overwrites the part's sprite even with null. Apply then fills the gap itself, whereas
// AnimationSceneApply leaves such a part out.
void changeSpineTextures::ChoosePicture(int i, int Limit, bool useDrawing, bool& painted) {
    slotBodyParts[size_t(i)].sprite = PictureFor(i, Limit, useDrawing, painted);
}

void changeSpineTextures::Apply(int Limit, bool IsDrawingScene) {
    engine::Log::Info("APPLY");
    if (!FetchSkeleton()) return;
    if (!customSkin) customSkin = TemplateSkin();
    auto templ = TemplateSkin();
    if (!customSkin || !templ) return;
    const std::string scene =
        engine::Engine::HasCurrent() && GetEngine().Scenes().ActiveScene() ? GetEngine().Scenes().ActiveScene()->Name() : "";
    // With maxShapeIndex 3, a Limit of 2 shows saved drawings, but a Limit of 4 shows uncoloured
    // pictures unless the animation scene is active.
    const bool useDrawings = maxShapeIndex >= Limit || scene == "CharacterAnimation";
    for (int i = 0; i < int(slotBodyParts.size()); ++i) {
        SlotBodyPart& part = slotBodyParts[size_t(i)];
        bool painted = false;
        ChoosePicture(i, Limit, useDrawings, painted);
        engine::Log::Info(i >= Limit ? "CHARACTER IS NOT UPDATED"
                                     : painted ? "CHARACTER IS UPDATED" : "CHARACTER IS IN ORIGINAL CONDITION");
        // A part still without a picture gets a small blank in the drawing scene, so no finished
        // art appears there; elsewhere it gets the picture of its template attachment's region, if
        // it has one.
        if (!part.sprite) {
            if (IsDrawingScene) {
                part.sprite = WholePicture(BlankTexture(10, 10));
            } else if (int s = skeleton->FindSlotIndex(part.slot); s >= 0) {
                if (auto a = templ->GetAttachment(s, part.key); a && a->region) part.sprite = skeleton::ToPicture(*a->region, 100.0f);
            }
        }
        if (part.sprite && !part.key.empty() && !part.slot.empty()) {
            Place(part, *customSkin, *templ);
            ShowWorkingSkin();
            // Pictures nothing shows any more go with their last owner (shared ownership),
            // which is what releasing unreferenced assets asks for.
        }
    }
}

// Builds a new skin on each call, so nothing placed by an earlier call carries over. Unlike Apply,
// it uses saved drawings whatever maxShapeIndex is.
void changeSpineTextures::AnimationSceneApply(int Limit) {
    engine::Log::Info("APPLY");
    if (!FetchSkeleton()) return;
    auto working = std::make_shared<skeleton::Skin>("customSkinForAnim");
    // The character's art goes in first, so the pictures placed below replace it and slots that
    // get none still show it.
    if (auto art = FirstArtSkin()) working->AddSkin(*art);
    auto templ = TemplateSkin();
    // Returning here leaves the skeleton with the skin it was already showing.
    if (!templ) return;
    const bool hasHolder = Holder() != nullptr;
    for (int i = 0; i < int(slotBodyParts.size()); ++i) {
        SlotBodyPart& part = slotBodyParts[size_t(i)];
        if (hasHolder) {
            bool painted = false;
            ChoosePicture(i, Limit, true, painted);
            engine::Log::Info(i >= Limit ? "CHARACTER IS NOT UPDATED"
                                         : painted ? "CHARACTER IS UPDATED" : "CHARACTER IS IN ORIGINAL CONDITION");
        } else if (!part.sprite) {
            if (int s = skeleton->FindSlotIndex(part.slot); s >= 0)
                if (auto a = templ->GetAttachment(s, part.key); a && a->region) part.sprite = skeleton::ToPicture(*a->region, 100.0f);
        }
        // A skipped part keeps the art copied into the working skin, and its duplicates are
        // skipped with it.
        if (!part.sprite || part.key.empty() || part.slot.empty()) continue;
        Place(part, *working, *templ);
        PlaceDuplicates(i, part, *working, *templ);
        ShowSkin(working, true);
    }
    // A character with no body part to place still shows the fresh working skin.
    if (skeleton->GetSkin() != working) ShowSkin(working, true);
}

}  // namespace Quillby::Sketchory
