// Ogg Vorbis through stb_vorbis (Debian's libstb-dev), compiled into this file alone so
// its internal names stay out of every other translation unit.
#include "engine/audio/OggVorbisReader.h"

#include <climits>
#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {

// Decodes a whole Ogg Vorbis file with one stb_vorbis call, then copies the library's malloc'ed
// buffer into the vector that is returned. Failures found here are reported as Corrupt with a
// message, and `failure` may be null when the caller wants no reason. The size is checked before
// the call because the library takes the length as an int.
std::optional<DecodedAudio> ReadOggVorbis(std::span<const uint8_t> bytes, DecodeFailure* failure) {
    auto fail = [&](std::string message) -> std::optional<DecodedAudio> {
        if (failure) *failure = {AudioLoadError::Corrupt, std::move(message)};
        return std::nullopt;
    };
    if (bytes.size() > size_t(INT_MAX)) return fail("OGG: file too large");
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &pcm);
    if (frames < 0 || !pcm) {
        // `pcm` may still be null here, which free accepts.
        std::free(pcm);
        return fail("OGG: not a decodable Vorbis stream");
    }
    DecodedAudio out;
    out.frequency = rate;
    out.channels = channels;
    out.frames = frames;
    // `frames` counts per channel, so 44100 stereo frames are 88200 values; widening both factors
    // first keeps the product from overflowing int.
    out.samples.assign(pcm, pcm + size_t(frames) * size_t(channels));
    std::free(pcm);
    if (rate <= 0 || channels <= 0) return fail("OGG: stream declares no rate or channels");
    return out;
}

}  // namespace engine
