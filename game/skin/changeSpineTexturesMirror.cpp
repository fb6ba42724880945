// The rig component, mirror: a hidden copy of the skeleton's setup pose made of scene
// objects (one per bone, one per slot, one per template attachment with its mesh), built
// once per character object, and the body-part positions the painting camera aims at.
//
// Positions are recorded once the slots hang on their bones, so they include the bones'
// setup transforms; a weighted mesh already lies in skeleton space and stays at the origin.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/SkinnedMeshRenderer.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/Skeleton.h"

namespace Quillby::Sketchory {

namespace {
glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// What the last pass of BuildMirror needs for each attachment object. The mesh is kept for its
// bounds, which can be turned into a position only after the slots hang on their bones.
struct MirroredEntry {
    engine::Transform* object;
    std::shared_ptr<engine::Mesh> mesh;
    bool weighted;
    bool setup;  // the slot's setup-pose attachment
};
}  // namespace

// A filled boneList marks the mirror as built, so the first call decides for good whether the
// default skin is included. The order inside matters: bones are posed first, then meshes are made
// against them, then slots are hung on bones, and only then are positions read.
void changeSpineTextures::BuildMirror(bool includeDefaultSkin) {
    if (!boneList.empty() || !skeleton) return;
    engine::Engine& e = GetEngine();
    const skeleton::SkeletonData& data = skeleton->Data();
    engine::Object* root = NewGameObject("root", true);
    // The mirror lives as long as the character, which survives scene changes.
    e.DontDestroyOnLoad(root);
    // This shared holder is what OnDestroy counts to learn whether another copy of the character
    // still uses the mirror.
    mirror = std::make_shared<engine::Ref<engine::Object>>(root);

    // All bone objects are created before any is parented, so each parent can be looked up by name
    // in the next loop. boneList keeps the order of data.bones, which makes a bone's index in the
    // attachment data valid in it.
    for (const auto& bone : data.bones) {
        engine::Object* o = e.CreateObject(bone->name, root->GetScene());
        o->SetParent(root, false);
        boneTable[bone->name] = &o->GetTransform();
        boneList.push_back(&o->GetTransform());
    }
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const skeleton::BoneData& bone = *data.bones[i];
        engine::Transform& t = *boneList[i];
        engine::Object* parent = i == 0 || !bone.parent ? root : &boneTable[bone.parent->name]->GetObject();
        t.GetObject().SetParent(parent, false);
        t.SetLocalPosition({bone.x, bone.y, 0});
        // A bone that doesn't inherit rotation gets its angle in world space. Under a parent
        // turned by 30 degrees, a bone of 10 degrees ends at 40 when it inherits and at 10 when it
        // doesn't. The parent must already be turned, which holds because skeleton data lists
        // parents before children.
        if (bone.InheritsRotation()) t.SetLocalRotation(AboutZ(bone.rotation));
        else t.SetRotation(AboutZ(bone.rotation));
        if (bone.InheritsScale()) t.SetLocalScale({bone.scaleX, bone.scaleY, 1});
    }

