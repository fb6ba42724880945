// Test support for the saved-drawing record: the BinaryFormatter-written golden files in
// the shared fixtures folder (each NAME.dat with its NAME.expected.txt listing), an
// OpenSSL SHA-256 and seeded filler bytes. Reads the files in place; nothing is copied
// into the project.
#pragma once
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace SaveDataTest {

inline std::filesystem::path FixtureDir() {
    return std::filesystem::path(SKETCHORY_SHARED_DIR) / "fixtures" / "savedata";
}

// Skips the calling test when the shared fixtures are not beside the clone.
#define SKIP_WITHOUT_SAVEDATA_FIXTURES()                                                         \
    do {                                                                                         \
        if (!std::filesystem::is_directory(::SaveDataTest::FixtureDir()))                        \
            GTEST_SKIP() << "saved-drawing fixtures not found at " << ::SaveDataTest::FixtureDir() \
                         << " (set SKETCHORY_SHARED_DIR)";                                       \
    } while (0)

struct Fixture {
    std::string name;                            // "tiny-2x2"
    std::vector<uint8_t> bytes;                  // NAME.dat
    std::vector<std::string> lines;              // NAME.expected.txt without the '#' lines
    std::map<std::string, std::string> fields;   // the same lines as field -> value
    std::map<std::string, std::string> notes;    // '#' lines of the form "# key=value"
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every NAME.dat that has a NAME.expected.txt, sorted by name.
inline std::vector<Fixture> LoadFixtures() {
    std::vector<Fixture> out;
    for (const auto& entry : std::filesystem::directory_iterator(FixtureDir())) {
        const std::filesystem::path& dat = entry.path();
        std::filesystem::path listing = dat;
        listing.replace_extension(".expected.txt");
        if (dat.extension() != ".dat" || !std::filesystem::exists(listing)) continue;
        Fixture f;
        f.name = dat.stem().string();
        f.bytes = ReadBytes(dat);
        std::ifstream in(listing);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            bool note = line[0] == '#';
            std::string body = note ? line.substr(line.find_first_not_of("# ")) : line;
            size_t eq = body.find('=');
            if (note) {
                if (eq != std::string::npos) f.notes[body.substr(0, eq)] = body.substr(eq + 1);
                continue;
            }
            f.lines.push_back(line);
            if (eq != std::string::npos) f.fields[line.substr(0, eq)] = line.substr(eq + 1);
        }
        out.push_back(std::move(f));
    }
    std::sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
    return out;
}

inline std::string Sha256(std::span<const uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr), 1);
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

// n bytes of xorshift32 noise from `seed`: array content that differs per seed.
inline std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        out[i] = uint8_t(seed >> 24);
    }
    return out;
}

}  // namespace SaveDataTest
