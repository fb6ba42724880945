// The built-in Ogg Vorbis reader, beside the WAV reader: what AudioClip decodes the game's
// voices and music with when no decoder is installed (headless runs, tests). Decodes a
// whole file at once into 16-bit PCM at the file's own rate and channel count.
#pragma once
#include <optional>
#include <span>

#include "engine/audio/AudioDecoder.h"

namespace engine {

// Reads a whole Ogg Vorbis file; Corrupt when the stream cannot be decoded to the end.
std::optional<DecodedAudio> ReadOggVorbis(std::span<const uint8_t> bytes, DecodeFailure* failure);

}  // namespace engine
