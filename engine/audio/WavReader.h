// The built-in WAV reader: RIFF/WAVE files holding integer PCM of 8 or 16 bits (plain or
// WAVE_FORMAT_EXTENSIBLE), any channel count and rate. It is what AudioClip uses when no
// decoder is installed (headless runs, tests). Not a general WAV decoder: compressed and
// floating-point encodings are reported as unsupported. Leans on nothing but the bytes.
#pragma once
#include <optional>
#include <span>

#include "engine/audio/AudioDecoder.h"

namespace engine {

// True when the bytes open with a RIFF/WAVE header (whatever follows).
bool LooksLikeWav(std::span<const uint8_t> bytes);
// True when the bytes open with an Ogg page ("OggS").
bool LooksLikeOgg(std::span<const uint8_t> bytes);

// Reads a whole WAV file. Strict about sizes: a data chunk that runs past the end of the
// bytes or stops inside a sample frame is Corrupt (the RIFF size itself is not trusted,
// streaming writers leave it wrong).
std::optional<DecodedAudio> ReadWav(std::span<const uint8_t> bytes, DecodeFailure* failure);

class WavDecoder : public AudioDecoder {
public:
    const char* Name() const override { return "wav"; }
    std::optional<DecodedAudio> Decode(std::span<const uint8_t> bytes, DecodeFailure* failure) override {
        return ReadWav(bytes, failure);
    }
};

}  // namespace engine
