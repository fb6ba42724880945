// World transforms of bones for the four transform modes.
// Plain 2 x 2 matrix arithmetic; no caching between updates.
#include "skeleton/Bone.h"

#include <cmath>

namespace skeleton {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

Bone::Bone(const BoneData& data, Skeleton& skeleton, Bone* parent) : data(&data), skeleton(&skeleton), parent(parent) {
    SetToSetupPose();
}

void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

void Bone::UpdateWorldTransform() {
    float rx = (rotation + shearX) * kDegToRad, ry = (rotation + 90.0f + shearY) * kDegToRad;
    float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
    if (!parent) {
        a = la, b = lb, c = lc, d = ld;
        worldX = x;
        worldY = y;
        return;
    }
    const Bone& p = *parent;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    // The part of the parent's matrix this bone takes on: all of it, its scale alone
    // (along the world axes; a reflection goes with the y axis), its rotation alone (with
    // any reflection), or nothing.
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    float sx = std::sqrt(pa * pa + pc * pc), det = pa * pd - pb * pc;
    switch (data->transformMode) {
        case TransformMode::Normal:
            break;
        case TransformMode::NoRotation:
            if (sx > 0) {
                pa = sx, pb = 0, pc = 0, pd = det / sx;
            } else {
                float sy = std::sqrt(pb * pb + pd * pd);
                pa = 0, pb = 0, pc = 0, pd = sy;
            }
            break;
        case TransformMode::NoScale:
            if (sx > 0) {
                float ux = pa / sx, uy = pc / sx, flip = det < 0 ? -1.0f : 1.0f;
                pa = ux, pc = uy, pb = -uy * flip, pd = ux * flip;
            } else {
                pa = 1, pb = 0, pc = 0, pd = 1;
            }
            break;
        case TransformMode::OnlyTranslation:
            pa = 1, pb = 0, pc = 0, pd = 1;
            break;
    }
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
}

glm::vec2 Bone::WorldToLocal(glm::vec2 world) const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0};
    float dx = world.x - worldX, dy = world.y - worldY;
    return {(d * dx - b * dy) / det, (a * dy - c * dx) / det};
}

float Bone::WorldRotationX() const { return std::atan2(c, a) / kDegToRad; }
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

}  // namespace skeleton
