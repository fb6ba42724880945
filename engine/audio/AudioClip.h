// A sound clip: name, rate, channels, length and its decoded PCM, shared by every source
// that plays it. Loading goes through the installed AudioDecoder (SDL2_mixer in a window)
// or, when none is installed, the built-in WAV and Ogg Vorbis readers. Not a stream and not a player:
// AudioSource plays clips, an AudioDevice makes them heard. A deferred clip has its name at
// once and its sound when first needed, so a scene can hold clips it may never play.
//
//   AudioClipLoad r = AudioClip::Load(assets / "Voices/red.wav");
//   if (!r) return;                        // r.error, r.message; one log line was written
//   source->SetClip(r.clip);
#pragma once
#include <cstdint>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace engine {

class AudioClip;

// The outcome of a load: a clip, or the reason there is none.
struct AudioClipLoad {
    std::shared_ptr<AudioClip> clip;         // null on failure
    AudioLoadError error = AudioLoadError::None;
    std::string message;                     // the line written to the log on failure
    explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
public:
    // Loading. Each failure writes one error line to the log naming the file and returns
    // the reason; nothing throws.
    static AudioClipLoad Load(const std::filesystem::path& file);            // name: the file's stem
    static AudioClipLoad FromMemory(std::span<const uint8_t> bytes, std::string name);
    // A clip made in code (tones, silence). `samples` is interleaved, frames x channels;
    // null when the rate or channel count is not positive or the count does not divide.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<int16_t> samples);

    // A clip named `name` whose sound `make` gives (a load) when first needed: the first call
    // of Frequency, Channels, SampleFrames, Length, Samples or Resolve, on whichever thread,
    // runs it; calls on other threads meanwhile wait for it. When `make` gives no clip this
    // one stays silent: length 0, which a source counts as ended at once.
    static std::shared_ptr<AudioClip> Deferred(std::string name, std::function<std::shared_ptr<AudioClip>()> make);
    // Makes the sound now if it is not made yet; false when the clip is silent for want of one.
    bool Resolve() const;
    bool IsResolved() const { return resolved.load(std::memory_order_acquire); }

    // The decoder used by Load and FromMemory. Null restores the built-in readers.
    // Process-wide; install it before loading (the app does so at start-up).
    static void SetDecoder(std::shared_ptr<AudioDecoder> decoder);
    static std::shared_ptr<AudioDecoder> Decoder();  // null when the built-in readers are used

    const std::string& Name() const { return name; }
    int Frequency() const { return Made().frequency; }      // frames per second of Samples()
    int Channels() const { return Made().channels; }
    int64_t SampleFrames() const { return Made().frames; }  // frames (one sample per channel each)
    double Length() const {                                 // seconds
        const DecodedAudio& s = Made();
        return s.frequency > 0 ? double(s.frames) / s.frequency : 0.0;
    }
    // Interleaved signed 16-bit PCM, SampleFrames() x Channels() values; the device's copy.
    std::span<const int16_t> Samples() const { return Made().samples; }

    AudioClip(std::string name, DecodedAudio decoded);  // use Load / FromMemory / FromSamples / Deferred

private:
    const DecodedAudio& Made() const {
        if (!IsResolved()) Resolve();
        return sound;
    }

    std::string name;
    // Written once, by whichever thread resolves a deferred clip, before `resolved` is set.
    mutable DecodedAudio sound;
    mutable std::function<std::shared_ptr<AudioClip>()> make;
    mutable std::once_flag once;
    mutable std::atomic<bool> resolved{true};
    mutable bool silent = false;
};

}  // namespace engine
