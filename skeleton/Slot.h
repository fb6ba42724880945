// A posed slot: the attachment a bone shows now and its colour. Not an owner of the
// attachment (skins hold them too); Skeleton.h owns slots.
#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class Attachment;
class Bone;
class Skeleton;

class Slot {
public:
    Slot(const SlotData& data, Bone& bone);

    const SlotData& Data() const { return *data; }
    Bone& GetBone() const { return *bone; }
    Skeleton& GetSkeleton() const;

    glm::vec4 color{1.0f};  // straight r, g, b, a in 0..1

    const std::shared_ptr<Attachment>& GetAttachment() const { return attachment; }
    void SetAttachment(std::shared_ptr<Attachment> a) { attachment = std::move(a); }

    // The data's colour, and its setup-pose attachment looked up by name through the
    // skeleton (current skin, then the default skin); none when it is found in neither.
    void SetToSetupPose();

private:
    const SlotData* data;
    Bone* bone;
    std::shared_ptr<Attachment> attachment;
};

}  // namespace skeleton
