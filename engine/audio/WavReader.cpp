// The built-in WAV reader: chunk walk, format checks, 8/16-bit PCM to signed 16-bit.
// Reads from memory only; the file itself is read by AudioClip::Load.
#include "engine/audio/WavReader.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

// Turns a WAV file held in memory into interleaved signed 16-bit samples. ReadWav walks the chunks
// for the first fmt and the first data chunk, keeping pointers into the caller's bytes, then
// checks the format fields, and only then allocates and converts. Each failed check returns
// through Fail, so later steps can build on what earlier ones established, and their order
// matters.
constexpr uint16_t kFormatPcm = 0x0001;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 32;
constexpr uint32_t kMaxFrequency = 768000;
// The 14 bytes after the format code in a WAVE_FORMAT_EXTENSIBLE sub-format GUID.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian whatever the host, and with no alignment needed: bytes 44 AC give 0xAC44, which is
// 44100.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a high top byte would be shifted into
    // the sign bit.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::optional<DecodedAudio> Fail(DecodeFailure* failure, AudioLoadError error, std::string message) {
    if (failure) *failure = {error, std::move(message)};
    return std::nullopt;
}

// The names start with a space because they are appended straight to the hex code; an unknown tag
// adds nothing.
const char* EncodingName(uint16_t tag) {
    switch (tag) {
        case 0x0002: return " (Microsoft ADPCM)";
        case 0x0003: return " (IEEE float)";
        case 0x0006: return " (A-law)";
        case 0x0007: return " (mu-law)";
        case 0x0011: return " (IMA ADPCM)";
        case 0x0055: return " (MPEG layer 3)";
        default: return "";
    }
}

std::string Hex(uint16_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

}  // namespace

bool LooksLikeWav(std::span<const uint8_t> b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

bool LooksLikeOgg(std::span<const uint8_t> b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

std::optional<DecodedAudio> ReadWav(std::span<const uint8_t> b, DecodeFailure* failure) {
    if (!LooksLikeWav(b)) return Fail(failure, AudioLoadError::NotAudio, "not a RIFF/WAVE file");

    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    size_t at = 12;
    // Stops once both chunks are found, so whatever follows them is not examined.
    while (at < b.size() && !(fmt && data)) {
        if (b.size() - at < 8) return Fail(failure, AudioLoadError::Corrupt, "file ends inside a chunk header");
        const uint8_t* head = b.data() + at;
        uint32_t size = U32(head + 4);
        // Cannot wrap, since at least 8 bytes were just shown to be left. Comparing `size` with
        // this also avoids adding an untrusted size to an offset.
        size_t remaining = b.size() - at - 8;
        bool isData = std::memcmp(head, "data", 4) == 0;
        if (size > remaining) {
            return Fail(failure, AudioLoadError::Corrupt,
                        std::string("truncated: ") + (isData ? "data" : "a") + " chunk declares " +
                            std::to_string(size) + " bytes, " + std::to_string(remaining) + " present");
        }
        // Only the first fmt chunk counts, as with data below; later ones and unknown chunks are
        // stepped over.
        if (std::memcmp(head, "fmt ", 4) == 0 && !fmt) {
            fmt = head + 8;
            fmtSize = size;
        } else if (isData && !data) {
            data = head + 8;
            dataSize = size;
        }
        // A 5-byte chunk advances 8 + 5 + 1 = 14. If the final pad byte is absent, `at` lands one
        // past the end and the loop simply stops.
        at += 8 + size_t(size) + (size & 1u);  // chunks are padded to even sizes
    }
    if (!fmt) return Fail(failure, AudioLoadError::Corrupt, "no fmt chunk");
    if (!data) return Fail(failure, AudioLoadError::Corrupt, "no data chunk");
    // The fields read below reach up to byte 15.
    if (fmtSize < 16) return Fail(failure, AudioLoadError::Corrupt, "fmt chunk too short");

    uint16_t tag = U16(fmt);
    int channels = U16(fmt + 2);
    uint32_t frequency = U32(fmt + 4);
    uint16_t blockAlign = U16(fmt + 12);
    int bits = U16(fmt + 14);
    if (tag == kFormatExtensible) {
        // The sub-format code sits at 24 and its tail runs from 26 to 39, hence 40 bytes. The size
        // is tested first so that reading at 16 stays inside the chunk.
        if (fmtSize < 40 || U16(fmt + 16) < 22)
            return Fail(failure, AudioLoadError::Corrupt, "extensible fmt chunk too short");
        uint16_t sub = U16(fmt + 24);
        if (std::memcmp(fmt + 26, kGuidTail, sizeof kGuidTail) != 0)
            return Fail(failure, AudioLoadError::Unsupported, "extensible WAV with an unknown sub-format");
        // From here an extensible file passes through the same checks as a plain one.
        tag = sub;
    }
    if (tag != kFormatPcm)
        return Fail(failure, AudioLoadError::Unsupported,
                    "WAV encoding " + Hex(tag) + EncodingName(tag) + " needs a decoder; only integer PCM is built in");
    if (bits != 8 && bits != 16)
        return Fail(failure, AudioLoadError::Unsupported,
                    std::to_string(bits) + "-bit PCM needs a decoder; 8 and 16 bits are built in");
    if (channels < 1 || channels > kMaxChannels)
        return Fail(failure, AudioLoadError::Corrupt, "channel count " + std::to_string(channels) + " out of range");
    if (frequency < 1 || frequency > kMaxFrequency)
        return Fail(failure, AudioLoadError::Corrupt, "sample rate " + std::to_string(frequency) + " out of range");
    // Exact and at least 1, as bits is 8 or 16 and channels is positive: 2 channels of 16 bits
    // make 4 bytes.
    int bytesPerFrame = channels * bits / 8;
    if (blockAlign != bytesPerFrame)
        return Fail(failure, AudioLoadError::Corrupt,
                    "block alignment " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                        " channels of " + std::to_string(bits) + " bits");
    // With 4-byte frames, 10 bytes leave 2 over and are refused; an empty data chunk passes and
    // gives 0 frames.
    if (dataSize % uint32_t(bytesPerFrame) != 0)
        return Fail(failure, AudioLoadError::Corrupt, "data ends inside a sample frame");

    DecodedAudio out;
    out.frequency = int(frequency);
    out.channels = channels;
    out.frames = dataSize / uint32_t(bytesPerFrame);
    size_t count = size_t(out.frames) * size_t(channels);
    out.samples.resize(count);
    if (bits == 8) {
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < count; ++i) out.samples[i] = int16_t((int(data[i]) - 128) * 256);
    } else {
        // The same 16 bits read as signed, so 0xFFFF becomes -1.
        for (size_t i = 0; i < count; ++i) out.samples[i] = int16_t(U16(data + 2 * i));
    }
    return out;
}

}  // namespace engine
