// A posed bone: its local pose (x, y, rotation, scale, shear, starting from the data's
// setup pose) and, after UpdateWorldTransform, its world transform in skeleton space as a
// 2 x 2 matrix [a b; c d] (columns: the bone's x and y axes) plus the position of its
// origin. Not a scene object; Skeleton.h owns bones and updates them parent first.
#pragma once
#include <glm/glm.hpp>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class Skeleton;

class Bone {
public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

    const BoneData& Data() const { return *data; }
    Skeleton& GetSkeleton() const { return *skeleton; }
    Bone* Parent() const { return parent; }

    // Local pose, relative to the parent.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;

    // World transform, written by UpdateWorldTransform.
    float a = 1, b = 0, c = 0, d = 1;
    float worldX = 0, worldY = 0;

    void SetToSetupPose();
    // From the local pose and the parent's world transform (the parent must be current),
    // following the data's transform mode.
    void UpdateWorldTransform();

    glm::vec2 LocalToWorld(glm::vec2 local) const { return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY}; }
    glm::vec2 WorldToLocal(glm::vec2 world) const;
    float WorldRotationX() const;  // degrees of the x axis in the world
    float WorldScaleX() const;     // length of the x axis
    float WorldScaleY() const;     // length of the y axis

private:
    const BoneData* data;
    Skeleton* skeleton;
    Bone* parent;
};

}  // namespace skeleton
