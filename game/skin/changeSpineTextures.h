// changeSpineTextures: a character's rig component. It names the paintable body parts in
// painting order (their position is the shape index), carries the per-character settings
// the painting and animation scenes read, answers where body part N lies in the world
// (for the painting camera) and puts pictures onto the skeleton's slots: the child's
// saved paintings, the uncoloured pictures or blanks (Apply).
//
// Files: changeSpineTextures.cpp (configuration, Apply, AnimationSceneApply),
// changeSpineTexturesExtras.cpp (extras and numerals), changeSpineTexturesMirror.cpp (the
// hidden setup-pose copy of the skeleton and the body-part positions) and
// changeSpineTexturesMesh.cpp (attachments turned into engine meshes).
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
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Material.h"
#include "game/skin/SlotBodyPart.h"
#include "skeleton/AttachmentRemap.h"
#include "skeleton/CharacterRig.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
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
    std::vector<engine::Transform*> boneList;       // the mirror's bones in data order; empty: not built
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
    std::map<std::string, engine::Transform*> boneTable;  // mirror bones by name
    std::map<std::string, engine::Transform*> slotTable;  // mirror slots by name
    std::map<std::string, glm::vec3> meshPositionTable;   // slot name -> world centre of its attachment
    std::shared_ptr<skeleton::Skin> customSkin;           // working skin of the painting scene
    static inline skeleton::Bone* DummyBone = nullptr;    // scratch bone for region quads, process-wide
    static inline skeleton::Slot* DummySlot = nullptr;    // scratch slot for unweighted meshes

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

    // Animation-scene application into a fresh working skin "customSkinForAnim": every
    // body part before Limit with a saved drawing shows it, also in its duplicate slots.
    void AnimationSceneApply(int Limit);

    // A skin for a keepsake, made beside the one the character shows (which stays as it
    // is): every body part, duplicates too, shows its saved painting (`painted`) or its
    // uncoloured picture, over the character's own art for the rest. Null without a
    // skeleton or template skin (changeSpineTexturesKeepsake.cpp).
    std::shared_ptr<skeleton::Skin> KeepsakeSkin(bool painted);

    // Blanks every extra.
    void removeExtras();
    // Puts the character's own art back on every extra.
    void addExtras();
    // Blank the numeral's first or second attachment in the skeleton's current skin.
    void removeNumber1();
    void removeNumber2();

    // Builds the hidden setup-pose mirror unless it exists (boneList non-empty).
    void BuildMirror(bool includeDefaultSkin);
    engine::Object* MirrorRoot() const { return mirror ? mirror->Get() : nullptr; }

    // Attachments in the setup pose turned into engine meshes; a passed mesh is reused.
    static std::vector<glm::vec2> ExtractUV(const std::vector<float>& floats);
    static std::vector<glm::vec3> ExtractVerts(const std::vector<float>& floats);
    static std::shared_ptr<engine::Mesh> ExtractRegionAttachment(const std::string& name,
                                                                 const skeleton::RegionAttachment& attachment,
                                                                 std::shared_ptr<engine::Mesh> mesh, bool centered);
    static std::shared_ptr<engine::Mesh> ExtractMeshAttachment(const std::string& name,
                                                               const skeleton::MeshAttachment& attachment,
                                                               std::shared_ptr<engine::Mesh> mesh);
    // Throws std::invalid_argument("Mesh is not weighted.") for an unweighted attachment.
    static std::shared_ptr<engine::Mesh> ExtractWeightedMeshAttachment(
        const std::string& name, const skeleton::MeshAttachment& attachment, int slotIndex,
        const std::shared_ptr<skeleton::SkeletonData>& skeletonData, const std::vector<engine::Transform*>& boneList,
        std::shared_ptr<engine::Mesh> mesh);
    static skeleton::Bone* GetDummyBone();
    static skeleton::Slot* GetDummySlot();
    static engine::Object* NewGameObject(const std::string& name, bool ignored);

    // The saved-drawing record of body part i: the file named after its key, or after its
    // slot when no file carries the key (the canvas names files after keys).
    std::string DrawingRecordPath(int i) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool FetchSkeleton();
    std::shared_ptr<skeleton::Skin> TemplateSkin() const;
    std::shared_ptr<skeleton::Skin> FirstArtSkin() const;  // the first skin not named "default"
    // The picture of body part i as Apply chooses it; `painted` tells whether a saved drawing was used.
    std::shared_ptr<engine::Sprite> PictureFor(int i, int Limit, bool useDrawing, bool& painted) const;
    void ChoosePicture(int i, int Limit, bool useDrawing, bool& painted);  // into the part's sprite
    void Place(const SlotBodyPart& part, skeleton::Skin& working, const skeleton::Skin& templ);
    void PlaceAs(const SlotBodyPart& picture, const std::string& slot, const std::string& key, skeleton::Skin& working,
                 const skeleton::Skin& templ);
    // `picture` (body part i's) into body part i's duplicate slots.
    void PlaceDuplicates(int i, const SlotBodyPart& picture, skeleton::Skin& working, const skeleton::Skin& templ);
    void ShowSkin(const std::shared_ptr<skeleton::Skin>& skin, bool clearCache);
    void ShowWorkingSkin() { ShowSkin(customSkin, true); }
    void BlankNumber(SlotBodyPart& number);

    // The mirror's top object; shared with copies of the character so the last one removes it.
    std::shared_ptr<engine::Ref<engine::Object>> mirror;
};

// Settings of every re-mapped copy the component makes: premultiplied, linked meshes, the
// picture's own size at its pixels per unit, no pivot shift of mesh UVs.
skeleton::RemapSettings PictureRemapSettings();
// A picture covering the whole texture, pivot at the lower-left corner, 100 pixels per unit.
std::shared_ptr<engine::Sprite> WholePicture(std::shared_ptr<engine::Texture> texture);
// A width x height texture of white with zero alpha (255, 255, 255, 0), applied.
std::shared_ptr<engine::Texture> BlankTexture(int width, int height);

}  // namespace Quillby::Sketchory
