// The ".dat" codec against BinaryFormatter's own files (every field, and the exact bytes
// when written again) and against itself (write then read). Damaged and foreign input is
// in NrbfSaveDataDamageTest.cpp.
#include <gtest/gtest.h>

#include <bit>

#include "game/painting/NrbfSaveData.h"
#include "tests/game/painting/SaveDataFixtures.h"

namespace Quillby::Sketchory {
namespace {
using SaveDataTest::Fixture;
using SaveDataTest::LoadFixtures;
using SaveDataTest::Pattern;
using SaveDataTest::Sha256;

using Bytes = std::vector<uint8_t>;

// Decodes the listing's JSON-style quoted text (\" \\ \uXXXX) back to UTF-8.
std::string Unquote(const std::string& quoted) {
    std::string out;
    // Starting at 1 and stopping before the last character drops the surrounding quotes. Writing
    // the bound as i + 1 < size() also keeps an empty string from wrapping the unsigned size.
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            out += quoted[i];
        } else if (quoted[++i] == 'u') {
            // Here i is on the 'u', so the four hex digits start at i + 1. Adding 4 leaves i on
            // the last digit, and the loop's own ++i then steps past it.
            unsigned cp = unsigned(std::stoul(quoted.substr(i + 1, 4), nullptr, 16));
            i += 4;
            if (cp < 0x80) {
                out += char(cp);
            } else {
                out += char(0xC0 | cp >> 6);
                out += char(0x80 | (cp & 0x3F));
            }
        } else {
            // The inner ++i has already moved to the character after the backslash, so that
            // character is copied as itself, which is right for \" and \\.
            out += quoted[i];
        }
    }
    return out;
}

std::string Hex(const Bytes& bytes) {
    std::string out;
    // Two hex digits plus the terminating zero that snprintf writes.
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
    // The bare name is listed just for a null array. The early return matters, because the dotted
    // keys read further down are looked up with at(), which throws when a key is absent.
    if (f.fields.count(name)) {
        EXPECT_EQ(f.fields.at(name), "null");
        EXPECT_FALSE(actual.has_value());
        return;
    }
    // Guards the dereferences below. A fatal failure here leaves this helper alone; the calling
    // test carries on with its next field.
    ASSERT_TRUE(actual.has_value());
    EXPECT_EQ(std::to_string(actual->size()), f.fields.at(name + ".length"));
    EXPECT_EQ(Sha256(*actual), f.fields.at(name + ".sha256"));
    // The hex dump is optional in the listing. Where it exists, a failure shows the differing
    // bytes and not just a differing hash.
    if (f.fields.count(name + ".hex")) {
        EXPECT_EQ(Hex(*actual), f.fields.at(name + ".hex"));
    }
}

void ExpectFloat(const Fixture& f, const std::string& name, float actual) {
    // Compares bit patterns, since a float comparison would call -0 equal to 0 and a NaN unequal
    // to itself.
    EXPECT_EQ(std::bit_cast<uint32_t>(actual), uint32_t(std::stoul(f.fields.at(name + ".bits"), nullptr, 16)))
        << name;
}

TEST(NrbfSaveDataFixtures, EveryFieldDecodesAsListed) {
    SKIP_WITHOUT_SAVEDATA_FIXTURES();
    std::vector<Fixture> fixtures = LoadFixtures();
    // With no fixtures loaded the loop would run zero times and the test would pass without
    // checking a thing.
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
            // The listed length counts bytes, as std::string::size() does, so a path with accented
            // letters has more than its visible characters.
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
        // The decoded layout has to go back in along with the data: it carries the library name
        // and which arrays share a record, and both affect the bytes written.
        std::optional<Bytes> written = EncodeSaveData(file->data, file->layout, &error);
        ASSERT_TRUE(written) << error;
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole byte vectors; the
        // sizes are reported in their place.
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
    // One entry per array, in the order savedPixels, savedPixelsOnlyDrawn, mtexture. -1 means a
    // record of its own, and the 0 says the second array uses the first one's record.
    EXPECT_EQ(file->layout.sharesRecordWith, (std::array<int, 3>{-1, 0, -1}));
    // Without the sharing the game writes one record per member, as it always does.
    SaveDataLayout own{file->layout.libraryName};
    std::optional<Bytes> separate = EncodeSaveData(file->data, own);
    std::optional<SaveDataFile> back = DecodeSaveData(*separate);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->data.IsIdentical(file->data));
    EXPECT_EQ(back->layout.sharesRecordWith, (std::array<int, 3>{-1, -1, -1}));
    // Unsharing adds one array record: 10 bytes of header (record type 1, object id 4, length 4,
    // element type 1) and then the array's bytes. The member itself is a reference of the same
    // size either way.
    EXPECT_EQ(separate->size(), SaveDataTest::ReadBytes(SaveDataTest::FixtureDir() / "aliased-arrays.dat").size() +
                                    10 + file->data.savedPixels->size());
}

// ---- Write then read -----------------------------------------------------------------

float Bits(uint32_t bits) { return std::bit_cast<float>(bits); }

struct RoundTripRow {
    const char* what;
    SaveData data;
    // The default lets a row leave the library out; a row that gives "" tests an empty name, not
    // this default.
    std::string library = std::string(kSaveDataLibraryName);
};

