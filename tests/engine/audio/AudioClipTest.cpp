// Clips from WAV files written here: rate, channels, frames, length and the samples
// themselves through the built-in reader; bad and missing files give a reason and one
// log line. Deferred clips: made once, on first need, whichever threads ask at the same time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"
#include "engine/audio/WavFixtures.h"

using namespace engine;
using wavfix::WavSpec;

namespace {

// One readable file and its expected length. The label also becomes the test's name, so it must be
// unique and consist of letters, digits or underscores.
struct ClipRow {
    const char* label;
    WavSpec spec;
    double length;  // seconds
};

class WavClipTest : public ::testing::TestWithParam<ClipRow> {};

// Writes the row's WAV to disk, loads it and compares every property and sample with the spec that
// produced it.
TEST_P(WavClipTest, LoadsRateChannelsLengthAndSamples) {
    const ClipRow& row = GetParam();
    // With a decoder installed, the rows might no longer be exercising the built-in reader.
    ASSERT_EQ(AudioClip::Decoder(), nullptr);
    auto file = wavfix::WriteFile(wavfix::Folder() / "tone.wav", wavfix::MakeWav(row.spec));

    // The capture has to exist before the load, so that anything logged by it is seen. A
    // successful load must log nothing.
    LogCapture log;
    AudioClipLoad r = AudioClip::Load(file);
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(r.error, AudioLoadError::None);
    EXPECT_TRUE(log.Lines().empty());
    const AudioClip& c = *r.clip;
    EXPECT_EQ(c.Name(), "tone");
    EXPECT_EQ(c.Frequency(), row.spec.frequency);
    EXPECT_EQ(c.Channels(), row.spec.channels);
    EXPECT_EQ(c.SampleFrames(), row.spec.frames);
    // The tolerance covers lengths that binary fractions cannot hold, such as 16000 / 48000.
    EXPECT_NEAR(c.Length(), row.length, 1e-12);
    // Samples are counted across channels, so the surround row has 3 x 6 = 18. The size must be
    // right before the loop below means anything.
    ASSERT_EQ(c.Samples().size(), size_t(row.spec.frames * row.spec.channels));
    for (size_t i = 0; i < c.Samples().size(); ++i)
        ASSERT_EQ(c.Samples()[i], wavfix::Expected(row.spec.bits, i)) << "sample " << i;
}

// Length is frames divided by rate, whatever the channel count: 11025 stereo frames at 44100 last
// 0.25 s. The last row shows that a file with zero frames is a valid clip and not an error.
INSTANTIATE_TEST_SUITE_P(
    Rows, WavClipTest,
    ::testing::Values(
        // label, {rate, channels, bits, frames, extensible, odd chunk first}, seconds
        ClipRow{"voice8k", {8000, 1, 8, 4000}, 0.5},
        ClipRow{"mono22k", {22050, 1, 16, 22050}, 1.0},
        ClipRow{"stereo44k", {44100, 2, 16, 11025}, 0.25},
        ClipRow{"stereo48k8bit", {48000, 2, 8, 16000}, 1.0 / 3.0},
        ClipRow{"surround", {11025, 6, 16, 3}, 3.0 / 11025},
        ClipRow{"extensible", {32000, 2, 16, 8000, true}, 0.25},
        ClipRow{"paddedListChunk", {16000, 1, 16, 1601, false, true}, 1601.0 / 16000},
        ClipRow{"empty", {16000, 1, 16, 0}, 0.0}),
    [](const auto& info) { return std::string(info.param.label); });

// One unreadable file with the error and the piece of message it must produce. Only a part is
// compared, so the rest of the wording may change.
struct BadRow {
    const char* label;
    std::vector<uint8_t> bytes;
    AudioLoadError error;
    const char* says;  // part of the message
};

// Keeps the first bytes of a file. The vector is taken by value, so the intact original can be cut
// again for the next row. A keep beyond its size would append zeros.
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t keep) {
    b.resize(keep);
    return b;
}

