// The field listing (what `sketchory-dat info` prints) against the fixtures' listings,
// and its number and text formats against .NET's round-trip float format.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>

#include "game/painting/NrbfSaveData.h"
#include "game/painting/SaveDataListing.h"
#include "tests/game/painting/SaveDataFixtures.h"

namespace Quillby::Sketchory {
namespace {

// Checks the listing text made from a decoded record, and the helpers that format its numbers and
// strings. The first test runs whole fixtures through DecodeSaveData and ListSaveData and compares
// the lines one by one with the listing beside each file. The others need no fixtures: they use
// small hand-written tables, or generated bit patterns for the float formats, so a wrong digit or
// escape shows up apart from any decoding.
TEST(SaveDataListing, EveryFixtureListsExactlyItsExpectedLines) {
    SKIP_WITHOUT_SAVEDATA_FIXTURES();
    std::vector<SaveDataTest::Fixture> fixtures = SaveDataTest::LoadFixtures();
    ASSERT_FALSE(fixtures.empty());
    for (const SaveDataTest::Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        std::optional<SaveDataFile> file = DecodeSaveData(f.bytes);
        ASSERT_TRUE(file);
        std::vector<std::string> lines = ListSaveData(file->data, SaveDataTest::Sha256);
        ASSERT_EQ(lines.size(), f.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], f.lines[i]) << "line " << i + 1;
    }
}

// The two arrays sit on either side of the limit: 1024 bytes still get a hex line of 2048 digits,
// while 1025 bytes get only their length and digest. The stand-alone digest function returns the
// size, so the expected lines can be written by hand.
TEST(SaveDataListing, HexOnlyUpTo1024Bytes) {
    auto sha = [](std::span<const uint8_t> b) { return "digest" + std::to_string(b.size()); };
    SaveData data{"p", std::vector<uint8_t>(1024, 0xAB), std::vector<uint8_t>(1025, 1), std::nullopt};
    std::string hex;
    for (int i = 0; i < 1024; ++i) hex += "ab";
    std::vector<std::string> lines = ListSaveData(data, sha);
    std::vector<std::string> arrays(lines.begin() + 2, lines.begin() + 8);
    EXPECT_EQ(arrays, (std::vector<std::string>{"savedPixels.length=1024", "savedPixels.sha256=digest1024",
                                                "savedPixels.hex=" + hex, "savedPixelsOnlyDrawn.length=1025",
                                                "savedPixelsOnlyDrawn.sha256=digest1025", "mtexture=null"}));
}

// The format tries 7 significant digits and goes to 9 when those do not read back to the same
// float. For example, 16777216 at 7 digits is 1.677722E+07, which reads back as 16777220, so all
// its digits are kept.
TEST(SaveDataListing, FloatTextFollowsDotNetRoundTripFormat) {
    struct Row {
        float value;
        const char* text;
    } rows[] = {
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.3f, "0.3"},               // 7 digits suffice, trailing zeros dropped
        {1234567.0f, "1234567"},     // exponent 6: still plain
        {1e7f, "1E+07"},             // exponent 7 at 7 digits: scientific, two exponent digits
        {16777216.0f, "16777216"},   // needs 9 digits, so plain up to exponent 8
        {123456792.0f, "123456792"},
        {1e8f, "1E+08"},
        {0.0001f, "0.0001"},         // exponent -4 is the last plain one
        {0.00001f, "1E-05"},
        {1.17549435e-38f, "1.17549435E-38"},  // 7 digits miss the smallest normal
        {std::bit_cast<float>(0x00000001u), "1.401298E-45"},
        {std::bit_cast<float>(0x7F7FFFFFu), "3.40282347E+38"},
        {std::bit_cast<float>(0x80000000u), "-0"},
        {0.0f, "0"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
        {std::bit_cast<float>(0xFFC00001u), "NaN"},
    };
    // Comparing text lets the NaN row work, since NaN never equals itself as a number. The bits in
    // the message tell apart values that print alike.
    for (const Row& r : rows) EXPECT_EQ(FloatText(r.value), r.text) << FloatBits(r.value);
}

// The fixed seed makes a failure repeatable. This generator never reaches 0 from a nonzero state,
// so plus zero is covered by the tables instead.
TEST(SaveDataListing, FloatTextAndExactReadBackToTheSameBits) {
    uint32_t s = 2463534242u;
    for (int i = 0; i < 20000; ++i) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        float f = std::bit_cast<float>(s);
        if (!std::isfinite(f)) continue;
        std::string text = FloatText(f), exact = FloatExact(f);
        float back = 0;
        double exactBack = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        std::from_chars(exact.data(), exact.data() + exact.size(), exactBack);
        // Bits are compared because -0 and 0 are equal as floats. A failed parse is caught too: it
        // leaves back at 0, whose bits never match s.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), s) << text;
        ASSERT_EQ(exactBack, double(f)) << exact;  // the exact value is a double too
        ASSERT_EQ(exact.find('e'), std::string::npos) << exact;
        // Only a fraction must not end in 0; in a whole number such as -100 the zeros count.
        if (exact.find('.') != std::string::npos) {
            ASSERT_NE(exact.back(), '0') << exact;
        }
    }
}

TEST(SaveDataListing, FloatExactAndBits) {
    struct Row {
        uint32_t bits;
        const char* exact;
        const char* hex;
    } rows[] = {
        {0x3DCCCCCD, "0.100000001490116119384765625", "0x3DCCCCCD"},
        {0x3FC00000, "1.5", "0x3FC00000"},
        {0x4B800000, "16777216", "0x4B800000"},
        {0xC2C80000, "-100", "0xC2C80000"},
        {0x80000000, "-0", "0x80000000"},
        {0x00000000, "0", "0x00000000"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FloatExact(std::bit_cast<float>(r.bits)), r.exact);
        EXPECT_EQ(FloatBits(std::bit_cast<float>(r.bits)), r.hex);
    }
}

TEST(SaveDataListing, QuoteEscapesQuotesBackslashesAndControls) {
    struct Row {
        std::string in;
        const char* out;
    } rows[] = {
        {"C:/Users/Zo\xC3\xAB/a.png", "\"C:/Users/Zo\xC3\xAB/a.png\""},  // non-ASCII as itself
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("\n\t\x1F\x7F", 4), "\"\\u000A\\u0009\\u001F\\u007F\""},
        {std::string("\0x", 2), "\"\\u0000x\""},
        {"\xC2\x85|\xC2\x9F|\xC2\xA0", "\"\\u0085|\\u009F|\xC2\xA0\""},  // C1 controls; U+00A0 is not one
        {"", "\"\""},
    };
    for (const Row& r : rows) EXPECT_EQ(QuoteText(r.in), r.out);
}

}  // namespace
}  // namespace Quillby::Sketchory
