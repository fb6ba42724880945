// SelectedCharacter: the chosen-character holder. One per run, kept across scene changes:
// it owns the chosen character's object (a template instance carrying changeSpineTextures
// and the skeleton) and the uncoloured body-part pictures cut from the character's atlas,
// and it plays the background music. The painting scene borrows both.
// What it does so far: registration with the service object, the music source,
// CategoryName, LoadTextures (pictures, the painted-before test, the painting scene
// switch); the draw-or-animate chooser and the scene-notification table come with the
// selection screen. Leans on changeSpineTextures and the skeleton runtime's regions.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Texture.h"

namespace Quillby::Sketchory {

class changeSpineTextures;

class SelectedCharacter : public engine::ComponentOf<SelectedCharacter> {
public:
    // Fields in declaration order.
    engine::Ref<changeSpineTextures> CurrentCharacter;       // the chosen character; none when empty
    std::vector<std::shared_ptr<engine::Texture>> images;    // one per body part, named after its key
    int NumberOfImages = 0;
    int characterIndex = 0;
    std::shared_ptr<engine::AudioClip> SelectionAudio;
    std::shared_ptr<engine::AudioClip> PaintingAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> AnimationAudio;
    engine::AudioSource* BgAudioSource = nullptr;            // scene-assigned; the music source
    int panelindex = 0;

    // Music: sets volume, looping and clip of BgAudioSource, then ControlBGMusic.
    void PlayCharAudio(std::shared_ptr<engine::AudioClip> charAudio, bool isLoop, float volume);
    // "MusicState" 1 means music off: stops BgAudioSource; otherwise plays it.
    void ControlBGMusic();
    // The category number of the first table name contained in `category` (stored in
    // panelindex); panelindex unchanged when none is.
    int CategoryName(const std::string& category);

    // Cuts the pictures (BuildImages), appends the last record's name to the character's
    // CharacterPresetPath, then opens the chooser when that file exists and isNext is not
    // set, else starts LoadDrawingScene.
    void LoadTextures();
    // The picture part of LoadTextures: one texture per body part (key and slot both set),
    // cut from the atlas region of its attachment in the character's first skin that is
    // not "default" (the default skin when there is no other), named after the key.
    void BuildImages();
    // The draw-or-animate chooser is not built yet: logs and opens the painting scene.
    void OpenDrawOrAnimateCanvas();
    // Loading panel, interstitial, then "Daubly Scene" alone and the overlay on top.
    engine::Routine LoadDrawingScene();

protected:
    void OnEnable() override;
};

}  // namespace Quillby::Sketchory
