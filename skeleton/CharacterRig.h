// The per-character rig settings ("rig.json", format in docs/character-format.md): which
// slots are paintable body parts and in what order, the extras, numerals and duplicates,
// and the presentation values the painting and animation scenes read. Plain data with the
// game's field names; the game's rig component copies it and adds its runtime state.
// Leans on SkeletonData.h for the checks of names against the skeleton.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/Color.h"
#include "skeleton/LoadResult.h"
#include "skeleton/SkeletonData.h"

namespace engine {
class Material;
}

namespace skeleton {

// The configured part of one body part (or extra, numeral or duplicate entry).
struct SlotBodyPartData {
    int animIndex = -1;   // animation played when the body part is finished; -1: none
    std::string audio;    // name of the voice clip played when it becomes current; empty: none
    std::string slot;     // skeleton slot
    std::string key;      // attachment name in that slot, as keyed in the skins
};

// One row of duplicates: entry i names the j-th duplicate of body part i.
struct SlotBodyPartRow {
    std::vector<SlotBodyPartData> slotBodyParts;
};

struct CharacterRigData {
    std::string templateAttachmentsSkin = "default";
    // Atlas page whose material the re-mapped attachments derive theirs from; empty: the
    // first page of the skeleton's first atlas (see SourceMaterialOf).
    std::string sourceMaterial;
    std::vector<SlotBodyPartData> slotBodyParts;       // painting order; at least one
    std::vector<SlotBodyPartData> extraSlotBodyParts;  // hidden while painting
    int CharacterIndex = 0;
    std::string CategroyName;
    std::string CharacterIndexInCategroy;
    float targetCamSizeAtEnd = 10;
    float targetCamSize = 10;
    glm::vec3 currentCamPosition{0.0f};
    engine::Color32 gameplayBackgroundColor{255, 255, 255, 255};
    bool isReplayAnimChar = false;
    bool isLeftFaced = false;
    bool isNumbered = false;
    int charNumber = 0;
    SlotBodyPartData numberSprite1;
    SlotBodyPartData numberSprite2;
    bool hasDuplicateAnim = false;
    int duplicateAnimCount = 0;
    std::vector<SlotBodyPartRow> duplicateSlotBodyParts;
    std::string AppreciationAudio;  // name of the praise clip; empty: none
};

// Reads and checks rig settings against the character's skeleton data: the template skin
// exists; every non-empty slot exists and every non-empty key names a region or mesh
// attachment of that slot in the template skin; animation indices are -1 or name an
// animation; the used duplicate rows have an entry for every body part; a body part's
// slot and key are the same plain file name (its drawings are saved under it); clip names
// are relative paths without "..". `file` names the file in messages, e.g. "dino/rig.json".
LoadResult<CharacterRigData> ReadRigJson(std::string_view text, const SkeletonData& data, const std::string& file);

// The material named by `rig.sourceMaterial` (an atlas page of `data`), or the primary
// material when it is empty; null when there is none.
std::shared_ptr<engine::Material> SourceMaterialOf(const CharacterRigData& rig, const SkeletonData& data);

}  // namespace skeleton
