// What makes sources heard: once per frame the engine hands the device every voice that
// should be sounding, and the device mirrors that list to real sound. The device never
// decides timing; positions and ends come from the engine's clock, so a silent device
// and a real one see the same list. Implementations: SdlAudioDevice (SDL2_mixer) and
// HeadlessAudioDevice (plays nothing). Installed by AudioSystem.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class AudioClip;

// One sounding clip: a source's main clip or one of its one-shots.
struct AudioVoice {
    uint64_t id = 0;                   // new for every Play and PlayOneShot; never reused
    std::shared_ptr<AudioClip> clip;   // never null
    float volume = 1.0f;               // 0..1, the source's volume, 0 while muted
    bool loop = false;
    bool paused = false;
    bool ended = false;                // reached its end this frame: let the tail finish, it will not be listed again
    double position = 0.0;             // seconds into the clip at this frame
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;  // "sdl2", "headless"
    virtual bool IsSilent() const = 0;     // nothing is heard (headless, or no sound card)

    // The voices of this frame, ordered by id. A voice known from an earlier frame and
    // missing now was stopped: silence it at once. A voice listed with `ended` ran out by
    // itself. Called once per frame; an empty list silences everything.
    virtual void Mirror(std::span<const AudioVoice> voices) = 0;
};

}  // namespace engine
