// Small WAV files made in the test: a RIFF/WAVE writer for integer PCM with a known
// sample pattern, and a folder in the build tree to put files in. Shared by the clip,
// source and backend audio tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wavfix {

struct WavSpec {
    int frequency = 22050;
    int channels = 1;
    int bits = 16;
    int64_t frames = 0;
    bool extensible = false;   // WAVE_FORMAT_EXTENSIBLE header instead of plain PCM
    bool oddChunkFirst = false;  // an odd-sized LIST chunk before fmt (exercises padding)
};

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The decoded value of interleaved sample i, as a 16-bit reader must return it.
inline int16_t Expected(int bits, size_t i) {
    if (bits == 8) return int16_t((int((i * 7 + 3) % 256) - 128) * 256);
    return int16_t(uint16_t((i * 4099 + 17) % 65536));
}

// The data chunk's bytes for `count` interleaved samples of the pattern.
inline std::vector<uint8_t> PatternBytes(int bits, size_t count) {
    std::vector<uint8_t> d;
    for (size_t i = 0; i < count; ++i) {
        if (bits == 8) d.push_back(uint8_t((i * 7 + 3) % 256));
        else Put16(d, uint16_t((i * 4099 + 17) % 65536));
    }
    return d;
}

inline std::vector<uint8_t> FmtChunk(int formatTag, int channels, int frequency, int bits, bool extensible) {
    std::vector<uint8_t> f;
    int blockAlign = channels * bits / 8;
    Put16(f, extensible ? 0xFFFE : uint32_t(formatTag));
    Put16(f, uint32_t(channels));
    Put32(f, uint32_t(frequency));
    Put32(f, uint32_t(frequency * blockAlign));
    Put16(f, uint32_t(blockAlign));
    Put16(f, uint32_t(bits));
    if (extensible) {
        Put16(f, 22);
        Put16(f, uint32_t(bits));
        Put32(f, channels == 1 ? 0x4 : 0x3);
        Put16(f, uint32_t(formatTag));
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        f.insert(f.end(), tail, tail + 14);
    }
    return f;
}

// RIFF/WAVE around the given chunks (tag, body) in order; odd bodies get their pad byte.
inline std::vector<uint8_t> Riff(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    for (auto& [tag, body] : chunks) {
        PutTag(b, tag.c_str());
        Put32(b, uint32_t(body.size()));
        b.insert(b.end(), body.begin(), body.end());
        if (body.size() % 2) b.push_back(0);
    }
    uint32_t riff = uint32_t(b.size() - 8);
    b[4] = uint8_t(riff);
    b[5] = uint8_t(riff >> 8);
    b[6] = uint8_t(riff >> 16);
    b[7] = uint8_t(riff >> 24);
    return b;
}

inline std::vector<uint8_t> MakeWav(const WavSpec& s) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    if (s.oddChunkFirst) chunks.push_back({"LIST", {'I', 'N', 'F', 'O', 'x'}});
    chunks.push_back({"fmt ", FmtChunk(1, s.channels, s.frequency, s.bits, s.extensible)});
    chunks.push_back({"data", PatternBytes(s.bits, size_t(s.frames) * size_t(s.channels))});
    return Riff(chunks);
}

// A fresh folder for the running test's files under the build tree (one per test, so
// tests run in parallel do not meet).
inline std::filesystem::path Folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::path(SKETCHORY_BINARY_DIR) / "test-files" / "audio" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::filesystem::path WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

}  // namespace wavfix
