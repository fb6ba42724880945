// Skeleton instances: building from data, skins, attachments and poses.
// Bones and slots are built once; their vectors never reallocate afterwards.
#include "skeleton/Skeleton.h"

#include "skeleton/Attachment.h"
#include "skeleton/Skin.h"

namespace skeleton {

// Builds a posed instance from shared SkeletonData and resolves attachments by slot and name.
// Build creates bones, then the slots that refer to them; the setup pose follows, and world
// transforms come last because they depend on the pose. Later pose changes likewise need
// UpdateWorldTransform before world positions are read. Attachment lookups go through the current
// skin, then the default skin.
Skeleton::Skeleton(std::shared_ptr<SkeletonData> d) : data(std::move(d)) {
    Build();
    SetToSetupPose();
    UpdateWorldTransform();
}

// Bones and slots are rebuilt, not copied, because they point into their own skeleton. World
// values are taken over without an update, so a source whose pose changed since its last update
// yields a copy in that same state. Attachment objects are shared.
Skeleton::Skeleton(const Skeleton& other) : color(other.color), data(other.data), skin(other.skin) {
    Build();
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& b = bones[i];
        const Bone& o = other.bones[i];
        b.x = o.x, b.y = o.y, b.rotation = o.rotation, b.scaleX = o.scaleX, b.scaleY = o.scaleY;
        b.shearX = o.shearX, b.shearY = o.shearY;
        b.a = o.a, b.b = o.b, b.c = o.c, b.d = o.d, b.worldX = o.worldX, b.worldY = o.worldY;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].color = other.slots[i].color;
        slots[i].SetAttachment(other.slots[i].GetAttachment());
    }
}

void Skeleton::Build() {
    // Reserving keeps &bones[...] valid while the vector grows. A parent must come before its
    // children in the data, since its element has to exist when its address is taken.
    bones.reserve(data->bones.size());
    for (const auto& bd : data->bones)
        bones.emplace_back(*bd, *this, bd->parent ? &bones[size_t(bd->parent->index)] : nullptr);
    slots.reserve(data->slots.size());
    for (const auto& sd : data->slots) slots.emplace_back(*sd, bones[size_t(sd->boneData->index)]);
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data->FindBoneIndex(name);
    return i < 0 ? nullptr : &bones[size_t(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data->FindSlotIndex(name);
    return i < 0 ? nullptr : &slots[size_t(i)];
}

bool Skeleton::SetSkin(std::string_view skinName) {
    std::shared_ptr<Skin> s = data->FindSkin(skinName);
    if (!s) return false;
    SetSkin(std::move(s));
    return true;
}

void Skeleton::SetSkin(std::shared_ptr<Skin> newSkin) {
    // Assigned before the loop so that GetAttachment already searches the new skin; with a null
    // skin it finds the default skin's entries.
    skin = std::move(newSkin);
    for (Slot& slot : slots) {
        const std::shared_ptr<Attachment>& shown = slot.GetAttachment();
        if (!shown) continue;
        if (auto replacement = GetAttachment(slot.Data().index, shown->name)) slot.SetAttachment(std::move(replacement));
    }
}

std::shared_ptr<Attachment> Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
    if (skin)
        if (auto a = skin->GetAttachment(slotIndex, name)) return a;
    // Reached also when the current skin lacks the entry; the comparison avoids searching the same
    // skin twice.
    if (auto def = data->DefaultSkin(); def && def != skin) return def->GetAttachment(slotIndex, name);
    return nullptr;
}

std::shared_ptr<Attachment> Skeleton::GetAttachment(std::string_view slotName, std::string_view name) const {
    int i = data->FindSlotIndex(slotName);
    return i < 0 ? nullptr : GetAttachment(i, name);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->SetAttachment(nullptr);
        return true;
    }
    auto a = GetAttachment(slot->Data().index, attachmentName);
    if (!a) return false;
    slot->SetAttachment(std::move(a));
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : slots) s.SetToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    // Data order puts parents first, so each child builds on a parent already updated in this
    // pass.
    for (Bone& b : bones) b.UpdateWorldTransform();
}

}  // namespace skeleton
