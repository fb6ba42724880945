// The gallery's names and addresses: the folder's file:// address cannot be changed in
// meaning by any character of the path, file names keep only plain characters of the
// character's name, and the paper follows the locale's country.
#include "game/export/Gallery.h"

#include <gtest/gtest.h>

using namespace Quillby::Sketchory;

// The tests pass fixed input to the gallery's free functions and compare exact results, so no
// engine or real folder is needed. In the addresses, letters, digits, slashes, dots, dashes and
// tildes stay, while the other bytes in these rows become a percent sign and two uppercase hex
// digits.
TEST(GalleryTest, FolderAddressEncodesEveryByteThatCouldChangeItsMeaning) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/.local/share/Sketchory/Gallery", "file:///home/ann/.local/share/Sketchory/Gallery"},
        {"/home/ann b/Gallery", "file:///home/ann%20b/Gallery"},
        {"/tmp/a#b?c=d&e%f", "file:///tmp/a%23b%3Fc%3Dd%26e%25f"},
        {"/tmp/x;$(rm -rf ~)`'\"", "file:///tmp/x%3B%24%28rm%20-rf%20~%29%60%27%22"},
        {"/home/\xc3\xa9l\xc3\xa8ve", "file:///home/%C3%A9l%C3%A8ve"},
        {"relative/Gallery", ""},
    };
    for (const auto& [path, url] : cases) EXPECT_EQ(FileUrl(path), url) << path;
    EXPECT_EQ(GalleryFolder("/data"), std::filesystem::path("/data/Gallery"));
    // No data folder means no gallery folder; a plain join would give the relative path Gallery
    // instead.
    EXPECT_TRUE(GalleryFolder("").empty());
}

TEST(GalleryTest, FileNamesKeepOnlyPlainCharactersOfTheName) {
    EXPECT_EQ(KeepsakeBaseName("Ladybug", "20261224-101500"), "Ladybug-20261224-101500");
    EXPECT_EQ(KeepsakeBaseName("../Sea_Animals/Fish 2", "s"), "Sea_AnimalsFish2-s");
    // A name with nothing left after filtering gets a fixed word, so the result does not start
    // with a bare dash.
    EXPECT_EQ(KeepsakeBaseName("", "s"), "Keepsake-s");
    EXPECT_EQ(KeepsakeBaseName("/..", "s"), "Keepsake-s");
    EXPECT_EQ(LocalTimeStamp().size(), 15u);
}

TEST(GalleryTest, PaperFollowsTheFirstLocaleThatNamesACountry) {
    using engine::PaperSize;
    // The order of the list decides: en names no country and is passed over for en-us, but en-GB
    // ahead of en-US gives A4.
    const std::pair<std::vector<std::string>, PaperSize> cases[] = {
        {{"en-US"}, PaperSize::Letter},          {{"fr_CA"}, PaperSize::Letter},
        {{"es-MX", "en-GB"}, PaperSize::Letter}, {{"en-GB", "en-US"}, PaperSize::A4},
        {{"de-DE"}, PaperSize::A4},              {{"en", "en-us"}, PaperSize::Letter},
        {{"ja"}, PaperSize::A4},                 {{}, PaperSize::A4},
    };
    for (const auto& [locales, paper] : cases)
        EXPECT_EQ(PaperForLocales(locales), paper) << (locales.empty() ? "none" : locales[0]);
}
