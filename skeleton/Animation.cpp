// Key interpolation and the application of timelines to a skeleton.
// Keys are searched by binary search; Bezier curves are solved by bisection.
#include "skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Attachment.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

// Index of the last key at or before `time` (0 before the first), and the share of the
// way to the next key.
template <class Keys>
std::pair<size_t, float> Locate(const Keys& keys, float time) {
    // Finds the first key later than `time` and steps back one. With keys at 0, 1 and 3 s, time 2
    // gives key 1 and a linear share of 0.5. Among keys of equal time the last one wins. The keys
    // must be sorted.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& k) { return t < k.time; });
    if (it == keys.begin()) return {0, 0.0f};
    size_t i = size_t(it - keys.begin()) - 1;
    // On or after the last key the share is 0, which tells callers not to read a following key.
    if (i + 1 >= keys.size()) return {i, 0.0f};
    float span = keys[i + 1].time - keys[i].time;
    float t = span > 0 ? (time - keys[i].time) / span : 1.0f;
    if constexpr (requires { keys[i].curve; }) return {i, keys[i].curve.Apply(std::clamp(t, 0.0f, 1.0f))};
    else return {i, 0.0f};  // stepped keys
}

// One coordinate of a cubic curve whose ends are fixed at 0 and 1, so the start point's term
// vanishes. With p1 = 0, p2 = 1 and s = 0.5 it gives 0.375 + 0.125 = 0.5.
float BezierCoordinate(float p1, float p2, float s) {
    float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

}  // namespace

float Curve::Apply(float t) const {
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::Stepped:
            return t >= 1.0f ? 1.0f : 0.0f;
        case Kind::Bezier: {
            // x(s) is monotonic for control x in 0..1: bisect for the parameter at time t.
            float lo = 0, hi = 1;
            // Each pass halves the interval, so 32 passes narrow it to the limit of float
            // precision without needing a slope.
            for (int i = 0; i < 32; ++i) {
                float mid = (lo + hi) / 2;
                (BezierCoordinate(bezier[0], bezier[2], mid) < t ? lo : hi) = mid;
            }
            // The parameter found from the x coordinates now yields y. With control points (0, 0)
            // and (1, 1) both coordinates agree, so the result is t itself.
            return BezierCoordinate(bezier[1], bezier[3], (lo + hi) / 2);
        }
    }
    return t;
}

glm::vec2 BoneTimeline::ValueAt(float time) const {
    if (keys.empty()) return property == BoneProperty::Scale ? glm::vec2(1) : glm::vec2(0);
    auto [i, share] = Locate(keys, time);
    // This return also keeps keys[i + 1] within the list, as the last key always comes with share
    // 0.
    if (share == 0.0f) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * share;
}

// Writes setup plus offset instead of adding to the bone's present value, so repeated calls do not
// accumulate: setup 30 with key 15 gives 45 every time. Angles interpolate as plain numbers, so
// 350 to 10 turns back through 180. The index must belong to this skeleton.
void BoneTimeline::Apply(Skeleton& skeleton, float time) const {
    if (keys.empty()) return;
    Bone& bone = skeleton.Bones()[size_t(boneIndex)];
    const BoneData& setup = bone.Data();
    glm::vec2 v = ValueAt(time);
    switch (property) {
        case BoneProperty::Rotate:
            bone.rotation = setup.rotation + v.x;
            break;
        case BoneProperty::Translate:
            bone.x = setup.x + v.x;
            bone.y = setup.y + v.y;
            break;
        case BoneProperty::Scale:
            bone.scaleX = setup.scaleX * v.x;
            bone.scaleY = setup.scaleY * v.y;
            break;
    }
}

// Restores only the property this timeline drives, and does so even when it has no keys.
void BoneTimeline::ResetToSetup(Skeleton& skeleton) const {
    Bone& bone = skeleton.Bones()[size_t(boneIndex)];
    const BoneData& setup = bone.Data();
    switch (property) {
        case BoneProperty::Rotate:
            bone.rotation = setup.rotation;
            break;
        case BoneProperty::Translate:
            bone.x = setup.x;
            bone.y = setup.y;
            break;
        case BoneProperty::Scale:
            bone.scaleX = setup.scaleX;
            bone.scaleY = setup.scaleY;
            break;
    }
}

glm::vec4 SlotColorTimeline::ValueAt(float time) const {
    if (keys.empty()) return glm::vec4(1.0f);
    auto [i, share] = Locate(keys, time);
    if (share == 0.0f) return keys[i].color;
    return keys[i].color + (keys[i + 1].color - keys[i].color) * share;
}

// With no keys the slot keeps its colour; the white that ValueAt returns in that case is never
// applied.
void SlotColorTimeline::Apply(Skeleton& skeleton, float time) const {
    if (!keys.empty()) skeleton.Slots()[size_t(slotIndex)].color = ValueAt(time);
}

void SlotColorTimeline::ResetToSetup(Skeleton& skeleton) const {
    Slot& slot = skeleton.Slots()[size_t(slotIndex)];
    slot.color = slot.Data().color;
}

void SlotAttachmentTimeline::Apply(Skeleton& skeleton, float time) const {
    if (keys.empty()) return;
    // Only the index is used, so a name holds until the next key's time. Before the first key,
    // that key's attachment already shows.
    const Key& key = keys[Locate(keys, time).first];
    Slot& slot = skeleton.Slots()[size_t(slotIndex)];
    if (!key.attachmentName) {
        slot.SetAttachment(nullptr);
        return;
    }
    slot.SetAttachment(skeleton.GetAttachment(slotIndex, *key.attachmentName));
}

void SlotAttachmentTimeline::ResetToSetup(Skeleton& skeleton) const {
    skeleton.Slots()[size_t(slotIndex)].SetToSetupPose();
}

// Timelines run in list order, so if two drive the same property the later one wins. Time is
// passed on unchanged: looping and firing events are left to the caller.
void Animation::Apply(Skeleton& skeleton, float time) const {
    for (const auto& t : timelines) t->Apply(skeleton, time);
}

void Animation::ResetToSetup(Skeleton& skeleton) const {
    for (const auto& t : timelines) t->ResetToSetup(skeleton);
}

}  // namespace skeleton
