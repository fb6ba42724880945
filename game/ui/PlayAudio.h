// PlayAudio: the voice and effect player of a scene, on the main camera. It plays one
// clip at a time on its own audio source (body-part voices, praise lines, colour names,
// the start-of-game lines, selection voices, and the click, rewind and page-slide
// effects); a new clip cuts off the one playing. The six tool sounds each have a source
// of their own and overlap with the voices. No preference silences it: it plays what it
// is asked to play. Clips are decoded when the scene assigns them, so starting one on
// the frame it is needed only hands the decoded samples to a source.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Quillby::Sketchory {

class PlayAudio : public engine::ComponentOf<PlayAudio> {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // The first PlayAudio created; later ones do not replace it.
    static PlayAudio* Instance();
    // The PlayAudio component of the main camera (null when there is none).
    static PlayAudio* OfMainCamera();

    // Fields in declaration order (scene-assigned clips and sources).
    Clip singleClick, rewind;
    Clip parental, remindingVoice;  // not played by code
    Clip pageSlide;
    Clip startingVoice1, startingVoice2;
    Clip SelectionIndex0Voice, SelectionIndex1Voice, SelectionIndex2Voice, SelectionIndex3Voice, SelectionIndex4Voice,
        SelectionIndex5Voice, SelectionIndex6Voice, SelectionIndex7Voice, SelectionIndex8Voice, SelectionIndex9Voice;
    Clip startingVoice;  // not played by code
    Clip black, yellow, blue, green, red, orange, purple, cyan, brown, Multi, pink;
    Clip DaublyStartAudio;
    engine::AudioSource *pencil = nullptr, *marker = nullptr, *roller = nullptr, *bucket = nullptr,
                        *sticker = nullptr, *eraser = nullptr;
    std::vector<Clip> appreciationAudioClips;
    int appreciationAudioClipsCounter = 0;
    engine::AudioSource* audio = nullptr;  // the object's own source, taken on the first frame

    void PlayCharAudio(Clip charAudio);
    void playRandomAppreciationAudio();   // the praise lines in list order, wrapping
    void PlayDaublyStartAudio();
    void SelectColorSound(const std::string& color);  // exact names; others play nothing
    // "Pencil", "Brush", "Roller", "Bucket", "Sticker", "Eraser": starts that tool's own
    // source without touching `audio`; other names do nothing.
    void SelectToolSound(const std::string& tool);
    void SelectionSwitchingSounds(int SelectionIndex);  // 0 to 9; other values do nothing
    void OnStartOfGame();  // startingVoice1 now, startingVoice2 7 s later
    void OnSingleClick();
    void OnRewind();
    void OnPageSlide();
    bool IsPlaying() const;
    void StopAudio();
    void TempSelectionSetting();  // "TestSelection": 1 when it was 0, else 0
    // Waits `seconds` of game time, then runs CallBack when there is one.
    engine::Routine WaitWhile(std::function<void()> CallBack, float seconds);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Play(const Clip& clip);
    engine::AudioSource* Source();
    static inline PlayAudio* instance = nullptr;
};

}  // namespace Quillby::Sketchory
