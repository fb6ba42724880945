// Lookups and hand-building helpers of SkeletonData.
// Lookups are linear: characters have tens of bones and slots.
#include "skeleton/SkeletonData.h"

#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skin.h"

namespace skeleton {

// Answers which parts of a parent's transform a mode takes on, and implements the by-name lookups
// and hand-building of skeleton data. Bones and slots take their index from the list size just
// before they are appended, which keeps index and position equal. The lookups scan from the front,
// so the earliest of several equal names wins.
bool InheritsRotation(TransformMode mode) { return mode == TransformMode::Normal || mode == TransformMode::NoScale; }
bool InheritsScale(TransformMode mode) { return mode == TransformMode::Normal || mode == TransformMode::NoRotation; }

SkeletonData::SkeletonData() = default;
// Defined here because destroying the list of animations needs the complete Animation type, which
// the header only forward-declares.
SkeletonData::~SkeletonData() = default;

BoneData& SkeletonData::AddBone(std::string boneName, const BoneData* parent) {
    // With 3 bones present the new one gets index 3. Neither the name nor the parent is checked,
    // so callers must rule out duplicates themselves.
    bones.push_back(std::make_unique<BoneData>(int(bones.size()), std::move(boneName), parent));
    return *bones.back();
}

SlotData& SkeletonData::AddSlot(std::string slotName, const BoneData& bone) {
    slots.push_back(std::make_unique<SlotData>(int(slots.size()), std::move(slotName), bone));
    return *slots.back();
}

const BoneData* SkeletonData::FindBone(std::string_view boneName) const {
    int i = FindBoneIndex(boneName);
    return i < 0 ? nullptr : bones[size_t(i)].get();
}

int SkeletonData::FindBoneIndex(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i]->name == boneName) return int(i);
    return -1;
}

const SlotData* SkeletonData::FindSlot(std::string_view slotName) const {
    int i = FindSlotIndex(slotName);
    return i < 0 ? nullptr : slots[size_t(i)].get();
}

int SkeletonData::FindSlotIndex(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->name == slotName) return int(i);
    return -1;
}

// Unlike the raw pointers from the other lookups, the result shares ownership and keeps the skin
// alive by itself.
std::shared_ptr<Skin> SkeletonData::FindSkin(std::string_view skinName) const {
    for (const auto& s : skins)
        if (s->name == skinName) return s;
    return nullptr;
}

std::shared_ptr<Skin> SkeletonData::DefaultSkin() const { return FindSkin("default"); }

const EventData* SkeletonData::FindEvent(std::string_view eventName) const {
    for (const auto& e : events)
        if (e->name == eventName) return e.get();
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& a : animations)
        if (a->name == animationName) return a.get();
    return nullptr;
}

}  // namespace skeleton
