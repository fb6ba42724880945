// `--list-characters` over the built asset tree, and over a broken one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/cli/ListCharacters.h"

namespace fs = std::filesystem;

namespace {
// Runs the listing into two temporary files and returns what went to the first; status and
// errorText are overwritten on each call, so text from an earlier call cannot leak into a later
// check.
std::string Capture(const fs::path& assets, int& status, std::string& errorText) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    status = app::ListCharacters(assets, out, err);
    // Rewinds first because writing left the position at the end, and closes the file, so each can
    // be read only once.
    auto read = [](FILE* f) {
        std::string s;
        std::rewind(f);
        // c is an int so that EOF stays distinct from a 0xFF byte.
        for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(char(c));
        std::fclose(f);
        return s;
    };
    errorText = read(err);
    return read(out);
}
}  // namespace

TEST(ListCharactersTest, EveryCharacterOfTheAssetTreeOnItsOwnLine) {
    fs::path assets = SKETCHORY_ASSET_DIR;
    if (!fs::exists(assets / "Characters" / "pages.json")) GTEST_SKIP() << "asset tree not built: " << assets;
    int status = -1;
    std::string errors;
    std::istringstream lines(Capture(assets, status, errors));
    EXPECT_EQ(status, 0) << errors;
    std::set<std::string> categories;
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        std::istringstream fields(line);
        std::string category, index, name, parts;
        // The last field has no tab delimiter and takes the rest of the line; a line with fewer
        // than four fields fails here, before stoi sees it.
        ASSERT_TRUE(std::getline(fields, category, '\t') && std::getline(fields, index, '\t') &&
                    std::getline(fields, name, '\t') && std::getline(fields, parts))
            << line;
        categories.insert(category);
        EXPECT_GE(std::stoi(parts), 3) << line;
        EXPECT_LE(std::stoi(parts), 7) << line;
    }
    EXPECT_GE(count, 24);
    EXPECT_EQ(categories.size(), 12u);
}

TEST(ListCharactersTest, MissingOrBrokenTreesAreReported) {
    fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "list-characters";
    // Removed but not created again yet, so the first call meets a missing folder.
    fs::remove_all(dir);
    int status = 0;
    std::string errors;
    EXPECT_EQ(Capture(dir, status, errors), "");
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("pages.json"), std::string::npos);

    fs::create_directories(dir / "Characters");
    // The unnamed stream closes at the end of this statement, so the JSON is on disk before the
    // next Capture reads it.
    std::ofstream(dir / "Characters" / "pages.json")
        << R"({"pages": [{"tiles": [{"SpineObjPath": "../../etc"}, {"SpineObjPath": "Characters/Nobody"}]}]})";
    EXPECT_EQ(Capture(dir, status, errors), "");
    EXPECT_EQ(status, 1);
    // Both bad tiles must be named by one call, so the listing has to carry on past the first.
    EXPECT_NE(errors.find("unsafe template path"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Nobody"), std::string::npos) << errors;
}