    auto templ = TemplateSkin();
    auto fallback = data.DefaultSkin();
    std::map<std::string, std::vector<MirroredEntry>> mirrored;
    for (const auto& slot : data.slots) {
        const int s = slot->index;
        engine::Object* slotObject = e.CreateObject(slot->name, root->GetScene());
        // Slots stay directly under the root while their attachments are made, and move to their
        // bones in a later pass.
        slotObject->SetParent(root, false);
        slotTable[slot->name] = &slotObject->GetTransform();
        std::vector<skeleton::Skin::Entry> entries;
        if (templ) entries = templ->GetAttachments(s);
        // The default skin is skipped when it is itself the template, or every attachment would be
        // mirrored twice. Its entries come after the template's, which matters when one is chosen
        // below.
        if (includeDefaultSkin && fallback && fallback != templ)
            for (const auto& entry : fallback->GetAttachments(s)) entries.push_back(entry);
        for (const auto& entry : entries) {
            if (!entry.attachment) continue;
            const std::string meshName = "[" + slot->name + "] " + entry.name;
            std::shared_ptr<engine::Mesh> mesh;
            glm::vec3 offset(0.0f);
            float rotation = 0;
            bool weighted = false;
            if (entry.attachment->Type() == skeleton::AttachmentType::Region) {
                const auto& region = static_cast<const skeleton::RegionAttachment&>(*entry.attachment);
                // The region's mesh is centred and unrotated, so the offset and angle set here go
                // onto its object instead. Applying them in both places would count them twice.
                mesh = ExtractRegionAttachment(meshName, region, nullptr, true);
                offset = {region.x, region.y, 0};
                rotation = region.rotation;
            } else {
                const auto& m = static_cast<const skeleton::MeshAttachment&>(*entry.attachment);
                weighted = m.IsWeighted();
                // Takes its bind poses from boneList as it stands, so the bones must be fully
                // posed by now.
                mesh = weighted ? ExtractWeightedMeshAttachment(meshName, m, s, skeleton->DataPtr(), boneList, nullptr)
                                : ExtractMeshAttachment(meshName, m, nullptr);
            }
            engine::Object* o = e.CreateObject(entry.name, root->GetScene());
            o->SetParent(slotObject, false);
            o->GetTransform().SetLocalPosition(offset);
            o->GetTransform().SetLocalRotation(AboutZ(rotation));
            if (weighted) {
                o->GetTransform().SetPosition({0, 0, 0});
                o->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
                auto* r = o->AddComponent<engine::SkinnedMeshRenderer>();
                r->rootBone = boneList.front();
                // Must be the same list, in the same order, that the mesh's bone indices and bind
                // poses were built from.
                r->bones = boneList;
                r->sharedMesh = mesh;
                r->material = entry.attachment->Material();
                r->sortingOrder = s;
            } else {
                o->AddComponent<engine::MeshFilter>()->mesh = mesh;
                auto* r = o->AddComponent<engine::MeshRenderer>();
                r->material = entry.attachment->Material();
                // The slot index serves as the drawing order, so attachments of later slots are
                // drawn over earlier ones, for skinned and plain meshes alike.
                r->sortingOrder = s;
            }
            // Only the attachment named by the setup pose stays active. A slot without a setup
            // attachment has all of its objects switched off.
            const bool setup = entry.name == slot->attachmentName;
            if (!setup) o->SetActive(false);
            mirrored[slot->name].push_back({&o->GetTransform(), mesh, weighted, setup});
        }
    }

    for (const auto& slot : data.slots) {
        engine::Transform& t = *slotTable[slot->name];
        t.GetObject().SetParent(&boneTable[slot->boneData->name]->GetObject(), false);
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        t.SetLocalScale({1, 1, 1});
    }

    // One position per slot: its setup-pose attachment's when mirrored, else the first one's.
    for (auto& [slotName, list] : mirrored) {
        // A list exists only once something was pushed into it, so front() is valid. If both skins
        // hold the setup name, the search stops at the template's entry because it was added
        // first.
        const MirroredEntry* chosen = &list.front();
        for (const MirroredEntry& m : list)
            if (m.setup) {
                chosen = &m;
                break;
            }
        // Hanging the slots on their bones carried the weighted objects along, so they are put
        // back at the world origin before any position is read.
        for (MirroredEntry& m : list)
            if (m.weighted) {
                m.object->SetPosition({0, 0, 0});
                m.object->SetRotation(glm::quat(1, 0, 0, 0));
            }
        // A region at (30, 12) on an unturned, unscaled bone at (100, 50) is recorded at (130,
        // 62). For a weighted mesh, whose object is at the origin, this is simply the centre of
        // its bounds.
        meshPositionTable[slotName] = chosen->object->TransformPoint(chosen->mesh->bounds.center);
    }
    root->SetActive(false);
}

void changeSpineTextures::startDaublyScene() {
    if (!FetchSkeleton()) return;
    removeExtras();
    if (boneList.empty()) BuildMirror(false);
}

// Looks up the recorded position by the body part's slot name, building the mirror on first need.
// The result is lowered by 3.5 and flattened to z = 0, so (1.2, 5) becomes (1.2, 1.5). A missing
// skeleton, an index out of range and an unrecorded slot all give (0, -3.5, 0), but only the last
// logs a warning.
glm::vec3 changeSpineTextures::GetAttachmentOfSlot(int Index) {
    if (!skeletonAnimation || !skeleton) FetchSkeleton();
    if (!skeleton) return {0, -3.5f, 0};
    if (boneList.empty()) BuildMirror(true);
    glm::vec3 p(0.0f);
    if (Index >= 0 && Index < int(slotBodyParts.size())) {
        const std::string& slot = slotBodyParts[size_t(Index)].slot;
        auto it = meshPositionTable.find(slot);
        if (it != meshPositionTable.end()) p = it->second;
        else engine::Log::Warning("body part " + std::to_string(Index) + ": slot \"" + slot +
                                  "\" has no template attachment; the camera aims at the character's feet");
    }
    return {p.x, p.y - 3.5f, 0};
}

void changeSpineTextures::OnDestroy() {
    // Copies of the character share the mirror; the last one to go removes it.
    if (mirror && mirror.use_count() == 1)
        if (engine::Object* root = mirror->Get()) GetEngine().Destroy(root);
    // Released only after the count was read: while this holder is still included, a count of 1
    // means that no other copy remains.
    mirror.reset();
}

}  // namespace Quillby::Sketchory
