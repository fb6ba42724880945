// The sketchory-dat program itself, run as a child process on the fixtures and on damaged
// copies: output, exit status and the extracted snapshot. Skipped when the program has
// not been built in this build folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "game/painting/NrbfSaveData.h"
#include "tests/game/painting/SaveDataFixtures.h"

namespace Quillby::Sketchory {
namespace {
namespace fs = std::filesystem;

// Runs the built program through the shell and judges it by what a caller sees: exit status,
// standard output, standard error and the files it writes. The fixture class empties a folder
// named after the running test, RunTool redirects both streams into that folder and reads them
// back, and the tests compare the result with the fixture listings or with the record read
// directly by the library. Status 0 means success, 1 a file that could not be handled and 2 a
// wrong command line.
fs::path Tool() { return fs::path(SKETCHORY_BINARY_DIR) / "app" / "sketchory-dat"; }
// One folder per test: CTest runs the tests of this file side by side.
fs::path OutDir() {
    // GoogleTest has a current test only while one is running, so this must not be called from
    // static initialisers or other code outside a test.
    return fs::path(SKETCHORY_BINARY_DIR) / "test-output" / "sketchory-dat" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// The status is the exit code, or -1 when the shell did not exit normally.
struct ToolResult {
    int status;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The prefix is placed directly before the program's path, so it must end with a space, as
// "timeout 20 " does. The output folder must exist already, or the shell cannot open the
// redirections. Each run overwrites both text files, which is why their contents are returned as
// copies.
ToolResult RunTool(const std::string& arguments, const std::string& prefix = "") {
    fs::path out = OutDir() / "stdout.txt", err = OutDir() / "stderr.txt";
    std::string command = prefix + Tool().string() + " " + arguments + " >" + out.string() + " 2>" + err.string();
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

// Single quotes keep the shell from splitting a path at spaces; the path must not contain a single
// quote itself.
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class SaveDataTool : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running. The folder is rebuilt each time because
    // leftovers would mislead: an old PNG would look like fresh output, and mkfifo fails on a name
    // that exists.
    void SetUp() override {
        SKIP_WITHOUT_SAVEDATA_FIXTURES();
        if (!fs::exists(Tool())) GTEST_SKIP() << "build the sketchory-dat target first: " << Tool();
        fs::remove_all(OutDir());
        fs::create_directories(OutDir());
    }
};

TEST_F(SaveDataTool, InfoPrintsTheExpectedListingForEveryFixture) {
    for (const SaveDataTest::Fixture& f : SaveDataTest::LoadFixtures()) {
        SCOPED_TRACE(f.name);
        ToolResult r = RunTool("info " + Quoted(SaveDataTest::FixtureDir() / (f.name + ".dat")));
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            // The number passed to substr is the length of the prefix: 10 for "# library=" and 13
            // for "# file_bytes=". A fixture without a library note makes at() throw, which fails
            // the test.
            if (line.rfind("# library=", 0) == 0) {
                EXPECT_EQ(line.substr(10), f.notes.at("library"));
            }
            if (line.rfind("# file_bytes=", 0) == 0) {
                EXPECT_EQ(line.substr(13), std::to_string(f.bytes.size()));
            }
            // Empty and '#' lines are dropped just as LoadFixtures drops them, so both lists hold
            // fields only.
            if (!line.empty() && line[0] != '#') lines.push_back(line);
        }
        EXPECT_EQ(lines, f.lines);
    }
}

TEST_F(SaveDataTool, PngWritesTheSnapshotBytes) {
    fs::path png = OutDir() / "snap.png";
    ToolResult r = RunTool("png " + Quoted(SaveDataTest::FixtureDir() / "medium-16x16.dat") + " " + Quoted(png));
    ASSERT_EQ(r.status, 0) << r.err;
    std::optional<SaveDataFile> file = ReadSaveDataFile(SaveDataTest::FixtureDir() / "medium-16x16.dat");
    ASSERT_TRUE(file && file->data.mtexture);
    EXPECT_EQ(SaveDataTest::ReadBytes(png), *file->data.mtexture);

    // For these records the program must fail with a message and must not leave an output file
    // behind.
    for (const char* name : {"null-texture", "empty-arrays"}) {
        SCOPED_TRACE(name);
        fs::path none = OutDir() / (std::string(name) + ".png");
        r = RunTool("png " + Quoted(SaveDataTest::FixtureDir() / (std::string(name) + ".dat")) + " " + Quoted(none));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("snapshot (mtexture) is"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(none));
    }
}

TEST_F(SaveDataTool, CheckTellsSoundFromDamaged) {
    ToolResult ok = RunTool("check " + Quoted(SaveDataTest::FixtureDir() / "tiny-2x2.dat"));
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "ok\n");

    std::vector<uint8_t> bytes = SaveDataTest::ReadBytes(SaveDataTest::FixtureDir() / "tiny-2x2.dat");
    // Erasing three bytes from a shorter vector would be undefined, so the size is asserted first.
    ASSERT_GT(bytes.size(), 3u);
    bytes.erase(bytes.end() - 3, bytes.end());
    fs::path torn = OutDir() / "torn.dat";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program opens it.
    std::ofstream(torn, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ToolResult bad = RunTool("check " + Quoted(torn));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("torn.dat: truncated"), std::string::npos) << bad.err;

    ToolResult missing = RunTool("check " + Quoted(OutDir() / "missing.dat"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("missing.dat"), std::string::npos) << missing.err;
}

TEST_F(SaveDataTool, BadArgumentsShowUsage) {
    for (const char* arguments : {"", "frobnicate x", "info", "info a b", "png only-one", "check"}) {
        SCOPED_TRACE(arguments);
        ToolResult r = RunTool(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: sketchory-dat"), std::string::npos) << r.err;
    }
    ToolResult help = RunTool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: sketchory-dat"), std::string::npos);
}

TEST_F(SaveDataTool, RefusesAFifoAndWritesOnlyIntoAFolderThatExists) {
    const fs::path fifo = OutDir() / "drawing.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Any readable fixture will do; it has to be a good one so that the missing folder is the only
    // reason to fail.
    const fs::path fixture = SaveDataTest::FixtureDir() / (SaveDataTest::LoadFixtures().front().name + ".dat");
    const fs::path missingFolder = OutDir() / "no" / "such";
    struct Row {
        std::string arguments;
        std::string error;
    };
    const Row rows[] = {
        {"check " + Quoted(fifo), "not a regular file"},
        {"info " + Quoted(fifo), "not a regular file"},
        {"png " + Quoted(fixture) + " " + Quoted(missingFolder / "out.png"), "does not exist"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        // A reader that blocks on the FIFO is stopped by the time limit and fails the row.
        ToolResult r = RunTool(row.arguments, "timeout 20 ");
        // When the time limit strikes, timeout exits with 124, so a hang cannot pass for the
        // expected status 1.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(row.error), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(OutDir() / "no")) << "no folder is made for OUT";
}

}  // namespace
}  // namespace Quillby::Sketchory
