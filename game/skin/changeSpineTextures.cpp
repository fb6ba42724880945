// The rig component: configuration from the rig data, setup-pose positions of the body parts,
// and the painting-scene application of pictures as re-mapped copies in the working skin.
#include "game/skin/changeSpineTextures.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/painting/NrbfSaveData.h"
#include "game/painting/PathUtil.h"
#include "skeleton/AttachmentRemap.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/RegionTextures.h"

namespace Quillby::Sketchory {

namespace {
SlotBodyPart FromData(const skeleton::SlotBodyPartData& d,
                      const std::function<std::shared_ptr<engine::AudioClip>(const std::string&)>& clip) {
    SlotBodyPart p;
    p.animIndex = d.animIndex;
    p.slot = d.slot;
    p.key = d.key;
    if (!d.audio.empty() && clip) p.audio = clip(d.audio);
    return p;
}

// Settings of every re-mapped copy this component makes.
skeleton::RemapSettings PictureSettings() {
    skeleton::RemapSettings s;
    s.premultiplyAlpha = true;
    s.linkedMesh = true;
    s.useOriginalRegionSize = false;
    s.pivotShiftsMeshUVs = false;
    s.useOriginalRegionScale = false;
    return s;
}

// Centre of the bounds of an attachment's setup-pose vertices, in skeleton space.
std::optional<glm::vec2> AttachmentCentre(const skeleton::Attachment& a, skeleton::Skeleton& pose, int slotIndex) {
    std::vector<float> v;
    if (a.Type() == skeleton::AttachmentType::Region) {
        v.resize(8);
        static_cast<const skeleton::RegionAttachment&>(a).ComputeWorldVertices(pose.Slots()[size_t(slotIndex)].GetBone(),
                                                                               v.data());
    } else {
        const auto& mesh = static_cast<const skeleton::MeshAttachment&>(a);
        v.resize(mesh.WorldVerticesLength());
        mesh.ComputeWorldVertices(pose.Slots()[size_t(slotIndex)], v.data());
    }
    if (v.size() < 2) return std::nullopt;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        lo = glm::min(lo, glm::vec2(v[i], v[i + 1]));
        hi = glm::max(hi, glm::vec2(v[i], v[i + 1]));
    }
    return (lo + hi) * 0.5f;
}

SelectedCharacter* Holder() {
    ServiceManager* s = ServiceManager::instance();
    return s ? s->selectedCharacter.Get() : nullptr;
}
}  // namespace

std::shared_ptr<engine::Sprite> WholePicture(std::shared_ptr<engine::Texture> texture) {
    if (!texture) return nullptr;
    engine::Rect whole{0, 0, float(texture->Width()), float(texture->Height())};
    return engine::Sprite::Create(std::move(texture), whole, {0, 0}, 100.0f);
}

std::shared_ptr<engine::Texture> BlankTexture(int width, int height) {
    auto t = engine::Texture::Create(width, height);
    std::vector<engine::Color32> blank(size_t(width) * size_t(height), engine::Color32{255, 255, 255, 0});
    t->SetPixels32(blank);
    t->Apply();
    return t;
}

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

bool changeSpineTextures::FetchSkeleton() {
    skeletonAnimation = GetObject().GetComponent<skeleton::SkeletonAnimation>();
    skeleton = skeletonAnimation ? skeletonAnimation->GetSkeleton() : nullptr;
    return skeleton != nullptr;
}

std::shared_ptr<skeleton::Skin> changeSpineTextures::TemplateSkin() const {
    return skeleton ? skeleton->Data().FindSkin(templateAttachmentsSkin) : nullptr;
}

void changeSpineTextures::startDaublyScene() {
    if (!FetchSkeleton()) return;
    removeExtras();
    if (meshPositionTable.empty()) RecordPositions();
}

void changeSpineTextures::RecordPositions() {
    const skeleton::SkeletonData& data = skeleton->Data();
    auto templ = TemplateSkin();
    auto fallback = data.DefaultSkin();
    skeleton::Skeleton pose(skeleton->DataPtr());  // the setup pose, not the animated one
    for (const auto& slot : data.slots) {
        std::vector<skeleton::Skin::Entry> entries;
        if (templ) entries = templ->GetAttachments(slot->index);
        if (fallback && fallback != templ)
            for (const auto& e : fallback->GetAttachments(slot->index)) entries.push_back(e);
        // One position per slot: the setup-pose attachment's when listed, else the first's.
        const skeleton::Skin::Entry* chosen = nullptr;
        for (const auto& e : entries) {
            if (!e.attachment) continue;
            if (e.name == slot->attachmentName) {
                chosen = &e;
                break;
            }
            if (!chosen) chosen = &e;
        }
        if (!chosen) continue;
        if (auto c = AttachmentCentre(*chosen->attachment, pose, slot->index)) meshPositionTable[slot->name] = {c->x, c->y, 0};
    }
}

