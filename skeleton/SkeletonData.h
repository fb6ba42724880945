// Skeleton data: the setup pose and everything a character shares between its instances
// (bones, slots, skins, events, animations, atlases). Read-only once loaded, except that
// skins may be edited in place (re-mapped attachments are written into them).
// Not a posed skeleton (Skeleton.h) and not a loader (CharacterLoader.h); plain data on
// top of the standard library and glm.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skeleton {

class Skin;
class Animation;
class Atlas;

// How much of its parent's world transform a bone takes on. The position always follows
// the parent completely; the modes differ in the parent's rotation and scale.
enum class TransformMode {
    Normal,           // rotation and scale
    NoRotation,       // scale only: the bone keeps its own rotation in the world
    NoScale,          // rotation (and reflection) only: the bone keeps its own size
    OnlyTranslation,  // neither
};

bool InheritsRotation(TransformMode mode);  // Normal, NoScale
bool InheritsScale(TransformMode mode);     // Normal, NoRotation

struct BoneData {
    BoneData(int index, std::string name, const BoneData* parent)
        : index(index), name(std::move(name)), parent(parent) {}

    int index;
    std::string name;
    const BoneData* parent;  // null for the root; always earlier in the bone list
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;      // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;  // degrees added to the x and y axis directions
    TransformMode transformMode = TransformMode::Normal;

    bool InheritsRotation() const { return skeleton::InheritsRotation(transformMode); }
    bool InheritsScale() const { return skeleton::InheritsScale(transformMode); }
};

struct SlotData {
    SlotData(int index, std::string name, const BoneData& boneData)
        : index(index), name(std::move(name)), boneData(&boneData) {}

    int index;                   // also the draw order: slot 0 is drawn first
    std::string name;
    const BoneData* boneData;
    std::string attachmentName;  // setup-pose attachment; empty: none
    glm::vec4 color{1.0f};       // straight r, g, b, a in 0..1
};

// A named event that animations fire, with the values keys fall back on.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    std::string name;

    // Lists in file order; an element's index field is its position. Elements are held by
    // pointer so that references stay valid while a list grows.
    std::vector<std::unique_ptr<BoneData>> bones;
    std::vector<std::unique_ptr<SlotData>> slots;
    std::vector<std::shared_ptr<Skin>> skins;           // "default" among them when present
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;  // index 0 first, as authored
    std::vector<std::shared_ptr<Atlas>> atlases;         // the first is the primary one

    // Building by hand (tests, scratch skeletons). Parents must be added first.
    BoneData& AddBone(std::string boneName, const BoneData* parent = nullptr);
    SlotData& AddSlot(std::string slotName, const BoneData& bone);

    // Lookups by name; null or -1 when absent.
    const BoneData* FindBone(std::string_view boneName) const;
    int FindBoneIndex(std::string_view boneName) const;
    const SlotData* FindSlot(std::string_view slotName) const;
    int FindSlotIndex(std::string_view slotName) const;
    std::shared_ptr<Skin> FindSkin(std::string_view skinName) const;
    std::shared_ptr<Skin> DefaultSkin() const;  // the skin named "default"
    const EventData* FindEvent(std::string_view eventName) const;
    const Animation* FindAnimation(std::string_view animationName) const;
};

}  // namespace skeleton