std::vector<BadRow> BadRows() {
    using wavfix::FmtChunk;
    using wavfix::Riff;
    // 100 frames x 2 channels x 2 bytes make the 400 data bytes.
    auto good = wavfix::MakeWav({22050, 2, 16, 100});  // 44 header bytes + 400 data bytes
    // The cuts follow the header layout: 12 bytes of RIFF/WAVE, 24 of fmt chunk, 8 of data header.
    // Keeping 40 thus stops halfway through the data header, and keeping 12 leaves no chunk at
    // all. In partialFrame a frame takes 4 bytes, so 6 bytes are one and a half frames.
    return {
        {"dataCutShort", Cut(good, 44 + 123), AudioLoadError::Corrupt,
         "truncated: data chunk declares 400 bytes, 123 present"},
        {"cutInChunkHeader", Cut(good, 40), AudioLoadError::Corrupt, "inside a chunk header"},
        {"headerOnly", Cut(good, 12), AudioLoadError::Corrupt, "no fmt chunk"},
        {"noData", Riff({{"fmt ", FmtChunk(1, 1, 8000, 16, false)}}), AudioLoadError::Corrupt, "no data chunk"},
        {"partialFrame", Riff({{"fmt ", FmtChunk(1, 2, 8000, 16, false)}, {"data", {1, 2, 3, 4, 5, 6}}}),
         AudioLoadError::Corrupt, "inside a sample frame"},
        {"noChannels", Riff({{"fmt ", FmtChunk(1, 0, 8000, 16, false)}, {"data", {}}}), AudioLoadError::Corrupt,
         "channel count 0"},
        {"float", Riff({{"fmt ", FmtChunk(3, 1, 8000, 32, false)}, {"data", {0, 0, 0, 0}}}),
         AudioLoadError::Unsupported, "0x0003 (IEEE float)"},
        {"24bit", Riff({{"fmt ", FmtChunk(1, 1, 8000, 24, false)}, {"data", {0, 0, 0}}}), AudioLoadError::Unsupported,
         "24-bit PCM"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, AudioLoadError::NotAudio,
         "not a RIFF/WAVE file"},
        {"emptyFile", {}, AudioLoadError::NotAudio, "not a RIFF/WAVE file"},
        {"oggCutShort", {'O', 'g', 'g', 'S', 0, 2, 0, 0}, AudioLoadError::Corrupt, "OGG: not a decodable Vorbis stream"},
    };
}

TEST(AudioClipTest, RejectsBadFilesWithAReasonAndOneLogLine) {
    auto dir = wavfix::Folder();
    for (const BadRow& row : BadRows()) {
        SCOPED_TRACE(row.label);
        // Every row is saved as .wav, including the text and the OGG bytes, so the reported error
        // has to come from the content and not from the extension.
        auto file = wavfix::WriteFile(dir / (std::string(row.label) + ".wav"), row.bytes);
        // A fresh capture for each row makes the count of one line apply to that file alone.
        LogCapture log;
        AudioClipLoad r = AudioClip::Load(file);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.clip, nullptr);
        EXPECT_EQ(r.error, row.error) << r.message;
        EXPECT_NE(r.message.find(row.says), std::string::npos) << r.message;
        // An ASSERT, because the next line reads the first entry.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(file.string()), std::string::npos) << log.Lines()[0];
    }
}

// A path that does not exist and a folder that cannot be read as a file are told apart by their
// error codes.
TEST(AudioClipTest, MissingFileAndFolderAreNamed) {
    auto dir = wavfix::Folder();
    LogCapture log;
    AudioClipLoad missing = AudioClip::Load(dir / "nothing-here.wav");
    EXPECT_EQ(missing.error, AudioLoadError::Missing);
    EXPECT_NE(missing.message.find("nothing-here.wav"), std::string::npos);
    EXPECT_NE(missing.message.find("missing"), std::string::npos);
    AudioClipLoad folder = AudioClip::Load(dir);
    EXPECT_EQ(folder.error, AudioLoadError::Unreadable);
    // One capture spans both loads, so two lines mean one for each failure.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(AudioClipTest, FromMemoryNamesTheClipAndFromSamplesChecksItsShape) {
    auto bytes = wavfix::MakeWav({8000, 1, 16, 800});
    AudioClipLoad r = AudioClip::FromMemory(bytes, "UI/click");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.clip->Name(), "UI/click");
    EXPECT_DOUBLE_EQ(r.clip->Length(), 0.1);

    auto tone = AudioClip::FromSamples("tone", 100, 2, std::vector<int16_t>(50 * 2, 7));
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->SampleFrames(), 50);
    EXPECT_DOUBLE_EQ(tone->Length(), 0.5);
    // Three samples cannot be divided into two-channel frames. The next two cases pass no samples
    // at all, so what gets refused is the zero rate or the zero channel count itself.
    EXPECT_EQ(AudioClip::FromSamples("odd", 100, 2, std::vector<int16_t>(3)), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("norate", 0, 1, {}), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("nochannels", 100, 0, {}), nullptr);
}

