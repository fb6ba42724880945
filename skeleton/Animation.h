// Animations: named sets of keyed timelines (bone rotation, translation and scale; slot
// attachment and colour) plus timed events. Bone keys are offsets from the setup pose
// (degrees added, positions added, scales multiplied); slot keys are absolute.
// Applying replaces the keyed values outright: no blending. Not a player (AnimationState.h).
#pragma once
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class Skeleton;

// How a key's value moves on to the next key's.
struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    // Bezier: control points (x1, y1), (x2, y2) of the unit curve from (0, 0) to (1, 1),
    // x = share of the time between the keys, y = share of the value change; 0 <= x <= 1.
    std::array<float, 4> bezier{0, 0, 1, 1};

    float Apply(float t) const;  // t in 0..1 -> share of the change
};

// One fired event: its definition and the key's values (falling back on the definition's).
struct Event {
    const EventData* data = nullptr;
    float time = 0;  // seconds into the animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// Before its first key a timeline holds the first key's value, after its last the last key's.
class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses the skeleton at `time` seconds (clamped to the keys).
    virtual void Apply(Skeleton& skeleton, float time) const = 0;
    // Puts what this timeline keys back to the setup pose.
    virtual void ResetToSetup(Skeleton& skeleton) const = 0;
    virtual float LastKeyTime() const = 0;
};

enum class BoneProperty { Rotate, Translate, Scale };

// Rotate keys carry one value (degrees), translate and scale keys two (x, y).
class BoneTimeline : public Timeline {
public:
    struct Key {
        float time;
        glm::vec2 value;
        Curve curve;
    };
    BoneTimeline(BoneProperty property, int boneIndex) : property(property), boneIndex(boneIndex) {}
    BoneProperty property;
    int boneIndex;
    std::vector<Key> keys;  // ascending time

    glm::vec2 ValueAt(float time) const;
    void Apply(Skeleton& skeleton, float time) const override;
    void ResetToSetup(Skeleton& skeleton) const override;
    float LastKeyTime() const override { return keys.empty() ? 0 : keys.back().time; }
};

class SlotColorTimeline : public Timeline {
public:
    struct Key {
        float time;
        glm::vec4 color;
        Curve curve;
    };
    explicit SlotColorTimeline(int slotIndex) : slotIndex(slotIndex) {}
    int slotIndex;
    std::vector<Key> keys;

    glm::vec4 ValueAt(float time) const;
    void Apply(Skeleton& skeleton, float time) const override;
    void ResetToSetup(Skeleton& skeleton) const override;
    float LastKeyTime() const override { return keys.empty() ? 0 : keys.back().time; }
};

// Switches a slot's attachment by name (looked up through the skeleton's skins); a key
// without a name empties the slot. Always stepped.
class SlotAttachmentTimeline : public Timeline {
public:
    struct Key {
        float time;
        std::optional<std::string> attachmentName;
    };
    explicit SlotAttachmentTimeline(int slotIndex) : slotIndex(slotIndex) {}
    int slotIndex;
    std::vector<Key> keys;

    void Apply(Skeleton& skeleton, float time) const override;
    void ResetToSetup(Skeleton& skeleton) const override;
    float LastKeyTime() const override { return keys.empty() ? 0 : keys.back().time; }
};

class Animation {
public:
    explicit Animation(std::string name) : name(std::move(name)) {}

    std::string name;
    float duration = 0;  // seconds; at least the last key's time
    std::vector<std::unique_ptr<Timeline>> timelines;
    std::vector<Event> events;  // ascending time

    void Apply(Skeleton& skeleton, float time) const;
    void ResetToSetup(Skeleton& skeleton) const;
};

}  // namespace skeleton
