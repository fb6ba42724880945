// The seam between sound files and the engine: a decoder turns a file's bytes into
// interleaved 16-bit PCM. The SDL backend installs one built on SDL2_mixer (WAV, OGG);
// without one, AudioClip falls back to the built-in WAV and Ogg Vorbis readers (WavReader.h, OggVorbisReader.h).
// Not a streaming interface: clips are short voices, effects and loops, decoded whole.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Why a clip could not be made. Every failure also writes one log line.
enum class AudioLoadError {
    None,
    Missing,      // no such file
    Unreadable,   // the file exists but could not be read
    NotAudio,     // the bytes are no sound format we know
    Unsupported,  // a known format in an encoding nobody here decodes
    Corrupt,      // truncated or inconsistent data
};

const char* ToString(AudioLoadError error);  // "missing", "corrupt", ...

// Decoded sound: interleaved signed 16-bit samples, `frames` frames of `channels` each.
struct DecodedAudio {
    int frequency = 0;  // frames per second
    int channels = 0;
    int64_t frames = 0;
    std::vector<int16_t> samples;  // frames x channels values
};

// A failed decode: what kind, and a message that names the problem (not the file; the
// caller adds that).
struct DecodeFailure {
    AudioLoadError error = AudioLoadError::Corrupt;
    std::string message;
};

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    virtual const char* Name() const = 0;
    // Decodes a whole file. Returns the sound, or nullopt with *failure filled in.
    // May be called from any thread; implementations serialise what they must.
    virtual std::optional<DecodedAudio> Decode(std::span<const uint8_t> bytes, DecodeFailure* failure) = 0;
    // A thread of the caller's that decoded is about to end: what the decoder (or the
    // library beneath it) keeps for that thread is freed.
    virtual void ThreadEnding() {}
};

}  // namespace engine
