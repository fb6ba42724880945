// Pictures decoded ahead: whoever decodes a file (a background thread, the asking thread
// while it is still queued, or a background thread the asker waits for), the taker gets
// the same pixels as a direct decode, in a texture of its own; nothing stays held once
// taken; missing and broken files give a clear answer and no crash.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "app/scenes/PictureCache.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Png.h"

namespace {
namespace fs = std::filesystem;

struct PictureCacheTest : ::testing::Test {
    void SetUp() override {
        app::ClearPictureCache();
        dir = fs::temp_directory_path() / ("picture-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        app::ClearPictureCache();
        fs::remove_all(dir);
    }

    // Pictures of different sizes and colours, so one handed back for the wrong file shows.
    std::vector<fs::path> Pictures(int count) {
        std::vector<fs::path> files;
        for (int i = 0; i < count; ++i) {
            const int w = 40 + 7 * i, h = 30 + 3 * i;
            std::vector<uint8_t> rgba(size_t(w) * h * 4);
            for (size_t p = 0; p < rgba.size(); ++p) rgba[p] = uint8_t(p * (i + 3) + i);
            files.push_back(Write("picture" + std::to_string(i) + ".png",
                                  engine::EncodePng(rgba.data(), w, h, 4, engine::RowOrder::BottomUp)));
        }
        return files;
    }
    fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }
    static void ExpectSameAsDecode(const app::TakenPicture& taken, const fs::path& file) {
        ASSERT_NE(taken.texture, nullptr) << file << ": " << taken.error;
        EXPECT_FALSE(taken.missing);
        EXPECT_TRUE(taken.error.empty()) << taken.error;
        const auto direct = engine::DecodePng(*engine::Files::ReadAll(file), engine::RowOrder::BottomUp);
        ASSERT_TRUE(direct.ok);
        EXPECT_EQ(taken.texture->Width(), direct.width) << file;
        EXPECT_EQ(taken.texture->Height(), direct.height) << file;
        EXPECT_EQ(taken.texture->Format(), engine::TextureFormat::RGBA32);
        EXPECT_EQ(taken.texture->name, file.stem().string());
        EXPECT_GT(taken.texture->UpdateCount(), 0u) << "marked for upload";
        const auto pixels = taken.texture->GetRawTextureData();
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), direct.pixels.begin(), direct.pixels.end())) << file;
    }
    static bool WaitUntilHeld(size_t count) {
        for (int i = 0; i < 500 && app::PicturesHeld().count != count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return app::PicturesHeld().count == count;
    }

    fs::path dir;
};

TEST_F(PictureCacheTest, EveryTakerGetsTheDecodedPixelsInATextureOfItsOwnWhoeverDecodedThem) {
    // Taken at once in the opposite order: some are ready, some still queued (decoded by
    // the taker), some being decoded (waited for, the taker decoding queued ones
    // meanwhile). Each file is asked for twice.
    const auto files = Pictures(24);
    std::vector<fs::path> twice;
    for (const fs::path& f : files) twice.insert(twice.end(), {f, f});
    app::PrefetchPictures(twice);
    std::set<const engine::Texture*> seen;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const auto first = app::TakePicture(*it), second = app::TakePicture(*it);
        ExpectSameAsDecode(first, *it);
        ExpectSameAsDecode(second, *it);
        ASSERT_TRUE(first.texture && second.texture);
        EXPECT_TRUE(seen.insert(first.texture.get()).second && seen.insert(second.texture.get()).second);
        // One taker's edit is not another's.
        const engine::Color32 before = second.texture->GetPixel32(1, 1);
        first.texture->SetPixel32(1, 1, {uint8_t(before.r ^ 0xff), 1, 2, 3});
        EXPECT_EQ(second.texture->GetPixel32(1, 1), before);
    }
    EXPECT_EQ(app::PicturesHeld().count, 0u) << "taken as often as asked for: nothing is kept";
    EXPECT_EQ(app::PicturesHeld().bytes, 0u);
    ExpectSameAsDecode(app::TakePicture(files[5]), files[5]);  // asked for once more than fetched: decoded here
}

TEST_F(PictureCacheTest, ANewListLetsGoOfWhatTheOldOneFetchedForAnotherScene) {
    const auto files = Pictures(3);
    app::PrefetchPictures({files[0], files[1]});
    ASSERT_TRUE(WaitUntilHeld(2));
    EXPECT_GE(app::PicturesHeld().bytes, size_t(40 * 30 * 4 + 47 * 33 * 4));
    app::PrefetchPictures({files[1], files[2]});  // the scene of files[0] did not come
    ExpectSameAsDecode(app::TakePicture(files[2]), files[2]);
    EXPECT_EQ(app::PicturesHeld().count, 1u) << "files[1] stays for the next scene";
    ExpectSameAsDecode(app::TakePicture(files[1]), files[1]);
    EXPECT_EQ(app::PicturesHeld().count, 0u);
    ExpectSameAsDecode(app::TakePicture(files[0]), files[0]);  // still there for a taker that comes anyway
}

TEST_F(PictureCacheTest, MissingAndBrokenFilesGiveAClearAnswerFetchedAheadOrNot) {
    const auto good = Pictures(1);
    std::vector<uint8_t> png = *engine::Files::ReadAll(good[0]);
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
    const fs::path notPng = Write("text.png", {'h', 'e', 'l', 'l', 'o'}), cut = Write("cut.png", truncated);
    fs::create_directories(dir / "folder.png");
    struct Case {
        fs::path file;
        bool missing;
    };
    const Case cases[] = {{dir / "absent.png", true}, {dir / "folder.png", true}, {notPng, false}, {cut, false}};
    for (bool ahead : {false, true}) {
        engine::LogCapture log;
        if (ahead) app::PrefetchPictures({cases[0].file, cases[1].file, cases[2].file, cases[3].file, good[0]});
        for (const Case& c : cases) {
            const auto taken = app::TakePicture(c.file);
            EXPECT_EQ(taken.texture, nullptr) << c.file;
            EXPECT_EQ(taken.missing, c.missing) << c.file;
            if (c.missing) {
                EXPECT_TRUE(taken.error.empty()) << "a missing picture is no error: callers probe for optional ones";
            } else {
                EXPECT_NE(taken.error.find(c.file.string()), std::string::npos) << "names the file: " << taken.error;
                EXPECT_NE(taken.error.find("not a picture"), std::string::npos) << taken.error;
            }
        }
        EXPECT_EQ(log.Count("absent"), 0u);
        ExpectSameAsDecode(app::TakePicture(good[0]), good[0]);  // a broken neighbour spoils nothing
        EXPECT_EQ(app::PicturesHeld().count, 0u);
    }
}

TEST_F(PictureCacheTest, StoppedEarlyTheRestIsDecodedWhereTaken) {
    const auto files = Pictures(40);
    app::PrefetchPictures(files);
    app::StopPicturePrefetch();  // most of the queue is still waiting: dropped
    for (const fs::path& f : files) ExpectSameAsDecode(app::TakePicture(f), f);
    EXPECT_EQ(app::PicturesHeld().count, 0u);
    app::PrefetchPictures({files[7]});  // a stopped cache fetches again
    ASSERT_TRUE(WaitUntilHeld(1));
    ExpectSameAsDecode(app::TakePicture(files[7]), files[7]);
}

}  // namespace
