// PlayAudio: the voice player of a scene, on the main camera. It plays one clip at a time
// on its own audio source (body-part voices, praise lines, colour names, the painting
// start line); a new clip cuts off the one playing. What it does so far: the calls the
// painting canvas makes (PlayCharAudio, playRandomAppreciationAudio, PlayDaublyStartAudio,
// SelectColorSound) and IsPlaying / StopAudio; tool sounds, selection voices and the
// click effects come with the sound work.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace Quillby::Sketchory {

class PlayAudio : public engine::ComponentOf<PlayAudio> {
public:
    // The first PlayAudio created; later ones do not replace it.
    static PlayAudio* Instance();
    // The PlayAudio component of the main camera (null when there is none).
    static PlayAudio* OfMainCamera();

    // Colour names (scene-assigned).
    std::shared_ptr<engine::AudioClip> black, yellow, blue, green, red, orange, purple, cyan, brown, Multi, pink;
    std::shared_ptr<engine::AudioClip> DaublyStartAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> appreciationAudioClips;
    int appreciationAudioClipsCounter = 0;
    engine::AudioSource* audio = nullptr;  // the object's own source, taken on the first frame

    void PlayCharAudio(std::shared_ptr<engine::AudioClip> charAudio);
    void playRandomAppreciationAudio();   // the praise lines in list order, wrapping
    void PlayDaublyStartAudio();
    void SelectColorSound(const std::string& color);  // exact names; others play nothing
    bool IsPlaying() const;
    void StopAudio();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    engine::AudioSource* Source();
    static inline PlayAudio* instance = nullptr;
};

}  // namespace Quillby::Sketchory
