// The ".dat" reader against damaged and foreign input: every torn fixture, records built
// here piece by piece with exactly one thing wrong, other file kinds and noise. Each must
// be refused with its reason, never crash (the tests run under ASan and UBSan).
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "game/painting/NrbfSaveData.h"
#include "tests/game/painting/SaveDataFixtures.h"

namespace Quillby::Sketchory {
namespace {
using SaveDataTest::Fixture;
using SaveDataTest::LoadFixtures;
using SaveDataTest::Pattern;

using Bytes = std::vector<uint8_t>;

// Decodes many proper prefixes of each fixture and expects one answer for them all: running out of
// bytes must be reported as such, not as a bad id, name or record type. The uncut file is not
// among the cuts.
TEST(NrbfSaveDataDamage, EveryTornFixtureIsRefusedAsTruncated) {
    SKIP_WITHOUT_SAVEDATA_FIXTURES();
    for (const Fixture& f : LoadFixtures()) {
        SCOPED_TRACE(f.name);
        // Every cut of the small files; for large ones every 61st plus the last 64 bytes.
        size_t step = f.bytes.size() <= 4096 ? 1 : 61;
        std::vector<size_t> cuts;
        for (size_t n = 0; n < f.bytes.size(); n += step) cuts.push_back(n);
        // A file of 64 bytes or fewer starts at 0, because the subtraction would wrap the unsigned
        // size. For 5000 bytes this adds cuts 4936 to 4999; 4941 is also a multiple of 61 and is
        // tried twice, which does no harm.
        for (size_t n = f.bytes.size() > 64 ? f.bytes.size() - 64 : 0; n < f.bytes.size(); ++n) cuts.push_back(n);
        for (size_t n : cuts) {
            // A copy of exactly n bytes, so the sanitizer sees any read past the cut.
            Bytes torn(f.bytes.begin(), f.bytes.begin() + std::ptrdiff_t(n));
            std::string error;
            // ASSERT ends the whole test at the first wrong cut, so one fault in the reader does
            // not print thousands of failures.
            ASSERT_FALSE(DecodeSaveData(torn, &error)) << "cut at " << n;
            // With start position 0, rfind can match only at the front, so the word further inside
            // another message does not count.
            ASSERT_EQ(error.rfind("truncated", 0), 0u) << "cut at " << n << ": " << error;
        }
    }
}

// A record put together piece by piece, every piece open to change, so that a case can
// break exactly one thing. The unchanged builder gives a sound record.
struct Builder {
    // Some of these must agree in a sound record: rootId with classId, and classLibraryId with
    // libraryId. A case aimed at something else moves both of a pair; the shared-id case sets
    // classId and rootId to 2, so the clash with library 2 is the one fault left.
    int32_t rootId = 1, major = 1, minor = 0, libraryId = 2, classId = 1, classLibraryId = 2;
    std::string libraryName = "test-library";
    std::string className = "Quillby.Sketchory.SaveData";
    // Names, types and values run in parallel, so the order here is part of the format the reader
    // checks. Its messages count from one: renaming members[2] is reported as member 3.
    std::vector<std::string> members = {"path", "savedPixels", "savedPixelsOnlyDrawn", "mtexture",
                                        "targetCamPositionX", "targetCamPositionY", "targetCamPositionZ",
                                        "targetCamSize"};
    // One byte per member: 1 for the string, 7 for the three arrays, 0 for the four floats.
    Bytes types = {1, 7, 7, 7, 0, 0, 0, 0};
    // Seven entries for eight members, because the string has no extra type info. The first three
    // give the array element type and the rest the floats, so infos[6] belongs to targetCamSize.
    Bytes infos = {2, 2, 2, 11, 11, 11, 11};
    // The path string must stay first, as cases patch it by index: values[0] is its record tag and
    // values[1] the low byte of its id 3. The three references come before the arrays they name,
    // and the last 16 bytes are the four floats.
    Bytes values = Cat({Str(3, "p.png"), Ref(4), Ref(5), Ref(6), Bytes(16, 0x40)});
    // Ids 4, 5 and 6 answer the references in values. The closing 0x0B must stay the last byte,
    // since cases insert just before it or pop it off.
    Bytes records = Cat({Array(4, {1, 2}), Array(5, {3}), Array(6, {}), {0x0B}});

