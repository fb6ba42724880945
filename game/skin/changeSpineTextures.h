// changeSpineTextures: a character's rig component. It names the paintable body parts in
// painting order (their position is the shape index), carries the per-character settings
// the painting and animation scenes read, answers where body part N lies in the world
// (for the painting camera) and puts pictures onto the skeleton's slots: the child's
// saved paintings, the uncoloured pictures or blanks (Apply).
//
// What this component does so far: configuration from the rig data, startDaublyScene,
// GetAttachmentOfSlot, Apply (painting-scene application) and removeExtras. Positions are
// taken from the skeleton's setup pose through the runtime; the scene-object mirror of the
// bones (boneList, boneTable, slotTable) is not built yet, nor are the animation-scene
// application, addExtras and the numeral operations.
// Leans on the skeleton runtime (SkeletonAnimation, skins, re-mapped attachments) and on
// the saved-drawing record (NrbfSaveData.h).
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Material.h"
#include "game/skin/SlotBodyPart.h"
#include "skeleton/CharacterRig.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Skin.h"

namespace Quillby::Sketchory {

class changeSpineTextures : public engine::ComponentOf<changeSpineTextures> {
public:
    // Fields in declaration order.
    std::string CharacterLocalPath;    // drawing folder, relative to the persistent data folder
    std::string CharacterPresetPath;   // data folder + "/" + drawing folder + "/" (+ last record name)
    std::string templateAttachmentsSkin = "default";
    std::shared_ptr<engine::Material> sourceMaterial;
    std::vector<SlotBodyPart> slotBodyParts;        // painting order; index = shape index
    std::vector<SlotBodyPart> extraSlotBodyParts;   // hidden while painting
    std::vector<engine::Transform*> boneList;       // the mirror's bones (not built yet: stays empty)
    skeleton::SkeletonAnimation* skeletonAnimation = nullptr;  // fetched again before every use
    skeleton::Skeleton* skeleton = nullptr;
    int maxShapeIndex = 0;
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
    SlotBodyPart numberSprite1;
    SlotBodyPart numberSprite2;
    bool hasDuplicateAnim = false;
    int duplicateAnimCount = 0;
    std::vector<slotBodyParts2DArray> duplicateSlotBodyParts;
    std::shared_ptr<engine::AudioClip> AppreciationAudio;
    std::map<std::string, engine::Transform*> boneTable;  // not built yet
    std::map<std::string, engine::Transform*> slotTable;  // not built yet
    std::map<std::string, glm::vec3> meshPositionTable;   // slot name -> world centre of its attachment
    std::shared_ptr<skeleton::Skin> customSkin;           // working skin of the painting scene

    // Copies the rig settings; `clip` turns a clip name into a clip (empty name: none).
    // The source material falls back to the skeleton's primary page material.
    void Configure(const skeleton::CharacterRigData& rig, const skeleton::SkeletonData& data,
                   const std::function<std::shared_ptr<engine::AudioClip>(const std::string&)>& clip);

    // Painting-scene set-up: fetches the skeleton, hides the extras, records the body
    // parts' positions (once per character object).
    void startDaublyScene();

    // Where body part Index lies: the setup-pose centre of its slot's attachment, moved
    // down by 3.5 (the character stands at (0, -3.5, 0)); z is always 0.
    glm::vec3 GetAttachmentOfSlot(int Index);

    // Body parts before Limit show their saved painting (when reached before: maxShapeIndex
    // >= Limit, or in "CharacterAnimation") or their uncoloured picture; the rest are blank.
    void Apply(int Limit, bool IsDrawingScene);

    // Blanks every extra.
    void removeExtras();

    // The saved-drawing record of body part i: the file named after its key, or after its
    // slot when no file carries the key (the canvas names files after keys).
    std::string DrawingRecordPath(int i) const;

protected:
    void Start() override;

private:
    bool FetchSkeleton();
    void RecordPositions();
    std::shared_ptr<skeleton::Skin> TemplateSkin() const;
    void Place(const SlotBodyPart& part, skeleton::Skin& working, const skeleton::Skin& templ);
    void ShowWorkingSkin();
};

// A picture covering the whole texture, pivot at the lower-left corner, 100 pixels per unit.
std::shared_ptr<engine::Sprite> WholePicture(std::shared_ptr<engine::Texture> texture);
// A width x height texture of white with zero alpha (255, 255, 255, 0), applied.
std::shared_ptr<engine::Texture> BlankTexture(int width, int height);

}  // namespace Quillby::Sketchory
