// Opening a drawing folder after interrupted saves: a picture left behind its record is
// rewritten from the record, a picture with no record is not taken for a drawing, and the
// temporary files of interrupted writes go (in the data folder too), nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "game/painting/DrawingSaver.h"
#include "game/painting/NrbfSaveData.h"
#include "game/painting/PathUtil.h"

using namespace Quillby::Sketchory;
namespace fs = std::filesystem;

namespace {
fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("sketchory-folder-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<uint8_t> ReadBytes(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& f, const std::string& text) { std::ofstream(f, std::ios::binary) << text; }

// A 2 x 2 save of `part` in `folder` whose paint layer is all `shade`.
DrawingSave SmallSave(const fs::path& folder, const std::string& part, uint8_t shade) {
    DrawingSave s;
    s.recordFile = folder / (part + ".dat");
    s.width = s.height = 2;
    s.data.path = (folder / (part + ".png")).string();
    s.data.savedPixels = std::vector<uint8_t>(16, 255);
    s.data.savedPixelsOnlyDrawn = std::vector<uint8_t>(16, shade);
    s.initialLayer = std::make_shared<const std::vector<uint8_t>>(16, 255);
    return s;
}
}  // namespace

TEST(DrawingFolderTest, APairCutShortIsPutRightFromTheRecord) {
    const fs::path folder = FreshFolder("pair");
    const fs::path elsewhere = FreshFolder("pair-elsewhere");
    DrawingSave first = SmallSave(folder, "head", 10);
    ASSERT_TRUE(WriteDrawing(first));
    // The next save of "head" was cut off after its record: the new record, the old picture.
    DrawingSave second = SmallSave(elsewhere, "head", 200);
    ASSERT_TRUE(WriteDrawing(second));
    fs::copy_file(elsewhere / "head.dat", folder / "head.dat", fs::copy_options::overwrite_existing);
    fs::last_write_time(folder / "head.png", fs::last_write_time(folder / "head.dat") - std::chrono::seconds(5));
    // A first save cut off after its record: no picture yet.
    DrawingSave lone = SmallSave(elsewhere, "tail", 90);
    ASSERT_TRUE(WriteDrawing(lone));
    fs::copy_file(elsewhere / "tail.dat", folder / "tail.dat");
    // A picture with no record (the record never written).
    fs::copy_file(elsewhere / "head.png", folder / "wing.png");

    auto head = PathUtil::ReadAllByt((folder / "head.png").string());
    ASSERT_TRUE(head);
    EXPECT_EQ(ReadBytes(folder / "head.png"), *second.data.mtexture) << "the picture follows its record";
    EXPECT_EQ(ReadBytes(folder / "tail.png"), *lone.data.mtexture) << "a missing picture is made from its record";
    EXPECT_EQ(PathUtil::ReadAllByt((folder / "wing.png").string()), nullptr) << "a picture with no record is no drawing";
    auto record = ReadSaveDataFile(folder / "head.dat");
    ASSERT_TRUE(record);
    EXPECT_EQ(*record->data.savedPixelsOnlyDrawn, std::vector<uint8_t>(16, 200));
    fs::remove_all(folder);
    fs::remove_all(elsewhere);
}

TEST(DrawingFolderTest, StaleTemporaryFilesGoWhenAFolderIsOpened) {
    struct Row {
        const char* what;
        std::function<void(const fs::path&)> open;
    };
    const Row rows[] = {
        {"data folder", [](const fs::path& dir) {
             engine::EngineConfig config;
             config.dataFolder = dir;
             engine::Engine e(config);
         }},
        {"drawing folder", [](const fs::path& dir) { PathUtil::ReadAllByt((dir / "head.png").string()); }},
    };
    for (const Row& row : rows) {
        const fs::path dir = FreshFolder(std::string("stale-") + (&row == rows ? "data" : "drawing"));
        // Left by interrupted writes: a process that is gone, and an earlier process that had
        // this process's id.
        const std::vector<std::string> stale = {"head.dat.tmp-4999999-3", "preferences.json.tmp-" + std::to_string(::getpid()) + "-999999"};
        // Not of the writer's naming, or not files: never touched.
        const std::vector<std::string> kept = {"head.dat", "notes.tmp-1-x", "backup.tmp", "head.tmp-12"};
        for (const auto& n : stale) WriteText(dir / n, "half");
        for (const auto& n : kept) WriteText(dir / n, "mine");
        fs::create_directory(dir / "box.tmp-4999999-1");
        row.open(dir);
        for (const auto& n : stale) EXPECT_FALSE(fs::exists(dir / n)) << row.what << ": " << n;
        for (const auto& n : kept) EXPECT_TRUE(fs::exists(dir / n)) << row.what << ": " << n;
        EXPECT_TRUE(fs::is_directory(dir / "box.tmp-4999999-1")) << row.what;
        fs::remove_all(dir);
    }
}
