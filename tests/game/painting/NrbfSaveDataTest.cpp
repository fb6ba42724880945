// The ".dat" codec against BinaryFormatter's own files (every field, and the exact bytes
// when written again), against itself (write then read), and against damaged and foreign
// input built here record by record.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "game/painting/NrbfSaveData.h"
#include "tests/game/painting/SaveDataFixtures.h"

namespace Quillby::Sketchory {
namespace {
using SaveDataTest::Fixture;
using SaveDataTest::LoadFixtures;
using SaveDataTest::Sha256;

using Bytes = std::vector<uint8_t>;

// Decodes the listing's JSON-style quoted text (\" \\ \uXXXX) back to UTF-8.
std::string Unquote(const std::string& quoted) {
    std::string out;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            out += quoted[i];
        } else if (quoted[++i] == 'u') {
            unsigned cp = unsigned(std::stoul(quoted.substr(i + 1, 4), nullptr, 16));
            i += 4;
            if (cp < 0x80) {
                out += char(cp);
            } else {
                out += char(0xC0 | cp >> 6);
                out += char(0x80 | (cp & 0x3F));
            }
        } else {
            out += quoted[i];
        }
    }
    return out;
}

std::string Hex(const Bytes& bytes) {
    std::string out;
    char buf[3];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        out += buf;
    }
    return out;
}

// Checks one decoded array member against NAME=null or NAME.length/.sha256/.hex.
void ExpectArray(const Fixture& f, const std::string& name, const std::optional<Bytes>& actual) {
    SCOPED_TRACE(name);
    if (f.fields.count(name)) {
        EXPECT_EQ(f.fields.at(name), "null");
        EXPECT_FALSE(actual.has_value());
        return;
    }
    ASSERT_TRUE(actual.has_value());
    EXPECT_EQ(std::to_string(actual->size()), f.fields.at(name + ".length"));
    EXPECT_EQ(Sha256(*actual), f.fields.at(name + ".sha256"));
    if (f.fields.count(name + ".hex")) {
        EXPECT_EQ(Hex(*actual), f.fields.at(name + ".hex"));
    }
}

void ExpectFloat(const Fixture& f, const std::string& name, float actual) {
    EXPECT_EQ(std::bit_cast<uint32_t>(actual), uint32_t(std::stoul(f.fields.at(name + ".bits"), nullptr, 16)))
        << name;
}

TEST(NrbfSaveDataFixtures, EveryFieldDecodesAsListed) {
    SKIP_WITHOUT_SAVEDATA_FIXTURES();
    std::vector<Fixture> fixtures = LoadFixtures();
    ASSERT_FALSE(fixtures.empty());
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        std::string error;
        std::optional<SaveDataFile> file = DecodeSaveData(f.bytes, &error);
        ASSERT_TRUE(file) << error;
        const SaveData& d = file->data;
        EXPECT_EQ(file->layout.libraryName, f.notes.at("library"));
        EXPECT_EQ(std::string(kSaveDataClassName), f.notes.at("class"));
        if (f.fields.at("path") == "null") {
            EXPECT_FALSE(d.path.has_value());
        } else {
            ASSERT_TRUE(d.path.has_value());
            EXPECT_EQ(*d.path, Unquote(f.fields.at("path")));
            EXPECT_EQ(std::to_string(d.path->size()), f.fields.at("path.utf8_bytes"));
        }
        ExpectArray(f, "savedPixels", d.savedPixels);
        ExpectArray(f, "savedPixelsOnlyDrawn", d.savedPixelsOnlyDrawn);
        ExpectArray(f, "mtexture", d.mtexture);
        ExpectFloat(f, "targetCamPositionX", d.targetCamPositionX);
        ExpectFloat(f, "targetCamPositionY", d.targetCamPositionY);
        ExpectFloat(f, "targetCamPositionZ", d.targetCamPositionZ);
        ExpectFloat(f, "targetCamSize", d.targetCamSize);
    }
}

TEST(NrbfSaveDataFixtures, WritingTheDecodedRecordGivesBinaryFormattersBytes) {
    SKIP_WITHOUT_SAVEDATA_FIXTURES();
    for (const Fixture& f : LoadFixtures()) {
        SCOPED_TRACE(f.name);
        std::optional<SaveDataFile> file = DecodeSaveData(f.bytes);
        ASSERT_TRUE(file);
        std::string error;
        std::optional<Bytes> written = EncodeSaveData(file->data, file->layout, &error);
        ASSERT_TRUE(written) << error;
        EXPECT_TRUE(*written == f.bytes) << "written " << written->size() << " bytes, fixture " << f.bytes.size();
    }
}

