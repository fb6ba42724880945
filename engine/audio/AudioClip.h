// A sound clip: name, rate, channels, length and its decoded PCM, shared by every source
// that plays it. Loading goes through the installed AudioDecoder (SDL2_mixer in a window)
// or, when none is installed, the built-in WAV and Ogg Vorbis readers. Not a stream and not a player:
// AudioSource plays clips, an AudioDevice makes them heard.
//
//   AudioClipLoad r = AudioClip::Load(assets / "Voices/red.wav");
//   if (!r) return;                        // r.error, r.message; one log line was written
//   source->SetClip(r.clip);
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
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

    // The decoder used by Load and FromMemory. Null restores the built-in readers.
    // Process-wide; install it before loading (the app does so at start-up).
    static void SetDecoder(std::shared_ptr<AudioDecoder> decoder);
    static std::shared_ptr<AudioDecoder> Decoder();  // null when the built-in readers are used

    const std::string& Name() const { return name; }
    int Frequency() const { return frequency; }      // frames per second of Samples()
    int Channels() const { return channels; }
    int64_t SampleFrames() const { return frames; }  // frames (one sample per channel each)
    double Length() const { return frequency > 0 ? double(frames) / frequency : 0.0; }  // seconds
    // Interleaved signed 16-bit PCM, SampleFrames() x Channels() values; the device's copy.
    std::span<const int16_t> Samples() const { return samples; }

    AudioClip(std::string name, DecodedAudio decoded);  // use Load / FromMemory / FromSamples

private:
    std::string name;
    int frequency = 0;
    int channels = 0;
    int64_t frames = 0;
    std::vector<int16_t> samples;
};

}  // namespace engine
