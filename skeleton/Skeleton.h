// A skeleton instance: posed bones and slots made from shared skeleton data, the current
// skin and a colour. Many skeletons may share one SkeletonData (and see edits of its
// skins). Bones update parent first, in data order; slots draw in data order.
// Not an animation player (AnimationState.h) and not a scene component (SkeletonAnimation.h).
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "skeleton/Bone.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"

namespace skeleton {

class Attachment;
class Skin;

class Skeleton {
public:
    // In the setup pose, with no skin (attachments come from the default skin), world
    // transforms already updated.
    explicit Skeleton(std::shared_ptr<SkeletonData> data);
    // Same data, pose, skin, slot attachments and colours.
    Skeleton(const Skeleton& other);
    Skeleton& operator=(const Skeleton&) = delete;

    SkeletonData& Data() const { return *data; }
    const std::shared_ptr<SkeletonData>& DataPtr() const { return data; }

    std::vector<Bone>& Bones() { return bones; }
    const std::vector<Bone>& Bones() const { return bones; }
    std::vector<Slot>& Slots() { return slots; }
    const std::vector<Slot>& Slots() const { return slots; }
    Bone* RootBone() { return bones.empty() ? nullptr : &bones[0]; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    int FindSlotIndex(std::string_view name) const { return data->FindSlotIndex(name); }

    glm::vec4 color{1.0f};  // multiplies every slot's colour

    // Skins. The current skin is consulted first, the data's default skin second. Changing
    // the skin moves every slot that shows an attachment to the entry of the same name in
    // the new lookup, where there is one; other slots keep what they show. Reset the slots
    // (SetSlotsToSetupPose) to show the new skin's setup attachments.
    const std::shared_ptr<Skin>& GetSkin() const { return skin; }
    bool SetSkin(std::string_view skinName);  // false (and no change) when the data has no such skin
    void SetSkin(std::shared_ptr<Skin> newSkin);  // any skin object, also one outside the data; null: none
    void SetSkin(std::nullptr_t) { SetSkin(std::shared_ptr<Skin>()); }
    std::shared_ptr<Attachment> GetAttachment(int slotIndex, std::string_view name) const;
    std::shared_ptr<Attachment> GetAttachment(std::string_view slotName, std::string_view name) const;
    // Shows the attachment found under `attachmentName` (empty: shows nothing); false, with
    // no change, when the slot or the attachment is unknown.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    // Pose.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

private:
    void Build();

    std::shared_ptr<SkeletonData> data;
    std::vector<Bone> bones;  // never reallocated after Build: bones and slots point at each other
    std::vector<Slot> slots;
    std::shared_ptr<Skin> skin;
};

}  // namespace skeleton