// Four threads race to a clip whose maker is slow. All must see the finished sound, and the maker
// must have run once.
TEST(AudioClipTest, ADeferredClipIsMadeOnceWhenFirstNeededWhoeverAsksAtTheSameTime) {
    // Atomic because the maker may run on any of the asking threads.
    std::atomic<int> made{0};
    auto clip = AudioClip::Deferred("later", [&made] {
        ++made;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // long enough for the others to arrive
        return AudioClip::FromSamples("other name", 100, 2, std::vector<int16_t>(30 * 2, 5));
    });
    // Asking for the name must not trigger the maker, which the two checks below confirm.
    EXPECT_EQ(clip->Name(), "later");
    EXPECT_FALSE(clip->IsResolved());
    EXPECT_EQ(made, 0) << "nothing made before it is needed";
    // Each thread asks for something else first: every accessor resolves.
    std::vector<std::thread> askers;
    // Sized up front so that each thread writes its own element, with no reallocation and no lock.
    std::vector<double> seen(4);
    askers.emplace_back([&] { seen[0] = clip->Length(); });
    // Each answer is scaled to the same 0.3 s: 30 frames / 100, 60 samples / 200, and a plain 0.3
    // for a successful Resolve. A thread that saw an unfinished clip would stand out.
    askers.emplace_back([&] { seen[1] = double(clip->SampleFrames()) / 100.0; });
    askers.emplace_back([&] { seen[2] = double(clip->Samples().size()) / 200.0; });
    askers.emplace_back([&] { seen[3] = clip->Resolve() ? 0.3 : -1.0; });
    for (auto& t : askers) t.join();
    EXPECT_EQ(made, 1);
    for (double s : seen) EXPECT_DOUBLE_EQ(s, 0.3);
    EXPECT_TRUE(clip->IsResolved());
    EXPECT_EQ(clip->Frequency(), 100);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Samples()[59], 5);
    // The name given to Deferred stays, even though the clip made by the function was called
    // something else.
    EXPECT_EQ(clip->Name(), "later");
}

TEST(AudioClipTest, ADeferredClipWithoutSoundIsSilentAndAShareOfAnotherIsCopied) {
    int made = 0;
    auto silent = AudioClip::Deferred("broken", [&made] {
        ++made;
        return std::shared_ptr<AudioClip>();
    });
    EXPECT_FALSE(silent->Resolve());
    // A failed attempt is remembered: the second call fails as well without running the maker
    // again, so made stays at 1.
    EXPECT_FALSE(silent->Resolve());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(silent->SampleFrames(), 0);
    EXPECT_EQ(silent->Length(), 0.0);
    EXPECT_TRUE(silent->Samples().empty());

    auto kept = AudioClip::FromSamples("kept", 100, 1, std::vector<int16_t>(40, 9));
    // The lambda returns a clip that the test still holds. Moving the samples out of it would
    // leave kept empty, hence the checks on kept after share has been resolved.
    auto share = AudioClip::Deferred("share", [kept] { return kept; });
    EXPECT_EQ(share->SampleFrames(), 40);
    EXPECT_EQ(kept->SampleFrames(), 40) << "a clip held elsewhere keeps its samples";
    EXPECT_EQ(kept->Samples()[39], 9);
}

}  // namespace
