// SlotBodyPart: one paintable body part of a character (or an extra, numeral or duplicate
// entry): its skeleton slot and attachment key, the animation and voice of the painting
// sequence, and the picture last applied to it. Plain data; the rig component
// (changeSpineTextures.h) owns the lists.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/gfx/Sprite.h"

namespace Quillby::Sketchory {

struct SlotBodyPart {
    std::shared_ptr<engine::Sprite> sprite;     // picture currently applied; empty at first
    int animIndex = -1;                         // animation played when finished; -1: none
    std::shared_ptr<engine::AudioClip> audio;   // voice when the part becomes current; may be empty
    std::string slot;                           // skeleton slot
    std::string key;                            // attachment name in that slot, as keyed in the skins
};

// A row of duplicates (the second dimension of duplicateSlotBodyParts).
struct slotBodyParts2DArray {
    std::vector<SlotBodyPart> slotBodyParts;
};

}  // namespace Quillby::Sketchory