TEST(NrbfSaveDataFixtures, SharedArrayRecordGivesBothMembersTheBytes) {
    SKIP_WITHOUT_SAVEDATA_FIXTURES();
    std::optional<SaveDataFile> file =
        DecodeSaveData(SaveDataTest::ReadBytes(SaveDataTest::FixtureDir() / "aliased-arrays.dat"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->data.savedPixels, file->data.savedPixelsOnlyDrawn);
    EXPECT_NE(file->data.savedPixels, file->data.mtexture);
    EXPECT_EQ(file->layout.sharesRecordWith, (std::array<int, 3>{-1, 0, -1}));
    // Without the sharing the game writes one record per member, as it always does.
    SaveDataLayout own{file->layout.libraryName};
    std::optional<Bytes> separate = EncodeSaveData(file->data, own);
    std::optional<SaveDataFile> back = DecodeSaveData(*separate);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->data.IsIdentical(file->data));
    EXPECT_EQ(back->layout.sharesRecordWith, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(separate->size(), SaveDataTest::ReadBytes(SaveDataTest::FixtureDir() / "aliased-arrays.dat").size() +
                                    10 + file->data.savedPixels->size());
}

// ---- Write then read -----------------------------------------------------------------

Bytes Pattern(size_t n, uint32_t seed) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        out[i] = uint8_t(seed >> 24);
    }
    return out;
}

float Bits(uint32_t bits) { return std::bit_cast<float>(bits); }

struct RoundTripRow {
    const char* what;
    SaveData data;
    std::string library = std::string(kSaveDataLibraryName);
};

std::vector<RoundTripRow> RoundTripRows() {
    std::vector<RoundTripRow> rows;
    rows.push_back({"every member present",
                    {"/data/Dino/head.png", Pattern(16, 1), Pattern(16, 2), Pattern(86, 3), 24.89f, -14.28f, -111.5f,
                     13.44f}});
    rows.push_back({"every member null, floats zero", {}});
    rows.push_back({"empty path and empty arrays", {"", Bytes{}, Bytes{}, Bytes{}, 1, 2, 3, 4}});
    // 20,000 two-byte characters: a 3-byte length prefix; quotes and control characters
    // are ordinary bytes to the record.
    std::string longPath;
    for (int i = 0; i < 20000; ++i) longPath += "\xC3\xA9";
    rows.push_back({"40,000-byte path", {.path = longPath + "\"\\\n\t", .savedPixelsOnlyDrawn = Bytes{7}}});
    rows.push_back({"float bit patterns kept: -0, subnormal, max, infinities",
                    {std::nullopt, std::nullopt, std::nullopt, std::nullopt, Bits(0x80000000), Bits(0x00000001),
                     Bits(0x7F7FFFFF), Bits(0xFF800000)}});
    rows.push_back({"NaNs with payloads, quiet and signalling",
                    {"n", std::nullopt, std::nullopt, std::nullopt, Bits(0x7FC00000), Bits(0x7FA00001),
                     Bits(0xFFFFFFFF), Bits(0x7F800000)}});
    // The canvas of a 512 x 512 body part: arrays of 1,048,576 bytes.
    rows.push_back({"512 x 512 canvas",
                    {"/data/Robot/arm.png", Pattern(512 * 512 * 4, 4), Pattern(512 * 512 * 4, 5), Pattern(5000, 6),
                     -1, 2, -10, 5}});
    rows.push_back({"another library name",
                    {.path = "p", .savedPixels = Bytes{1}, .savedPixelsOnlyDrawn = Bytes{2}, .mtexture = Bytes{3}},
                    "nrbf-savedata, Version=1.2.3.4, Culture=neutral, PublicKeyToken=0123456789abcdef"});
    rows.push_back({"empty library name", {.path = "p"}, ""});
    return rows;
}

