// The voice player: one clip at a time on the object's own audio source.
#include "game/ui/PlayAudio.h"

#include "engine/core/Object.h"
#include "engine/gfx/Camera.h"

namespace Quillby::Sketchory {

PlayAudio* PlayAudio::Instance() { return instance; }

PlayAudio* PlayAudio::OfMainCamera() {
    engine::Camera* cam = engine::Camera::Main();
    return cam ? cam->GetObject().GetComponent<PlayAudio>() : nullptr;
}

void PlayAudio::Awake() {
    if (!instance) instance = this;
}

void PlayAudio::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayAudio::Start() { Source(); }

engine::AudioSource* PlayAudio::Source() {
    if (!audio) audio = GetObject().GetComponent<engine::AudioSource>();
    return audio;
}

void PlayAudio::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* s = Source();
    if (!s || !clip) return;
    s->SetClip(clip);
    s->Play();
}

void PlayAudio::PlayCharAudio(std::shared_ptr<engine::AudioClip> charAudio) { Play(charAudio); }

void PlayAudio::playRandomAppreciationAudio() {
    if (appreciationAudioClips.empty()) return;
    if (appreciationAudioClipsCounter >= int(appreciationAudioClips.size()) || appreciationAudioClipsCounter < 0)
        appreciationAudioClipsCounter = 0;
    Play(appreciationAudioClips[size_t(appreciationAudioClipsCounter)]);
    appreciationAudioClipsCounter = (appreciationAudioClipsCounter + 1) % int(appreciationAudioClips.size());
}

void PlayAudio::PlayDaublyStartAudio() { Play(DaublyStartAudio); }

void PlayAudio::SelectColorSound(const std::string& color) {
    const std::pair<const char*, std::shared_ptr<engine::AudioClip>*> table[] = {
        {"Yellow", &yellow}, {"Red", &red},   {"Purple", &purple}, {"Orange", &orange}, {"Green", &green}, {"Black", &black},
        {"Blue", &blue},     {"Cyan", &cyan}, {"Pink", &pink},     {"Brown", &brown},   {"Multi", &Multi},
    };
    for (auto& [name, clip] : table)
        if (color == name) return Play(*clip);
}

bool PlayAudio::IsPlaying() const { return audio && audio->IsPlaying(); }

void PlayAudio::StopAudio() {
    if (Source()) audio->Stop();
}

}  // namespace Quillby::Sketchory
