// Encoding clips for the asset tree: mono 16-bit PCM to an Ogg Vorbis file in memory
// (libvorbisenc, variable bit rate). The stream's serial number is the caller's, so the
// same sound always gives the same bytes and rebuilds stay repeatable.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace content {

// `quality` is libvorbisenc's, -0.1 to 1.0 (0 is plenty for speech).
std::vector<uint8_t> EncodeOggVorbis(std::span<const int16_t> mono, int rate, float quality, int serial);

}  // namespace content