TEST(NrbfSaveDataRoundTrip, WrittenRecordReadsBackIdentical) {
    for (const RoundTripRow& row : RoundTripRows()) {
        SCOPED_TRACE(row.what);
        std::string error;
        std::optional<Bytes> bytes = EncodeSaveData(row.data, {row.library}, &error);
        ASSERT_TRUE(bytes) << error;
        std::optional<SaveDataFile> file = DecodeSaveData(*bytes, &error);
        ASSERT_TRUE(file) << error;
        EXPECT_TRUE(file->data.IsIdentical(row.data));
        EXPECT_EQ(file->layout.libraryName, row.library);
        EXPECT_EQ(file->layout.sharesRecordWith, (std::array<int, 3>{-1, -1, -1}));
        EXPECT_TRUE(EncodeSaveData(file->data, file->layout) == bytes);
    }
}

TEST(NrbfSaveDataRoundTrip, IdenticalComparesFloatBitsNotValues) {
    SaveData a, b;
    a.targetCamSize = Bits(0x80000000);  // -0 == 0 as values
    EXPECT_FALSE(a.IsIdentical(b));
    a.targetCamSize = b.targetCamSize = Bits(0x7FC00001);  // NaN != NaN as values
    EXPECT_TRUE(a.IsIdentical(b));
    b.path = "";  // "" is not null
    EXPECT_FALSE(a.IsIdentical(b));
    a.path = "";
    a.mtexture = Bytes{};  // empty is not null
    EXPECT_FALSE(a.IsIdentical(b));
}

TEST(NrbfSaveDataRoundTrip, SharingIsWrittenOnlyForEqualBytes) {
    SaveData same{"p", Bytes{1, 2, 3}, Bytes{1, 2, 3}, Bytes{1, 2, 3}};
    SaveDataLayout shared;
    shared.sharesRecordWith = {-1, 0, 1};
    std::optional<Bytes> one = EncodeSaveData(same, shared);
    std::optional<SaveDataFile> back = DecodeSaveData(*one);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->data.IsIdentical(same));
    EXPECT_EQ(back->layout.sharesRecordWith, (std::array<int, 3>{-1, 0, 0}));
    EXPECT_EQ(one->size() + 2 * 13, EncodeSaveData(same)->size());  // two 13-byte records fewer

    // Entries that would lose bytes, point forward or at a null are not honoured.
    struct Case {
        const char* what;
        SaveData data;
        std::array<int, 3> shares;
    } cases[] = {
        {"different bytes", {"p", Bytes{1}, Bytes{2}, Bytes{1}}, {-1, 0, 0}},
        {"forward and self references", {"p", Bytes{1}, Bytes{1}, Bytes{1}}, {2, 1, 5}},
        {"a null partner", {"p", std::nullopt, Bytes{}, Bytes{}}, {-1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveDataLayout layout;
        layout.sharesRecordWith = c.shares;
        std::optional<SaveDataFile> read = DecodeSaveData(*EncodeSaveData(c.data, layout));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->data.IsIdentical(c.data));
    }
}

