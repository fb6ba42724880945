// The run's clip cache: one decode per file whoever asks first (a scene, or the background
// thread the splash starts), the same samples as a direct load, missing and broken files
// kept as null, and every file still right after the background thread is stopped early.
// Clips asked for undecoded: heard in full when played before the background thread got
// to them, silent (never dropped from a scene, never a crash) when the file is broken.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/WavFixtures.h"
#include "app/scenes/ClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;

struct ClipCacheTest : ::testing::Test {
    void SetUp() override { app::ClearClipCache(); }
    void TearDown() override { app::ClearClipCache(); }

    // Tones of different lengths, so a clip handed back for the wrong file shows.
    std::vector<fs::path> Tones(int count) {
        std::vector<fs::path> files;
        for (int i = 0; i < count; ++i)
            files.push_back(wavfix::WriteFile(dir / ("tone" + std::to_string(i) + ".wav"),
                                              wavfix::MakeWav({22050, 1, 16, 2000 + 37 * i})));
        return files;
    }
    static void ExpectSameAsLoad(const std::shared_ptr<engine::AudioClip>& clip, const fs::path& file) {
        ASSERT_NE(clip, nullptr) << file;
        auto direct = engine::AudioClip::Load(file).clip;
        ASSERT_NE(direct, nullptr);
        EXPECT_EQ(clip->Name(), direct->Name());
        EXPECT_EQ(clip->SampleFrames(), direct->SampleFrames()) << file;
        EXPECT_TRUE(std::ranges::equal(clip->Samples(), direct->Samples())) << file;
    }

    fs::path dir = wavfix::Folder();
};

TEST_F(ClipCacheTest, EachFileIsDecodedOnceAndSharedWithEveryoneWhoAsks) {
    const auto files = Tones(2);
    auto first = app::CachedClip(files[0]);
    ExpectSameAsLoad(first, files[0]);
    fs::remove(files[0]);  // decoded already: the file is not read again
    EXPECT_EQ(app::CachedClip(files[0]), first);
    EXPECT_EQ(app::CachedClip(dir / "." / "tone0.wav"), first) << "the same file by another spelling";
    auto second = app::CachedClip(files[1]);
    EXPECT_NE(second, first);
    ExpectSameAsLoad(second, files[1]);
}

TEST_F(ClipCacheTest, MissingAndBrokenFilesAreNullAndReportedOnce) {
    engine::LogCapture log;
    const fs::path broken = wavfix::WriteFile(dir / "broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_EQ(app::CachedClip(dir / "missing.ogg"), nullptr);
    EXPECT_EQ(log.Count("missing.ogg"), 0u) << "a missing file is no error: Sound() tries .ogg, then .wav";
    EXPECT_EQ(app::CachedClip(broken), nullptr);
    EXPECT_EQ(app::CachedClip(broken), nullptr);
    EXPECT_EQ(log.Count("broken"), 1u) << "the broken file is decoded and reported once";
}

TEST_F(ClipCacheTest, PrefetchedClipsMatchADirectLoadWhoeverDecodedThem) {
    // Asked for at once, in the opposite order: some are decoded by the background thread,
    // some by the asking thread (still queued), some waited for (being decoded).
    const auto files = Tones(24);
    std::vector<fs::path> queued = files;
    queued.push_back(dir / "missing.wav");
    app::PrefetchClips(queued);
    for (auto it = files.rbegin(); it != files.rend(); ++it) ExpectSameAsLoad(app::CachedClip(*it), *it);
    EXPECT_EQ(app::CachedClip(dir / "missing.wav"), nullptr);
    const auto again = app::CachedClip(files[3]);
    app::PrefetchClips(files);  // nothing new to do
    EXPECT_EQ(app::CachedClip(files[3]), again);
}

TEST_F(ClipCacheTest, StoppedEarlyTheRestIsDecodedWhereAskedFor) {
    const auto files = Tones(40);
    app::PrefetchClips(files);
    app::StopClipPrefetch();  // most of the queue is still waiting: dropped
    for (const fs::path& f : files) ExpectSameAsLoad(app::CachedClip(f), f);
    const auto more = Tones(42);
    app::PrefetchClips({more[40], more[41]});  // a stopped cache prefetches again
    ExpectSameAsLoad(app::CachedClip(more[41]), more[41]);
}

TEST_F(ClipCacheTest, AClipPlayedBeforeTheBackgroundThreadDecodedItIsHeardInFull) {
    engine::Engine engine;
    engine::AudioSystem audio(engine, std::make_unique<engine::HeadlessAudioDevice>());
    auto& device = static_cast<engine::HeadlessAudioDevice&>(audio.Device());
    auto* source = engine.CreateObject("voice")->AddComponent<engine::AudioSource>();
    const auto files = Tones(40);  // 22050 Hz, 0.09 to 0.16 s
    auto last = app::AskClip(files.back());
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->IsResolved());
    EXPECT_EQ(last->Name(), "tone39") << "named before it is decoded";
    app::PrefetchClips(std::vector<fs::path>(files.begin(), files.end() - 1));  // busy with the others
    EXPECT_EQ(app::AskClip(files.back()), last);
    const double step = 1.0 / 60.0;
    engine.Tick(step);
    source->SetClip(last);
    source->Play();
    int frames = 0;
    while (source->IsPlaying() && frames < 100) {
        engine.Tick(step);
        ++frames;
    }
    EXPECT_EQ(device.StartedClips(), (std::vector<std::string>{"tone39"}));
    EXPECT_EQ(device.Ended(), 1) << "played to its end, not cut off";
    EXPECT_EQ(frames, int(std::ceil((2000 + 37 * 39) / 22050.0 / step)));
    ExpectSameAsLoad(last, files.back());
    app::PrefetchClips(files);
    EXPECT_EQ(app::CachedClip(files.back()), last) << "decoded once, kept";
}

TEST_F(ClipCacheTest, AskedForUndecodedMissingIsNullAndBrokenIsSilent) {
    engine::LogCapture log;
    const fs::path broken = wavfix::WriteFile(dir / "broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_EQ(app::AskClip(dir / "missing.ogg"), nullptr);
    auto silent = app::AskClip(broken);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(log.Count("broken"), 0u) << "not decoded yet";
    EXPECT_EQ(silent->Length(), 0.0);
    EXPECT_EQ(app::CachedClip(broken), nullptr) << "known broken, whoever asks";
    EXPECT_EQ(log.Count("broken"), 1u);
}

}  // namespace
