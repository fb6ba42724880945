// The voice and effect player: one clip at a time on the object's own audio source, the
// tool sounds on theirs.
#include "game/ui/PlayAudio.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gfx/Camera.h"

namespace Quillby::Sketchory {

PlayAudio* PlayAudio::Instance() { return instance; }

PlayAudio* PlayAudio::OfMainCamera() {
    engine::Camera* cam = engine::Camera::Main();
    return cam ? cam->GetObject().GetComponent<PlayAudio>() : nullptr;
}

void PlayAudio::Awake() {
    // The first instance to wake keeps the slot; later ones leave it alone.
    if (!instance) instance = this;
}

void PlayAudio::OnDestroy() {
    // Only the registered instance clears the slot, so destroying another one does not unregister
    // it.
    if (instance == this) instance = nullptr;
}

void PlayAudio::Start() { Source(); }

engine::AudioSource* PlayAudio::Source() {
    // The source is cached once found; a failed lookup is tried again on the next call.
    if (!audio) audio = GetObject().GetComponent<engine::AudioSource>();
    return audio;
}

void PlayAudio::Play(const Clip& clip) {
    engine::AudioSource* s = Source();
    // An empty clip returns before the source is touched, so whatever is playing goes on.
    if (!s || !clip) return;
    s->SetClip(clip);
    s->Play();
}

void PlayAudio::PlayCharAudio(Clip charAudio) { Play(charAudio); }

void PlayAudio::playRandomAppreciationAudio() {
    if (appreciationAudioClips.empty()) return;
    // The counter is checked before indexing because the list may be shorter than when it last
    // advanced: 5 with three clips restarts at 0. From there the clips play in order 0, 1, 2, 0,
    // not at random.
    if (appreciationAudioClipsCounter >= int(appreciationAudioClips.size()) || appreciationAudioClipsCounter < 0)
        appreciationAudioClipsCounter = 0;
    Play(appreciationAudioClips[size_t(appreciationAudioClipsCounter)]);
    appreciationAudioClipsCounter = (appreciationAudioClipsCounter + 1) % int(appreciationAudioClips.size());
}

void PlayAudio::PlayDaublyStartAudio() { Play(DaublyStartAudio); }

void PlayAudio::SelectColorSound(const std::string& color) {
    const std::pair<const char*, Clip*> table[] = {
        {"Yellow", &yellow}, {"Red", &red},   {"Purple", &purple}, {"Orange", &orange}, {"Green", &green}, {"Black", &black},
        {"Blue", &blue},     {"Cyan", &cyan}, {"Pink", &pink},     {"Brown", &brown},   {"Multi", &Multi},
    };
    // The match is exact and case-sensitive; an unknown name plays nothing.
    for (auto& [name, clip] : table)
        if (color == name) return Play(*clip);
}

void PlayAudio::SelectToolSound(const std::string& tool) {
    const std::pair<const char*, engine::AudioSource*> table[] = {
        {"Pencil", pencil}, {"Brush", marker}, {"Roller", roller}, {"Bucket", bucket}, {"Sticker", sticker}, {"Eraser", eraser},
    };
    for (auto& [name, source] : table)
        if (tool == name) {
            // This starts the tool's own source directly instead of going through Play, so the
            // clip set on the object's source is not replaced.
            if (source) source->Play();
            return;
        }
}

void PlayAudio::SelectionSwitchingSounds(int SelectionIndex) {
    const Clip* voices[] = {&SelectionIndex0Voice, &SelectionIndex1Voice, &SelectionIndex2Voice, &SelectionIndex3Voice,
                            &SelectionIndex4Voice, &SelectionIndex5Voice, &SelectionIndex6Voice, &SelectionIndex7Voice,
                            &SelectionIndex8Voice, &SelectionIndex9Voice};
    // The bound follows the table's size: index 9 plays the last voice, while 10 or -1 is ignored.
    if (SelectionIndex >= 0 && SelectionIndex < int(std::size(voices))) Play(*voices[SelectionIndex]);
}

void PlayAudio::OnStartOfGame() {
    Play(startingVoice1);
    // The 7 seconds count from this call, not from the end of the first voice. The second goes
    // through Play as well, so it replaces the clip set by then. The callback uses this component,
    // which must still exist when it runs.
    StartRoutine(WaitWhile([this] { Play(startingVoice2); }, 7.0f));
}

void PlayAudio::OnSingleClick() { Play(singleClick); }
void PlayAudio::OnRewind() { Play(rewind); }
void PlayAudio::OnPageSlide() { Play(pageSlide); }

// Being const, this cannot look the source up, so it reports false until Source has found one.
bool PlayAudio::IsPlaying() const { return audio && audio->IsPlaying(); }

void PlayAudio::StopAudio() {
    // Source fills the audio field as it runs, which is why the field can be used right after the
    // check.
    if (Source()) audio->Stop();
}

void PlayAudio::TempSelectionSetting() {
    engine::Preferences& prefs = GetEngine().Prefs();
    // Flips the stored value: 0 becomes 1, and anything else becomes 0.
    prefs.SetInt("TestSelection", prefs.GetInt("TestSelection") == 0 ? 1 : 0);
}

// Waits once for a fixed time; no condition is polled. The callback is taken by value so that the
// coroutine keeps its own copy while suspended.
engine::Routine PlayAudio::WaitWhile(std::function<void()> CallBack, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (CallBack) CallBack();
}

}  // namespace Quillby::Sketchory
