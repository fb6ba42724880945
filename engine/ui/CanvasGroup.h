// Group faders: a CanvasGroup multiplies the alpha of everything beneath it and can make
// its subtree non-interactable or transparent to the pointer. Nested groups multiply
// (alpha) and combine (the flags) unless a group ignores its parents. Read by the canvas
// walk (drawing, hits) and by controls (Selectable::IsInteractable).
#pragma once
#include "engine/core/Component.h"

namespace engine {

class Object;

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1.0f;              // 0..1, multiplies the children's colours
    bool interactable = true;        // false: controls beneath do not respond
    bool blocksRaycasts = true;      // false: the pointer passes through the subtree
    bool ignoreParentGroups = false; // true: groups above this one have no effect here

    // A group that hides its subtree from the pointer: blocksRaycasts off, or fully
    // faded out while not interactable (a closed panel).
    bool HidesFromPointer() const { return !blocksRaycasts || (alpha <= 0.0f && !interactable); }
};

// What the enabled groups from `object` up to the top say, each flag combined with the
// ones above it, stopping after a group that ignores its parents.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool reachable = true;  // no group on the way hides the object from the pointer
};
GroupState GroupStateOf(const Object& object);

}  // namespace engine
