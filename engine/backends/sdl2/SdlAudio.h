// SDL2_mixer audio: the device that makes sources heard, and the decoder behind
// AudioClip::Load. The mixer always runs at one fixed format (48 kHz, 16-bit, stereo;
// SDL converts for the sound card); the decoder is the same in a window and headless, so
// clips have the same length in both. Timing is never taken from the mixer.
//   Implemented: [X] open with a named or default driver; a failed open is logged once and
//                the device runs silent  [X] one mixer channel per voice, grown on demand
//                [X] volume, mute (volume 0), loop, pause, stop; a voice that ran out keeps its tail
//                [X] WAV through SDL_LoadWAV at the file's own rate and channels (any encoding SDL reads)
//                [X] OGG up to 3 s (voices) at the file's own rate and channels, converted when
//                    a voice first starts; longer OGG and the other mixer formats through
//                    Mix_LoadWAV_RW at the mixer format
//   Missing:     [ ] starting a voice part-way through (a voice first seen late starts at 0)
//                [ ] streaming long music (clips are decoded whole)
#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// Decodes through SDL and SDL2_mixer. Needs no device: when no SdlAudioDevice holds the
// mixer open, it opens one on SDL's "dummy" driver for decoding (kept until the device
// opens or the last decoder goes). Install with AudioClip::SetDecoder.
class SdlAudioDecoder : public AudioDecoder {
public:
    SdlAudioDecoder();
    ~SdlAudioDecoder() override;
    const char* Name() const override { return "sdl2_mixer"; }
    std::optional<DecodedAudio> Decode(std::span<const uint8_t> bytes, DecodeFailure* failure) override;
    void ThreadEnding() override;  // SDL's per-thread state (its error text) of a thread it did not start
};

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kMixerFrequency = 48000;
    static constexpr int kMixerChannels = 2;

    struct Options {
        std::string driver;     // SDL audio driver ("pulseaudio", "dummy"); empty: SDL's choice
        int chunkFrames = 1024; // mixer buffer; smaller is quicker to start, costlier to run
    };
    // Never null. When the sound card cannot be opened the failure is written to the log
    // once, OpenError() says why and the device stays silent; the game runs on unchanged.
    static std::unique_ptr<SdlAudioDevice> Open(const Options& options);
    static std::unique_ptr<SdlAudioDevice> Open() { return Open(Options{}); }
    ~SdlAudioDevice() override;

    const char* Name() const override { return "sdl2"; }
    bool IsSilent() const override;
    void Mirror(std::span<const AudioVoice> voices) override;

    const std::string& OpenError() const;     // empty when open
    std::string DriverName() const;           // SDL's audio driver in use; empty when silent
    int SoundingChannels() const;             // mixer channels playing (paused ones count)
    int ChannelVolume(uint64_t voiceId) const;  // 0..128 of the voice's channel; -1 when it has none
    bool ChannelPaused(uint64_t voiceId) const;

private:
    SdlAudioDevice();
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
