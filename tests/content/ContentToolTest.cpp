// The content tool on sources it must refuse: each broken character description fails
// the build with exit code 1 and exactly one line naming the description and the
// problem; a good one builds a template the runtime loads, and building it twice gives
// the same bytes; the same for voice tables and their spoken clips. Runs the real tool of
// this build on small sources written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>

#include "engine/core/Files.h"
#include "skeleton/CharacterLoader.h"
#include "tests/content/AssetTree.h"

using namespace assettree;

namespace {

const fs::path kTool = fs::path(SKETCHORY_BINARY_DIR) / "content" / "sketchory-content";

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun RunTool(const std::string& arguments) {
    ToolRun run;
    const std::string command = "'" + kTool.string() + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), int(buffer.size()), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A small valid character: a round body, a head and a tail, all in the allowed colours.
std::string Parts(const std::string& bodySvg, const std::string& paint = R"(["body", "head", "tail"])",
                  const std::string& extra = "") {
    return R"({"name": "Probe", "id": 900, "category": "Pets", "order": 1, )" + extra + R"("parts": [
      {"name": "tail", "parent": "body", "joint": [300, 700], "role": "tail", "voice": "tail",
       "svg": "<tube d='M300 700 Q240 680 230 600' w='40' t='8'/>"},
      {"name": "body", "joint": [450, 700], "role": "body", "voice": "body", "anim": "jump", "svg": ")" + bodySvg + R"("},
      {"name": "head", "parent": "body", "joint": [600, 600], "role": "head", "voice": "head",
       "svg": "<circle class='o' cx='640' cy='520' r='100'/><face x='640' y='510' s='60'/>"}],
     "paint": )" + paint + "}";
}
const std::string kGoodBody = "<ellipse class='o' cx='450' cy='700' rx='170' ry='110'/>";

fs::path WriteDescription(const std::string& test, const std::string& text) {
    const fs::path file = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "content-tool" / test / "characters" / "Pets" / "Probe" / "character.json";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
}

struct Broken {
    const char* name;
    std::string description;
    const char* problem;  // a phrase the one line must contain
};

void PrintTo(const Broken& row, std::ostream* os) { *os << row.name; }

class BrokenDescription : public testing::TestWithParam<Broken> {};