TEST(NrbfSaveDataRoundTrip, WriterRefusesWhatTheReaderWouldRefuse) {
    struct Case {
        const char* what;
        SaveData data;
        std::string library;
        const char* error;
    } cases[] = {
        {"path not UTF-8", {.path = "a\xC3(b"}, "lib", "path is not valid UTF-8"},
        {"library not UTF-8", {.path = "p"}, "lib\xFF", "library name is not valid UTF-8"},
        {"array over the limit", {.mtexture = Bytes(kSaveDataMaxArrayBytes + 1)}, "lib", "over the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(EncodeSaveData(c.data, {c.library}, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(NrbfSaveDataRoundTrip, FilesAreWrittenAndReadWhole) {
    std::filesystem::path dir = std::filesystem::path(SKETCHORY_BINARY_DIR) / "test-output" / "savedata";
    std::filesystem::remove_all(dir);
    std::filesystem::path file = dir / "Dino" / "head.dat";  // folder created on write
    SaveData data{"/x/head.png", Pattern(64, 7), Pattern(64, 8), Pattern(90, 9), 1.5f, -2.5f, 0, 5};
    std::string error;
    ASSERT_TRUE(WriteSaveDataFile(file, data, {}, &error)) << error;
    std::optional<SaveDataFile> back = ReadSaveDataFile(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->data.IsIdentical(data));

    EXPECT_FALSE(ReadSaveDataFile(dir / "missing.dat", &error));
    EXPECT_NE(error.find("missing.dat"), std::string::npos) << error;
    Bytes torn = *EncodeSaveData(data);
    torn.resize(torn.size() / 2);
    std::ofstream(dir / "torn.dat", std::ios::binary).write(reinterpret_cast<const char*>(torn.data()), torn.size());
    EXPECT_FALSE(ReadSaveDataFile(dir / "torn.dat", &error));
    EXPECT_NE(error.find("torn.dat: truncated"), std::string::npos) << error;
}

// ---- Damaged and foreign input -------------------------------------------------------

TEST(NrbfSaveDataDamage, EveryTornFixtureIsRefusedAsTruncated) {
    SKIP_WITHOUT_SAVEDATA_FIXTURES();
    for (const Fixture& f : LoadFixtures()) {
        SCOPED_TRACE(f.name);
        // Every cut of the small files; for large ones every 61st plus the last 64 bytes.
        size_t step = f.bytes.size() <= 4096 ? 1 : 61;
        std::vector<size_t> cuts;
        for (size_t n = 0; n < f.bytes.size(); n += step) cuts.push_back(n);
        for (size_t n = f.bytes.size() > 64 ? f.bytes.size() - 64 : 0; n < f.bytes.size(); ++n) cuts.push_back(n);
        for (size_t n : cuts) {
            // A copy of exactly n bytes, so the sanitizer sees any read past the cut.
            Bytes torn(f.bytes.begin(), f.bytes.begin() + std::ptrdiff_t(n));
            std::string error;
            ASSERT_FALSE(DecodeSaveData(torn, &error)) << "cut at " << n;
            ASSERT_EQ(error.rfind("truncated", 0), 0u) << "cut at " << n << ": " << error;
        }
    }
}

// A record put together piece by piece, every piece open to change, so that a case can
// break exactly one thing. The unchanged builder gives a sound record.
struct Builder {
    int32_t rootId = 1, major = 1, minor = 0, libraryId = 2, classId = 1, classLibraryId = 2;
    std::string libraryName = "test-library";
    std::string className = "Quillby.Sketchory.SaveData";
    std::vector<std::string> members = {"path", "savedPixels", "savedPixelsOnlyDrawn", "mtexture",
                                        "targetCamPositionX", "targetCamPositionY", "targetCamPositionZ",
                                        "targetCamSize"};
    Bytes types = {1, 7, 7, 7, 0, 0, 0, 0};
    Bytes infos = {2, 2, 2, 11, 11, 11, 11};
    Bytes values = Cat({Str(3, "p.png"), Ref(4), Ref(5), Ref(6), Bytes(16, 0x40)});
    Bytes records = Cat({Array(4, {1, 2}), Array(5, {3}), Array(6, {}), {0x0B}});

    static Bytes I32(int32_t v) {
        return {uint8_t(v), uint8_t(uint32_t(v) >> 8), uint8_t(uint32_t(v) >> 16), uint8_t(uint32_t(v) >> 24)};
    }
    static Bytes Text(const std::string& s) {
        Bytes out;
        uint32_t n = uint32_t(s.size());
        for (; n >= 0x80; n >>= 7) out.push_back(uint8_t(n | 0x80));
        out.push_back(uint8_t(n));
        out.insert(out.end(), s.begin(), s.end());
        return out;
    }
    static Bytes Cat(std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    static Bytes Str(int32_t id, const std::string& s) { return Cat({{0x06}, I32(id), Text(s)}); }
    static Bytes Ref(int32_t id) { return Cat({{0x09}, I32(id)}); }
    // An ArraySinglePrimitive; `length` overrides the stated length.
    static Bytes Array(int32_t id, Bytes content, std::optional<int32_t> length = {}, uint8_t type = 2) {
        return Cat({{0x0F}, I32(id), I32(length.value_or(int32_t(content.size()))), {type}, content});
    }

    Bytes Build() const {
        Bytes out = Cat({{0x00}, I32(rootId), I32(-1), I32(major), I32(minor)});
        out = Cat({out, {0x0C}, I32(libraryId), Text(libraryName)});
        out = Cat({out, {0x05}, I32(classId), Text(className), I32(int32_t(members.size()))});
        for (const std::string& m : members) out = Cat({out, Text(m)});
        return Cat({out, types, infos, I32(classLibraryId), values, records});
    }
};

TEST(NrbfSaveDataDamage, BuilderBaselineIsSound) {
    std::string error;
    std::optional<SaveDataFile> file = DecodeSaveData(Builder().Build(), &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->data.path, "p.png");
    EXPECT_EQ(file->data.savedPixels, (Bytes{1, 2}));
    EXPECT_EQ(file->data.savedPixelsOnlyDrawn, (Bytes{3}));
    EXPECT_EQ(file->data.mtexture, Bytes{});
    EXPECT_EQ(std::bit_cast<uint32_t>(file->data.targetCamSize), 0x40404040u);
    EXPECT_EQ(file->layout.libraryName, "test-library");
}

TEST(NrbfSaveDataDamage, MalformedRecordsAreRefusedWithTheReason) {
    using B = Builder;
    Bytes floats(16, 0);
    struct Case {
        const char* what;
        std::function<void(B&)> change;
        const char* error;  // part of the expected error text
    } cases[] = {
        {"another class", [](B& b) { b.className = "Quillby.Sketchory.Settings"; },
         "class \"Quillby.Sketchory.Settings\""},
        {"a member renamed", [](B& b) { b.members[2] = "savedPixelsOnly"; }, "member 3 is \"savedPixelsOnly\""},
        {"members swapped", [](B& b) { std::swap(b.members[1], b.members[2]); }, "member 2 is"},
        {"a member missing", [](B& b) { b.members.pop_back(); }, "7 members, expected 8"},
        {"an array declared as string", [](B& b) { b.types[3] = 1; }, "\"mtexture\" has binary type 1"},
        {"a float declared as double", [](B& b) { b.infos[6] = 6; }, "\"targetCamSize\" has primitive type 6"},
        {"version 2.0", [](B& b) { b.major = 2; }, "unsupported [MS-NRBF] version 2.0"},
        {"root id not the class", [](B& b) { b.rootId = 5; }, "root id 5 does not name the class record"},
        {"class and library share an id", [](B& b) { b.classId = b.rootId = 2; }, "duplicate object id 2"},
        {"class names another library", [](B& b) { b.classLibraryId = 7; }, "library id 7"},
        {"zero id", [](B& b) { b.libraryId = b.classLibraryId = 0; }, "0 is not a valid id"},
        {"negative reference", [](B& b) { b.values = B::Cat({B::Str(3, "p"), B::Ref(-4), {0x0A, 0x0A}, Bytes(16)}); },
         "-4 is not a valid id"},
        {"string id used again by an array", [](B& b) { b.values[1] = 4; }, "duplicate object id 4"},
        {"two array records with one id",
         [](B& b) { b.records = B::Cat({B::Array(4, {1}), B::Array(4, {2}), B::Array(6, {}), {0x0B}}); },
         "duplicate object id 4"},
        {"reference to a missing id",
         [](B& b) { b.records = B::Cat({B::Array(4, {1}), B::Array(6, {}), {0x0B}}); },
         "\"savedPixelsOnlyDrawn\" refers to id 5, which is no byte array"},
        {"reference to the path string",
         [](B& b) {
             b.values = B::Cat({B::Str(3, "p"), B::Ref(3), {0x0A, 0x0A}, Bytes(16)});
             b.records = {0x0B};
         },
         "\"savedPixels\" refers to id 3"},
        {"array record nobody refers to", [](B& b) { b.records.insert(b.records.end() - 1, {0x0F, 9, 0, 0, 0, 0, 0, 0, 0, 2}); },
         "array record 9 is not referred to"},
        {"array of 32-bit integers", [](B& b) { b.records = B::Cat({B::Array(4, {1, 0, 0, 0}, 1, 8), B::Array(5, {}), B::Array(6, {}), {0x0B}}); },
         "array record 4 holds primitive type 8"},
        {"negative array length", [](B& b) { b.records = B::Cat({B::Array(4, {}, INT32_MIN), {0x0B}}); },
         "negative length"},
        {"array length over the limit",
         [](B& b) { b.records = B::Cat({B::Array(4, {}, int32_t(kSaveDataMaxArrayBytes) + 1), {0x0B}}); },
         "over the limit"},
        {"array length past the end", [](B& b) { b.records = B::Cat({B::Array(4, {1, 2, 3}, 1000000)}); },
         "truncated"},
        {"another record type among the arrays", [](B& b) { b.records.insert(b.records.end() - 1, 0x07); },
         "unexpected record type 0x07"},
        {"a byte after MessageEnd", [](B& b) { b.records.push_back(0x0B); }, "1 bytes follow the end"},
        {"no MessageEnd", [](B& b) { b.records.pop_back(); }, "truncated"},
        {"path as a reference", [](B& b) { b.values[0] = 0x09; }, "\"path\": expected BinaryObjectString"},
        {"array inline instead of referenced", [](B& b) { b.values = B::Cat({B::Str(3, "p"), B::Array(4, {})}); },
         "\"savedPixels\": expected MemberReference"},
        {"null run for the members",
         [floats](B& b) {
             b.values = B::Cat({{0x0D, 4}, floats});
             b.records = {0x0B};
         },
         "null runs (0x0D)"},
        {"path not UTF-8", [](B& b) { b.values = B::Cat({B::Str(3, "a\xC3("), B::Ref(4), B::Ref(5), B::Ref(6), Bytes(16)}); },
         "the path is not valid UTF-8"},
        {"path with an overlong slash", [](B& b) { b.values = B::Cat({B::Str(3, "\xC0\xAF"), B::Ref(4), B::Ref(5), B::Ref(6), Bytes(16)}); },
         "the path is not valid UTF-8"},
        {"path with a surrogate", [](B& b) { b.values = B::Cat({B::Str(3, "\xED\xA0\x80"), B::Ref(4), B::Ref(5), B::Ref(6), Bytes(16)}); },
         "the path is not valid UTF-8"},
        {"library name not UTF-8", [](B& b) { b.libraryName = "lib\xFE"; }, "library name is not valid UTF-8"},
        {"string length over 31 bits",
         [](B& b) { b.values = B::Cat({{0x06}, B::I32(3), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}); },
         "the length of the path does not fit"},
        {"string length in six bytes",
         [](B& b) { b.values = B::Cat({{0x06}, B::I32(3), {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}}); },
         "does not fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Builder b;
        c.change(b);
        std::string error;
        EXPECT_FALSE(DecodeSaveData(b.Build(), &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(NrbfSaveDataDamage, ForeignFilesAreRefused) {
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'};
    const std::string text = "path=/x/head.png\n";
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"a PNG", png, "not a saved drawing: the file starts with 0x89"},
        {"a text file", Bytes(text.begin(), text.end()), "not a saved drawing: the file starts with 0x70"},
        {"an empty file", {}, "truncated"},
        // An [MS-NRBF] stream whose first object is a string, not a class.
        {"an NRBF string", Builder::Cat({{0x00}, Builder::I32(1), Builder::I32(-1), Builder::I32(1), Builder::I32(0),
                                         Builder::Str(1, "hello"), {0x0B}}),
         "expected a BinaryLibrary record (0x0C), found 0x06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(DecodeSaveData(c.bytes, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(NrbfSaveDataDamage, RandomBytesAfterASoundStartNeverDecode) {
    // A sound header and library, then noise: the reader must stop with a reason every time.
    Bytes sound = Builder().Build();
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        size_t keep = size_t(round) % 120;
        Bytes noisy(sound.begin(), sound.begin() + std::ptrdiff_t(keep));
        Bytes noise = Pattern(size_t(round) * 7 % 600, seed += 77);
        noisy.insert(noisy.end(), noise.begin(), noise.end());
        std::string error;
        EXPECT_FALSE(DecodeSaveData(noisy, &error)) << "round " << round;
        EXPECT_FALSE(error.empty());
    }
}

TEST(NrbfSaveDataUtf8, AcceptsWellFormedOnly) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain/ascii.png", true},
        {"Zo\xC3\xAB \xE7\x94\xBB \xF0\x9F\x8E\xA8", true},  // 2-, 3- and 4-byte forms
        {"\xF4\x8F\xBF\xBF", true},                          // U+10FFFF
        {"\xF4\x90\x80\x80", false},                         // past U+10FFFF
        {"\xED\x9F\xBF", true},                              // U+D7FF
        {"\xED\xA0\x80", false},                             // a surrogate
        {"\xE0\x80\xAF", false},                             // overlong
        {"\xC1\xBF", false},                                 // overlong
        {"\xC3", false},                                     // cut short
        {"\xE7\x94", false},                                 // cut short
        {"\x80", false},                                     // stray continuation
        {"\xF8\x88\x80\x80\x80", false},                     // 5-byte form
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << Hex(Bytes(c.text, c.text + std::strlen(c.text)));
}

}  // namespace
}  // namespace Quillby::Sketchory