glm::vec3 changeSpineTextures::GetAttachmentOfSlot(int Index) {
    if (!skeleton && !FetchSkeleton()) return {0, -3.5f, 0};
    if (meshPositionTable.empty()) RecordPositions();
    glm::vec3 p(0.0f);
    if (Index >= 0 && Index < int(slotBodyParts.size())) {
        auto it = meshPositionTable.find(slotBodyParts[size_t(Index)].slot);
        if (it != meshPositionTable.end()) p = it->second;
    }
    return {p.x, p.y - 3.5f, 0};
}

std::string changeSpineTextures::DrawingRecordPath(int i) const {
    if (i < 0 || i >= int(slotBodyParts.size()) || !engine::Engine::HasCurrent()) return {};
    if (!engine::Files::IsSafeRelativePath(CharacterLocalPath)) return {};
    const std::filesystem::path folder = engine::Engine::Current().PersistentDataPath() / CharacterLocalPath;
    const SlotBodyPart& part = slotBodyParts[size_t(i)];
    std::string byKey, bySlot;
    if (engine::Files::IsSafeName(part.key)) byKey = (folder / (part.key + ".dat")).string();
    if (engine::Files::IsSafeName(part.slot)) bySlot = (folder / (part.slot + ".dat")).string();
    std::error_code ec;
    if (!byKey.empty()) {
        PathUtil::WaitForPendingWrite(byKey);
        if (std::filesystem::exists(byKey, ec) || bySlot.empty() || bySlot == byKey) return byKey;
    }
    return bySlot;
}

void changeSpineTextures::Place(const SlotBodyPart& part, skeleton::Skin& working, const skeleton::Skin& templ) {
    const int s = skeleton->FindSlotIndex(part.slot);
    if (s < 0 || !part.sprite) return;
    auto a = templ.GetAttachment(s, part.key);
    if (!a) return;
    if (auto copy = skeleton::RemapAttachment(*a, *part.sprite, sourceMaterial, PictureSettings()))
        working.SetAttachment(s, part.key, copy);
}

void changeSpineTextures::ShowWorkingSkin() {
    skeleton->SetSkin(customSkin);
    skeleton->SetSlotsToSetupPose();
    skeleton::ClearRegionTextureCache();
}

void changeSpineTextures::Apply(int Limit, bool IsDrawingScene) {
    engine::Log::Info("APPLY");
    if (!FetchSkeleton()) return;
    if (!customSkin) customSkin = TemplateSkin();
    auto templ = TemplateSkin();
    if (!customSkin || !templ) return;
    SelectedCharacter* holder = Holder();
    const std::string scene =
        engine::Engine::HasCurrent() && GetEngine().Scenes().ActiveScene() ? GetEngine().Scenes().ActiveScene()->Name() : "";
    const auto findImage = [&](const std::string& slot, bool exact) -> std::shared_ptr<engine::Texture> {
        if (!holder) return nullptr;
        for (const auto& t : holder->images)
            if (t && (exact ? t->name == slot : t->name.find(slot) != std::string::npos)) return t;
        return nullptr;
    };
    for (int i = 0; i < int(slotBodyParts.size()); ++i) {
        SlotBodyPart& part = slotBodyParts[size_t(i)];
        if (i >= Limit) {
            if (auto like = findImage(part.slot, false)) part.sprite = WholePicture(BlankTexture(like->Width(), like->Height()));
            engine::Log::Info("CHARACTER IS NOT UPDATED");
        } else {
            const std::string file = DrawingRecordPath(i);
            std::error_code ec;
            bool painted = false;
            if (!file.empty() && std::filesystem::exists(file, ec) && (maxShapeIndex >= Limit || scene == "CharacterAnimation")) {
                std::string error;
                auto record = ReadSaveDataFile(file, &error);
                auto picture = engine::Texture::Create(10, 10);
                if (record && record->data.mtexture && picture->LoadImage(*record->data.mtexture)) {
                    part.sprite = WholePicture(picture);
                    painted = true;
                } else {
                    engine::Log::Error("saved drawing \"" + file + "\" cannot be shown (" +
                                       (record ? std::string("no readable picture") : error) + ")");
                }
            }
            if (painted) {
                engine::Log::Info("CHARACTER IS UPDATED");
            } else {
                part.sprite = WholePicture(findImage(part.slot, true));
                engine::Log::Info("CHARACTER IS IN ORIGINAL CONDITION");
            }
        }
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
        }
    }
}

void changeSpineTextures::removeExtras() {
    if (!FetchSkeleton()) return;
    if (!customSkin) customSkin = TemplateSkin();
    auto templ = customSkin;
    if (!templ) return;
    for (SlotBodyPart& e : extraSlotBodyParts) {
        const int s = skeleton->FindSlotIndex(e.slot);
        auto a = s >= 0 ? templ->GetAttachment(s, e.key) : nullptr;
        if (a && a->region)
            if (auto t = skeleton::ToTexture(*a->region)) e.sprite = WholePicture(BlankTexture(t->Width(), t->Height()));
        if (!e.sprite) e.sprite = WholePicture(BlankTexture(10, 10));
        if (!e.key.empty() && !e.slot.empty()) {
            Place(e, *customSkin, *templ);
            ShowWorkingSkin();
        }
    }
}

}  // namespace Quillby::Sketchory