TEST_P(BrokenDescription, FailsWithOneLineNamingFileAndProblem) {
    const fs::path file = WriteDescription(GetParam().name, GetParam().description);
    const fs::path out = file.parent_path().parent_path().parent_path().parent_path() / "out" / "Probe";
    ToolRun run = RunTool("character '" + file.string() + "' '" + out.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(run.output.rfind(file.string(), 0), 0u) << "the line starts with the description: " << run.output;
    EXPECT_NE(run.output.find(GetParam().problem), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(out / "rig.json")) << "nothing is left behind for the next build to trust";
}

INSTANTIATE_TEST_SUITE_P(
    ContentTool, BrokenDescription,
    testing::Values(
        // A colour outside the three the canvas knows.
        Broken{"RedFill", Parts("<ellipse cx='450' cy='700' rx='170' ry='110' fill='#ff0000'/>"), "uses colour #ff0000"},
        // Translucent white is not white to the progress test.
        Broken{"Translucent", Parts("<ellipse class='o' style='fill-opacity:0.5' cx='450' cy='700' rx='170' ry='110'/>"), "fully opaque"},
        // Outline only: nothing left for the child to paint.
        Broken{"NoInterior", Parts("<ellipse class='d' cx='450' cy='700' rx='170' ry='110'/>"), "white interior"},
        // A part bigger than a canvas may be.
        Broken{"TooBig", Parts("<rect class='o' x='10' y='10' width='1200' height='300'/>"), "at most 1024"},
        // The painting order names a part the skeleton does not have.
        Broken{"UnknownSlot", Parts(kGoodBody, R"(["body", "head", "tial"])"), "\"tial\", which is no part"},
        Broken{"TooFewParts", Parts(kGoodBody, R"(["body", "head"])"), "3 to 7 body parts"},
        Broken{"UnknownCategory", Parts(kGoodBody, R"(["body", "head", "tail"])", R"("background": "ffffff", "category": "Dinosaurs", )"),
               "is not one of the twelve categories"},
        Broken{"BadSvg", Parts("<ellipse class='o' cx='450' cy='700' rx='170' ry='110'"), "is not a drawable SVG"},
        Broken{"NotJson", "{\"name\": ", "is not valid JSON"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

TEST(ContentTool, GoodDescriptionBuildsTheSameLoadableTemplateTwice) {
    const fs::path file = WriteDescription("Good", Parts(kGoodBody));
    const fs::path base = file.parent_path().parent_path().parent_path().parent_path();
    for (const char* run : {"first", "second"}) {
        ToolRun r = RunTool("character '" + file.string() + "' '" + (base / run / "Probe").string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, "");
    }
    auto loaded = skeleton::LoadCharacter(base / "first" / "Probe");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.value.rig.slotBodyParts.size(), 3u);
    for (const char* f : {"atlas.json", "skeleton.json", "rig.json", "Probe.png", "thumbnail.png"})
        EXPECT_EQ(engine::Files::ReadAll(base / "first" / "Probe" / f), engine::Files::ReadAll(base / "second" / "Probe" / f)) << f;
}

// The voices command on voice tables: each broken one fails with one line naming the
// table; a good one speaks every clip, playable, and the same bytes on a second run.
struct BrokenTable {
    const char* name;
    const char* text;
    const char* problem;
};
void PrintTo(const BrokenTable& row, std::ostream* os) { *os << row.name; }

fs::path WriteTable(const std::string& test, const std::string& text) {
    const fs::path file = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "content-tool" / test / "voices" / "English.tsv";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
}

class BrokenVoiceTable : public testing::TestWithParam<BrokenTable> {};

TEST_P(BrokenVoiceTable, FailsWithOneLineNamingTheTable) {
    const fs::path file = WriteTable(GetParam().name, GetParam().text);
    ToolRun run = RunTool("voices '" + file.string() + "' '" + (file.parent_path() / "out").string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(run.output.rfind(file.string(), 0), 0u) << run.output;
    EXPECT_NE(run.output.find(GetParam().problem), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(ContentTool, BrokenVoiceTable,
                         testing::Values(BrokenTable{"NoVoice", "Parts/tail\tThe tail\n", "names no espeak-ng voice"},
                                         BrokenTable{"UnknownVoice", "#voice qq-zz\nParts/tail\tThe tail\n", "has no voice \"qq-zz\""},
                                         BrokenTable{"NoText", "#voice en-us\nParts/tail\t\n", "clip \"Parts/tail\" has no text"},
                                         BrokenTable{"UnknownOption", "#voice en-us\n#options -x 3\nParts/tail\tThe tail\n", "unknown option \"-x\""},
                                         BrokenTable{"OutsideFolder", "#voice en-us\n../tail\tThe tail\n", "inside the voice folder"}),
                         [](const testing::TestParamInfo<BrokenTable>& info) { return std::string(info.param.name); });

TEST(ContentTool, VoiceTableSpeaksPlayableClipsTheSameTwice) {
    const fs::path file = WriteTable("GoodVoices", "#voice en-us+f3\n#options -s 140 -p 62\nParts/tail\tNow paint the tail!\nCharacters/Probe\tProbe\n");
    for (const char* run : {"first", "second"}) {
        ToolRun r = RunTool("voices '" + file.string() + "' '" + (file.parent_path() / run).string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, "");
    }
    for (const char* clip : {"Parts/tail.ogg", "Characters/Probe.ogg"}) {
        EXPECT_TRUE(IsPlayableClip(file.parent_path() / "first" / clip, 0.3)) << clip;
        EXPECT_EQ(engine::Files::ReadAll(file.parent_path() / "first" / clip), engine::Files::ReadAll(file.parent_path() / "second" / clip)) << clip;
    }
}

}  // namespace
