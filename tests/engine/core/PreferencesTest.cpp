// The preference store: defaults, values across a restart, damaged and unwritable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PreferencesWriter.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Runs the preference store through real Engine instances and reads the result back through a
// second Engine or a bare Preferences. Values set are readable in memory at once, are handed over
// at the end of a Tick and are saved again on shutdown, which is why some tests close the engine
// in an inner scope before they look at the file or the log. This helper removes whatever an
// earlier run left but doesn't create the folder, so a test that needs it, or its parent, must
// make it first.
fs::path FreshFolder(const std::string& name) {
    fs::path p = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / name;
    fs::remove_all(p);
    return p;
}
}  // namespace

TEST(PreferencesTest, ValuesSurviveARestart) {
    fs::path dir = FreshFolder("prefs-restart");
    {
        Engine e({.dataFolder = dir});
        EXPECT_EQ(e.Prefs().GetInt("MusicState", 0), 0);
        EXPECT_EQ(e.Prefs().GetString("INSTALL_DAY", "00000"), "00000");
        e.Prefs().SetInt("MusicState", 1);
        e.Prefs().SetString("CurrentLanguage", "Русский 日本語");
        e.Prefs().SetInt("TotalCompleted", -7);
        e.Tick(0.016);  // saved at the end of the frame
        EXPECT_FALSE(e.Prefs().Dirty());
        e.Prefs().SetInt("FinishedCharacter_3", 1);  // saved on shutdown
    }
    Engine again({.dataFolder = dir});
    EXPECT_EQ(again.Prefs().GetInt("MusicState", 0), 1);
    EXPECT_EQ(again.Prefs().GetString("CurrentLanguage"), "Русский 日本語");
    EXPECT_EQ(again.Prefs().GetInt("TotalCompleted"), -7);
    EXPECT_EQ(again.Prefs().GetInt("FinishedCharacter_3"), 1);
    // The default 5 can't come from the stored text, so getting it back shows that the text wasn't
    // converted.
    EXPECT_EQ(again.Prefs().GetInt("CurrentLanguage", 5), 5) << "a text key read as an integer gives the default";
    EXPECT_FALSE(fs::exists(dir / "preferences.json.tmp")) << "no temporary file is left behind";
}

TEST(PreferencesTest, DamagedFileIsReportedKeptAsideAndReadAsEmpty) {
    // The out-of-range row holds 99999999999, far above 2147483647, the largest 32-bit int, so it
    // must be refused rather than cut down to some other number.
    const std::string damaged[] = {
        "{\"int\": {\"MusicState\": 1",          // torn in the middle of a write
        "",                                       // empty
        "\x89PNG\r\n\x1a\n",                      // not text at all
        "{\"int\": {\"MusicState\": \"one\"}}",   // wrong type
        "{\"int\": {\"MusicState\": 99999999999}}",  // out of range
        "[1, 2, 3]",
    };
    int i = 0;
    for (const std::string& content : damaged) {
        // Every row gets its own folder, prefs-damaged-0 to prefs-damaged-5, so a set-aside file
        // from one row can't satisfy the check of the next.
        fs::path dir = FreshFolder("prefs-damaged-" + std::to_string(i++));
        fs::create_directories(dir);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the Engine opens it. Binary mode keeps the line-ending bytes as written.
        std::ofstream(dir / "preferences.json", std::ios::binary) << content;
        // Capturing has to begin before the Engine is built, because the report is expected by the
        // time its constructor returns.
        LogCapture capture;
        Engine e({.dataFolder = dir});
        EXPECT_TRUE(capture.Contains((dir / "preferences.json").string())) << content;
        EXPECT_FALSE(e.Prefs().HasKey("MusicState")) << content;
        EXPECT_TRUE(fs::exists(dir / "preferences.json.damaged")) << content;
        // The value written equals the usual default, so the reread below asks HasKey; GetInt with
        // a default of 0 couldn't tell a saved 0 from a missing key.
        e.Prefs().SetInt("MusicState", 0);
        e.Tick(0.016);
        Engine reread({.dataFolder = dir});
        EXPECT_TRUE(reread.Prefs().HasKey("MusicState")) << content;
    }
}

TEST(PreferencesTest, UnwritableFolderIsReportedOnceAndTheGameGoesOn) {
    fs::path dir = FreshFolder("prefs-blocked");
    fs::create_directories(dir.parent_path());
    // A plain file takes the folder's own name, so no directory can be made there and no
    // preferences file can be created below it.
    std::ofstream(dir) << "a file where the folder should be";
    LogCapture capture;
    {
        Engine e({.dataFolder = dir});
        e.Prefs().SetInt("SoundState", 1);
        // Five frames and the shutdown all pass with the folder blocked, yet the count below
        // allows a single message.
        e.RunFrames(5, 0.016);
        EXPECT_EQ(e.Prefs().GetInt("SoundState"), 1) << "values stay usable in memory";
    }
    EXPECT_TRUE(capture.Contains("data folder unavailable"));
    EXPECT_EQ(capture.Count("preferences not saved"), 1u);
    fs::remove(dir);
}

TEST(PreferencesTest, FramesHandTheirChangesToTheBackgroundAndTheNewestValuesReachTheFile) {
    fs::path dir = FreshFolder("prefs-background");
    Engine e({.dataFolder = dir});
    for (int frame = 1; frame <= 40; ++frame) {
        e.Prefs().SetInt("RateUsCount", frame);
        e.Prefs().SetString("Language", "row " + std::to_string(frame));
        e.Tick(0.016);
        EXPECT_FALSE(e.Prefs().Dirty()) << "handed over at the end of frame " << frame;
    }
    // Another store of the same file, while the game still runs, reads what was handed over last.
    Preferences other;
    // The first engine is still alive here, so Open has to give the values of frame 40 even if the
    // background write had not finished when it was called.
    other.Open(dir / "preferences.json");
    EXPECT_EQ(other.GetInt("RateUsCount"), 40);
    EXPECT_EQ(other.GetString("Language"), "row 40");
    EXPECT_FALSE(fs::exists(dir / "preferences.json.tmp"));
}

TEST(PreferencesTest, AFailedBackgroundWriteIsTriedAgainOnClose) {
    fs::path dir = FreshFolder("prefs-retry");
    fs::create_directories(dir.parent_path());
    std::ofstream(dir) << "a file where the folder should be, for a while";
    LogCapture capture;
    {
        Engine e({.dataFolder = dir});
        e.Prefs().SetInt("HapticsState", 1);
        e.RunFrames(3, 0.016);
        // A second value after the first failure lets the final reread tell the newest value, 0,
        // from the one that failed first, 1.
        e.Prefs().SetInt("HapticsState", 0);
        e.RunFrames(3, 0.016);
        // Without this wait the write could still be pending when the folder returns and succeed
        // by itself, and the retry on close would go untested.
        PreferencesWriter::Instance().Settle(dir / "preferences.json");  // it has failed by now
        fs::remove(dir);
        fs::create_directories(dir);  // the folder is back before the game closes
    }
    EXPECT_EQ(capture.Count("preferences not saved"), 1u);
    Preferences reread;
    reread.Open(dir / "preferences.json");
    EXPECT_TRUE(reread.HasKey("HapticsState"));
    // The default of -1 differs from both values set, so a 0 here can only have come from the
    // file.
    EXPECT_EQ(reread.GetInt("HapticsState", -1), 0);
}