std::vector<RoundTripRow> RoundTripRows() {
    std::vector<RoundTripRow> rows;
    rows.push_back({"every member present",
                    {"/data/Dino/head.png", Pattern(16, 1), Pattern(16, 2), Pattern(86, 3), 24.89f, -14.28f, -111.5f,
                     13.44f}});
    rows.push_back({"every member null, floats zero", {}});
    // Empty and null are different values in the record, so this row must not come back as the
    // all-null row above.
    rows.push_back({"empty path and empty arrays", {"", Bytes{}, Bytes{}, Bytes{}, 1, 2, 3, 4}});
    // 20,000 two-byte characters: a 3-byte length prefix; quotes and control characters
    // are ordinary bytes to the record.
    std::string longPath;
    // The length prefix stores 7 bits a byte, so two bytes reach 16,383. These 40,000 bytes, and
    // the four characters appended below, need a third.
    for (int i = 0; i < 20000; ++i) longPath += "\xC3\xA9";
    rows.push_back({"40,000-byte path", {.path = longPath + "\"\\\n\t", .savedPixelsOnlyDrawn = Bytes{7}}});
    rows.push_back({"float bit patterns kept: -0, subnormal, max, infinities",
                    {std::nullopt, std::nullopt, std::nullopt, std::nullopt, Bits(0x80000000), Bits(0x00000001),
                     Bits(0x7F7FFFFF), Bits(0xFF800000)}});
    // Of the four floats the first three are NaNs: a quiet one, one with the quiet bit clear and a
    // payload of its own, and one with all bits set. The last is positive infinity, the partner of
    // the negative one in the row above.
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
        // The braces build a layout with just the library name set, so the sharing entries keep
        // their defaults and each array present gets its own record.
        std::optional<Bytes> bytes = EncodeSaveData(row.data, {row.library}, &error);
        ASSERT_TRUE(bytes) << error;
        std::optional<SaveDataFile> file = DecodeSaveData(*bytes, &error);
        ASSERT_TRUE(file) << error;
        EXPECT_TRUE(file->data.IsIdentical(row.data));
        EXPECT_EQ(file->layout.libraryName, row.library);
        EXPECT_EQ(file->layout.sharesRecordWith, (std::array<int, 3>{-1, -1, -1}));
        // Encoding what was decoded must give the same bytes again. Both sides are optionals, so a
        // failed second encode counts as a mismatch too.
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
    // Makes the paths equal again, so the next difference can come from mtexture alone.
    a.path = "";
    a.mtexture = Bytes{};  // empty is not null
    EXPECT_FALSE(a.IsIdentical(b));
}

TEST(NrbfSaveDataRoundTrip, SharingIsWrittenOnlyForEqualBytes) {
    SaveData same{"p", Bytes{1, 2, 3}, Bytes{1, 2, 3}, Bytes{1, 2, 3}};
    SaveDataLayout shared;
    // The third array points at the second, which itself points at the first. All three end up in
    // one record, and reading names its first user, hence {-1, 0, 0} below.
    shared.sharesRecordWith = {-1, 0, 1};
    std::optional<Bytes> one = EncodeSaveData(same, shared);
    std::optional<SaveDataFile> back = DecodeSaveData(*one);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->data.IsIdentical(same));
    EXPECT_EQ(back->layout.sharesRecordWith, (std::array<int, 3>{-1, 0, 0}));
    // Each 13 is the 10-byte record header plus the 3 data bytes.
    EXPECT_EQ(one->size() + 2 * 13, EncodeSaveData(same)->size());  // two 13-byte records fewer

    // Entries that would lose bytes, point forward or at a null are not honoured.
    struct Case {
        const char* what;
        SaveData data;
        // In the first case entry 1 would turn {2} into {1}. In the second, 2 points forward, 1 at
        // itself and 5 past the three arrays. In the third, entry 1 would turn an empty array into
        // null.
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
        // Just the data is compared: whichever entries the writer honours, no array may change.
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
    // In the first row 0xC3 opens a two-byte sequence but '(' is no continuation byte; 0xFF occurs
    // nowhere in UTF-8. The array row exceeds the limit by a single byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a message left by an earlier case cannot satisfy the
        // search below.
        std::string error;
        EXPECT_FALSE(EncodeSaveData(c.data, {c.library}, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(NrbfSaveDataRoundTrip, FilesAreWrittenAndReadWhole) {
    std::filesystem::path dir = std::filesystem::path(SKETCHORY_BINARY_DIR) / "test-output" / "savedata";
    // Clears what an earlier run left, so the write has to create the folders itself and an old
    // head.dat cannot be read back in its place.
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
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. The folder exists because the earlier write created it.
    std::ofstream(dir / "torn.dat", std::ios::binary).write(reinterpret_cast<const char*>(torn.data()), torn.size());
    EXPECT_FALSE(ReadSaveDataFile(dir / "torn.dat", &error));
    // The message must name the file as well as the decoder's reason.
    EXPECT_NE(error.find("torn.dat: truncated"), std::string::npos) << error;
}

}  // namespace
}  // namespace Quillby::Sketchory
