// A component that plays clips: one main clip (Play, Stop, Pause, loop, volume, mute) and
// any number of one-shot effects layered on top. Playback state lives here and runs on the
// engine's real (unscaled) time, so IsPlaying() turns false exactly when a clip's length
// has passed, in a window and headless alike, with or without a sound card. An
// AudioDevice only mirrors this state (AudioSystem hands it over once per frame).
//
//   auto* voice = object->AddComponent<AudioSource>();
//   voice->SetClip(clip);
//   voice->Play();                          // IsPlaying() for clip->Length() seconds
//   voice->PlayOneShot(click, 0.5f);        // overlaps; does not touch the main clip
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // copies the settings; the copy is not playing
    ~AudioSource() override;

    // Settings. They apply at once to what is sounding.
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<AudioClip> newClip);  // a different clip stops the main clip
    float Volume() const { return volume; }
    void SetVolume(float value);                       // clamped to 0..1
    bool Looping() const { return loop; }
    void SetLoop(bool on);                             // off while looping: this pass is the last
    bool Muted() const { return mute; }
    void SetMute(bool on);                             // silent; playing and timing go on

    // The main clip. Play and PlayOneShot do nothing (one warning per source) while the
    // source is disabled or its object inactive; disabling or destroying stops everything.
    void Play();         // from the start, cutting off the main clip; nothing without a clip
    void Stop();         // the main clip and every one-shot
    void Pause();        // holds the main clip's position; one-shots play on
    void UnPause();
    bool IsPlaying() const;      // the main clip is sounding: started, not paused, not ended
    bool IsPaused() const;
    double Time() const;         // seconds into the main clip (within the pass when looping); 0 when not playing
    double ClipLength() const;   // seconds; 0 without a clip

    // Effects. Each one-shot plays once to its end at Volume() x volumeScale, muted with
    // the source and stopped by Stop.
    void PlayOneShot(std::shared_ptr<AudioClip> effect, float volumeScale = 1.0f);
    int OneShotsPlaying() const;

    // The voices every source of `engine` should be sounding now, ordered by id; voices
    // that ran out are reported once with `ended` and then forgotten. Used by AudioSystem.
    static void CollectVoices(const Engine& engine, std::vector<AudioVoice>& out);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        uint64_t id = 0;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        double start = 0.0;  // real time at which position 0 was (or would have been) heard
    };

    double Now() const;
    bool CanPlay();
    int64_t ElapsedFrames(const Voice& v, double now) const;
    bool Ended(const Voice& v, bool looping, double now) const;
    double Position(const Voice& v, bool looping, double now) const;
    void DropEndedMain();
    void Register();
    void Gather(std::vector<AudioVoice>& out);

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;

    std::optional<Voice> main;
    bool paused = false;
    double pausedAt = 0.0;  // real time when Pause was asked
    std::vector<Voice> oneShots;
    bool warnedDisabled = false;
};

}  // namespace engine
