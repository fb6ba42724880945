// Setup pose of slots.
// The attachment is resolved by name through the skeleton's skins.
#include "skeleton/Slot.h"

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"

namespace skeleton {

Slot::Slot(const SlotData& data, Bone& bone) : color(data.color), data(&data), bone(&bone) {}

Skeleton& Slot::GetSkeleton() const { return bone->GetSkeleton(); }

void Slot::SetToSetupPose() {
    color = data->color;
    attachment = data->attachmentName.empty() ? nullptr : GetSkeleton().GetAttachment(data->index, data->attachmentName);
}

}  // namespace skeleton