    // Low byte first, whatever the host's byte order: -4 becomes FC FF FF FF.
    static Bytes I32(int32_t v) {
        return {uint8_t(v), uint8_t(uint32_t(v) >> 8), uint8_t(uint32_t(v) >> 16), uint8_t(uint32_t(v) >> 24)};
    }
    // The length goes first, seven bits per byte from the low end, with the top bit set while more
    // follow. A length of 300 is written AC 02, and an empty string is a single zero byte.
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
        // Length counts elements, but the default counts content bytes, which agrees only for
        // one-byte types. The 32-bit integer case therefore passes length 1 with four bytes of
        // content.
        return Cat({{0x0F}, I32(id), I32(length.value_or(int32_t(content.size()))), {type}, content});
    }

    // Joins the pieces in stream order without checking that they fit together, so a broken field
    // reaches the reader unchanged.
    Bytes Build() const {
        Bytes out = Cat({{0x00}, I32(rootId), I32(-1), I32(major), I32(minor)});
        out = Cat({out, {0x0C}, I32(libraryId), Text(libraryName)});
        // The count follows the vector, so dropping a name states 7 members while types still
        // holds eight entries.
        out = Cat({out, {0x05}, I32(classId), Text(className), I32(int32_t(members.size()))});
        for (const std::string& m : members) out = Cat({out, Text(m)});
        return Cat({out, types, infos, I32(classLibraryId), values, records});
    }
};

// The damage cases rest on this one: if the unchanged record were refused, a refusal after a
// change would prove nothing.
TEST(NrbfSaveDataDamage, BuilderBaselineIsSound) {
    std::string error;
    std::optional<SaveDataFile> file = DecodeSaveData(Builder().Build(), &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->data.path, "p.png");
    EXPECT_EQ(file->data.savedPixels, (Bytes{1, 2}));
    EXPECT_EQ(file->data.savedPixelsOnlyDrawn, (Bytes{3}));
    // A stated length of zero is valid and gives an empty array.
    EXPECT_EQ(file->data.mtexture, Bytes{});
    // Compares bits, so no float rounding enters. All four bytes are 0x40, as filled in by the
    // builder.
    EXPECT_EQ(std::bit_cast<uint32_t>(file->data.targetCamSize), 0x40404040u);
    EXPECT_EQ(file->layout.libraryName, "test-library");
}

TEST(NrbfSaveDataDamage, MalformedRecordsAreRefusedWithTheReason) {
    using B = Builder;
    Bytes floats(16, 0);
    struct Case {
        const char* what;
        // Takes the builder by reference, so the edit lands in the loop's own copy before Build
        // runs.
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
             // Id 3 exists but names a string, so this tests the kind of the target, not a missing
             // id. The two 0x0A nulls fill the other array members.
             b.values = B::Cat({B::Str(3, "p"), B::Ref(3), {0x0A, 0x0A}, Bytes(16)});
             // Drops the arrays too, as nothing refers to them any more and they would be a second
             // fault.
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
             // One run of four nulls covers the path and the three arrays, so the floats still
             // follow in their place.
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
        // A fresh builder for each case keeps one change from leaking into the next.
        Builder b;
        c.change(b);
        std::string error;
        EXPECT_FALSE(DecodeSaveData(b.Build(), &error));
        // Checks the reason as well, so a record refused for some other fault still fails its
        // case.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The first byte settles the PNG and the text file ('p' is 0x70), while an empty file has none and
// counts as truncated. The string stream has a sound 17-byte header, so it gets as far as the next
// record tag.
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
        // Runs from 0 to 119, so noise may begin at any point from the first byte into the member
        // names. In the builder's record the header ends after 17 bytes, the library after 35 and
        // the names after 189.
        size_t keep = size_t(round) % 120;
        Bytes noisy(sound.begin(), sound.begin() + std::ptrdiff_t(keep));
        // Noise length varies from 0 to below 600, and round 0 is wholly empty input. The seeds
        // follow a fixed sequence, so a failing round number can be run again.
        Bytes noise = Pattern(size_t(round) * 7 % 600, seed += 77);
        noisy.insert(noisy.end(), noise.begin(), noise.end());
        std::string error;
        EXPECT_FALSE(DecodeSaveData(noisy, &error)) << "round " << round;
        EXPECT_FALSE(error.empty());
    }
}

// Several rows sit on either side of a limit: F4 8F against F4 90, and ED 9F against ED A0.
// Overlong forms spell a character in more bytes than it needs, as E0 80 AF does for a slash
// (0x2F).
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
    // The index comes from the element's address, so c must stay a reference into the array.
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << "case " << &c - cases;
}

}  // namespace
}  // namespace Quillby::Sketchory
