// SelectedCharacter: the chosen-character holder. One per run, kept across scene changes:
// it owns the chosen character's object (a template instance carrying changeSpineTextures
// and the skeleton) and the uncoloured body-part pictures cut from the character's atlas,
// and it plays the background music. The painting scene borrows both.
// It answers the engine's scene notifications (music per scene, the painting scene's
// analytics, the tiles' refresh after the animation scene) and runs the two switches into
// the painting and animation scenes. Files: SelectedCharacter.cpp (registration, music,
// categories, pictures), SelectedCharacterScenes.cpp (notifications and switches).
// Leans on changeSpineTextures, the skeleton runtime's regions and the service object.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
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
    // Told the name of the scene a switch is going to load while its loading panel shows
    // (not on the tap's own frame): the program starts the work that scene's build will
    // want (decoding its pictures).
    std::function<void(const std::string& scene)> switchBegins;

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
    // Shows the scene's draw-or-animate chooser; without one (a scene that has none)
    // the painting scene opens, so a tap never does nothing.
    void OpenDrawOrAnimateCanvas();
    // Loading panel, interstitial, then "Daubly Scene" alone and the overlay on top.
    // Ignored while a switch is already running.
    engine::Routine LoadDrawingScene();
    // The saved paintings applied, loading panel, interstitial, then "CharacterAnimation"
    // alone and the overlay. Ignored while a switch is already running.
    engine::Routine LoadAnimationScene();
    // Starts either routine on this holder unless a switch is running; false when ignored.
    bool StartDrawingScene();
    bool StartAnimationScene();
    bool IsSwitching() const { return switching.IsRunning(); }

    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    void OnSceneUnloaded(engine::Scene& scene);
    // The chooser's close: destroys the chosen character's object, if any.
    void DropCharacter();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RoutineHandle switching;
    engine::ListenerId loadedListener = 0, unloadedListener = 0;
};

}  // namespace Quillby::Sketchory
