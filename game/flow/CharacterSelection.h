// CharacterSelection: one character tile of a selection page. At creation and on every
// refresh broadcast it shows a tick when the character's last body part has a saved
// snapshot; its tap hands the character to the chosen-character holder, which opens the
// chooser (painted before) or the painting scene. Leans on SelectedCharacter,
// CharacterTemplates and the page's SelectionAnimation (the page list).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/RawImage.h"

namespace Quillby::Sketchory {

class SelectionAnimation;

class CharacterSelection : public engine::ComponentOf<CharacterSelection> {
public:
    int characterIndex = 0;                // 1-based position on the page
    std::string DrawingPath;               // drawing folder under the data folder
    std::string SpineObjPath;              // template resource path
    std::vector<std::string> characterParts;  // body-part picture names, painting order
    std::vector<engine::Ref<engine::RawImage>> rawImageArray;
    static inline engine::Broadcast myDelegate;  // every enabled tile's LoadTheCharacter

    std::shared_ptr<engine::Sprite> tickSprite;  // "UI/tick", set by the scene
    engine::Ref<SelectionAnimation> page;        // the page the tile is on

    // Adds the tick when the last body part's snapshot exists and none is shown yet (a
    // refresh does not stack a second one); hides the picture group of rawImageArray.
    void LoadTheCharacter();
    // The tap: ignored while the holder is switching scenes; otherwise the page list is
    // set to this page, the character instantiated and LoadTextures called.
    void OnSelectionCharacter();
    // The snapshot file the tick is shown for.
    std::string CompletionSnapshot() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId listener = 0;
};

}  // namespace Quillby::Sketchory
