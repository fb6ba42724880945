// The SDL2_mixer device and decoder on SDL's "dummy" audio driver (the test preset sets
// SDL_AUDIODRIVER=dummy; set here too when missing): channels follow play, volume, mute,
// pause and stop; a driver that cannot open leaves a silent device with the same timing
// and one log line; WAV decodes exactly as the built-in reader does; OGG made by sox, short
// ones (voices) kept at their own rate, long ones (music) at the mixer's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavReader.h"
#include "engine/backends/sdl2/SdlAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/audio/WavFixtures.h"

using namespace engine;

namespace {

// One tick's worth of engine time. Passing it by hand ties playback to the number of ticks rather
// than to the wall clock: 180 ticks make 3 s.
constexpr double kStep = 1.0 / 60.0;

class AudioSdlTest : public ::testing::Test {
protected:
    // The last argument, 0, leaves a driver already named in the environment alone. Runs once,
    // before the suite's first test opens a device.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    // The decoder is shared by every clip load in the process, so one installed by a test must not
    // stay for the next test.
    void TearDown() override { AudioClip::SetDecoder(nullptr); }

    // A 16-bit clip lasting frames / frequency seconds: 24000 frames at 48000 Hz last 0.5 s.
    static std::shared_ptr<AudioClip> Clip(int frequency, int channels, int64_t frames) {
        return AudioClip::FromMemory(wavfix::MakeWav({frequency, channels, 16, frames}), "clip").clip;
    }
    // New for each test, since gtest builds a fixture per test. It outlives the AudioSystem, a
    // local of the test body that is constructed with it.
    Engine engine;
};

TEST_F(AudioSdlTest, DeviceMirrorsPlayVolumeMutePauseAndStop) {
    auto opened = SdlAudioDevice::Open();
    // Taken before the device is moved into the AudioSystem, because `opened` is empty afterwards.
    // The pointer is good only while `audio` lives.
    SdlAudioDevice* device = opened.get();
    ASSERT_FALSE(device->IsSilent()) << device->OpenError();
    EXPECT_EQ(device->DriverName(), "dummy");
    AudioSystem audio(engine, std::move(opened));

    auto* source = engine.CreateObject("music")->AddComponent<AudioSource>();
    source->SetClip(Clip(22050, 1, 22050));
    // The clip lasts 1 s. Looping keeps its end out of the test, so that only the calls below
    // change what sounds.
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    // Calls on the source are checked on the device only after a tick, here and after each change
    // below.
    engine.Tick(kStep);
    ASSERT_EQ(audio.LastVoices().size(), 1u);
    // The id is kept to ask about this voice later, even once it has been replaced.
    uint64_t voice = audio.LastVoices()[0].id;
    EXPECT_EQ(device->SoundingChannels(), 1);
    // SDL_mixer volumes run from 0 to 128, so 0.5 becomes 64.
    EXPECT_EQ(device->ChannelVolume(voice), 64);

    source->SetMute(true);
    engine.Tick(kStep);
    EXPECT_EQ(device->ChannelVolume(voice), 0);
    EXPECT_EQ(device->SoundingChannels(), 1) << "muted voices keep their channel";
    // Unmuting and pausing fall in the same tick: the volume must be back at 64 although the
    // channel is paused, so a pause may not show up as a volume of 0.
    source->SetMute(false);
    source->Pause();
    engine.Tick(kStep);
    EXPECT_TRUE(device->ChannelPaused(voice));
    EXPECT_EQ(device->ChannelVolume(voice), 64);
    source->UnPause();
    engine.Tick(kStep);
    EXPECT_FALSE(device->ChannelPaused(voice));

    source->Play();  // a restart is a new voice on a fresh channel
    engine.Tick(kStep);
    // -1 is the answer for a voice that no longer has a channel, unlike 0 for a muted one. The one
    // channel still sounding belongs to the restarted voice.
    EXPECT_EQ(device->ChannelVolume(voice), -1);
    EXPECT_EQ(device->SoundingChannels(), 1);
    source->Stop();
    engine.Tick(kStep);
    EXPECT_EQ(device->SoundingChannels(), 0);
}

TEST_F(AudioSdlTest, ChannelsGrowWithTheNumberOfVoices) {
    auto opened = SdlAudioDevice::Open();
    SdlAudioDevice* device = opened.get();
    ASSERT_FALSE(device->IsSilent()) << device->OpenError();
    AudioSystem audio(engine, std::move(opened));
    auto* source = engine.CreateObject("effects")->AddComponent<AudioSource>();
    auto effect = Clip(48000, 2, 48000 * 5);  // long enough to outlast the test
    // SDL_mixer starts with 8 mixing channels, so 40 voices at once sound only if more are
    // allocated.
    for (int i = 0; i < 40; ++i) source->PlayOneShot(effect);
    engine.Tick(kStep);
    EXPECT_EQ(device->SoundingChannels(), 40);
    // The source is never stopped: destroying its object must end all its one-shots by itself. Two
    // ticks pass before the channels are counted.
    engine.Destroy(&source->GetObject());
    engine.Tick(kStep);
    engine.Tick(kStep);
    EXPECT_EQ(device->SoundingChannels(), 0);
}

TEST_F(AudioSdlTest, AVoiceThatRanOutKeepsItsTailAndItsChannel) {
    auto opened = SdlAudioDevice::Open();
    SdlAudioDevice* device = opened.get();
    ASSERT_FALSE(device->IsSilent()) << device->OpenError();
    AudioSystem audio(engine, std::move(opened));
    auto* source = engine.CreateObject("voice")->AddComponent<AudioSource>();
    source->SetClip(Clip(8000, 1, 8000 * 3));  // 3 s; the fixed steps below take far less wall time
    source->Play();
    // 180 steps of 1/60 s cover the 3 s clip. The bound turns a voice that never ends into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < 180 && source->IsPlaying(); ++i) engine.Tick(kStep);
    ASSERT_FALSE(source->IsPlaying());
    EXPECT_EQ(device->SoundingChannels(), 1) << "the mixer is still behind the engine: its tail plays on";
    // The same clip again, so two channels must play it independently: the old tail and the new
    // one-shot.
    source->PlayOneShot(source->Clip());
    engine.Tick(kStep);
    EXPECT_EQ(device->SoundingChannels(), 2) << "the tail's channel is not taken over";
}

TEST_F(AudioSdlTest, ClipsAreLetGoOnceTheyHaveStoppedAndNobodyElseHoldsThem) {
    auto opened = SdlAudioDevice::Open();
    ASSERT_FALSE(opened->IsSilent()) << opened->OpenError();
    AudioSystem audio(engine, std::move(opened));
    auto* source = engine.CreateObject("voices")->AddComponent<AudioSource>();
    // One in the mixer's own format (played from its own samples), one converted for it.
    auto own = Clip(SdlAudioDevice::kMixerFrequency, SdlAudioDevice::kMixerChannels, 48000 * 5);
    auto converted = Clip(22050, 1, 22050 * 5);
    // Weak pointers watch the clips without keeping them alive; they expire when the last shared
    // owner lets go.
    std::weak_ptr<AudioClip> ownSeen = own, convertedSeen = converted;
    source->PlayOneShot(own);
    source->PlayOneShot(converted);
    engine.Tick(kStep);
    // The test gives up its own references only after a tick has started both voices. From here on
    // only the playing side can keep the clips alive.
    own.reset();
    converted.reset();
    engine.Tick(kStep);
    EXPECT_FALSE(ownSeen.expired()) << "still playing";
    EXPECT_FALSE(convertedSeen.expired()) << "still playing";
    // Stop must end one-shots too, and one tick later neither the source nor the device may still
    // hold a clip.
    source->Stop();
    engine.Tick(kStep);
    EXPECT_TRUE(ownSeen.expired());
    EXPECT_TRUE(convertedSeen.expired());
}

TEST_F(AudioSdlTest, AMissingSoundCardIsReportedOnceAndKeepsTheTiming) {
    // Capturing starts before Open, so a line logged while opening is counted as well.
    LogCapture log;
    // A failed open still returns a device object, which can be asked for its error and handed to
    // the AudioSystem like a working one.
    auto opened = SdlAudioDevice::Open({"no-such-driver"});
    SdlAudioDevice* device = opened.get();
    EXPECT_TRUE(device->IsSilent());
    EXPECT_FALSE(device->OpenError().empty());
    EXPECT_EQ(device->DriverName(), "");
    AudioSystem audio(engine, std::move(opened));

    auto* source = engine.CreateObject("voice")->AddComponent<AudioSource>();
    source->SetClip(Clip(48000, 1, 24000));  // 0.5 s
    engine.Tick(kStep);
    source->Play();
    int frames = 0;
    while (source->IsPlaying() && frames < 100) {
        engine.Tick(kStep);
        ++frames;
    }
    // 24000 frames at 48000 Hz are 0.5 s, or 30 ticks of 1/60 s. The tick before Play is not
    // counted, and the limit of 100 only stops a voice that never ends.
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(device->SoundingChannels(), 0);
    EXPECT_EQ(log.Count("audio device unavailable"), 1u);
    // Counting all lines as well shows that playing on the silent device logs nothing further.
    EXPECT_EQ(log.Lines().size(), 1u) << log.Lines().back();
}

TEST_F(AudioSdlTest, WavDecodesExactlyAsTheBuiltInReader) {
    SdlAudioDecoder decoder;
    // The rows vary rate, channel count, sample width and length, with odd frame counts such as
    // 777 among them.
    const wavfix::WavSpec rows[] = {
        {8000, 1, 8, 4000},
        {22050, 1, 16, 22051},
        {44100, 2, 16, 11025},
        {48000, 2, 8, 777},
        {32000, 2, 16, 800, true},
        {16000, 1, 16, 1601, false, true},
    };
    for (const auto& spec : rows) {
        SCOPED_TRACE(std::to_string(spec.frequency) + " Hz, " + std::to_string(spec.channels) + " ch, " +
                     std::to_string(spec.bits) + " bit");
        auto bytes = wavfix::MakeWav(spec);
        DecodeFailure failure;
        auto ours = ReadWav(bytes, &failure);
        ASSERT_TRUE(ours) << failure.message;
        auto sdl = decoder.Decode(bytes, &failure);
        ASSERT_TRUE(sdl) << failure.message;
        // Equal rate and channel count mean the decoder keeps the file's own format. The samples
        // are compared without tolerance, so 8-bit input must be widened to the same 16-bit values
        // by both.
        EXPECT_EQ(sdl->frequency, ours->frequency);
        EXPECT_EQ(sdl->channels, ours->channels);
        EXPECT_EQ(sdl->frames, ours->frames);
        EXPECT_EQ(sdl->samples, ours->samples);
    }
}

TEST_F(AudioSdlTest, DecoderRejectsDamagedFilesWithOneLogLine) {
    AudioClip::SetDecoder(std::make_shared<SdlAudioDecoder>());
    auto dir = wavfix::Folder();
    auto good = wavfix::MakeWav({22050, 2, 16, 100});
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        AudioLoadError error;
    };
    // The cut file keeps its 44-byte header and 123 of the 400 data bytes (100 frames of 4 bytes),
    // so it ends inside a frame. The second has a genuine Ogg signature followed by junk, hence
    // Corrupt; the third has no audio signature at all, hence NotAudio.
    const Row rows[] = {
        {"cut.wav", std::vector<uint8_t>(good.begin(), good.begin() + 44 + 123), AudioLoadError::Corrupt},
        {"noise.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, AudioLoadError::Corrupt},
        {"words.wav", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', ' ', 'a', 't', ' ', 'a', 'l', 'l'},
         AudioLoadError::NotAudio},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new capture for each row, so the count of one line is that row's alone.
        LogCapture log;
        AudioClipLoad r = AudioClip::Load(wavfix::WriteFile(dir / row.name, row.bytes));
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, row.error) << r.message;
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(r.message.find(row.name), std::string::npos) << r.message;
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(dir / "absent.ogg").error, AudioLoadError::Missing);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AudioSdlTest, OggMadeBySoxDecodesToItsLengthAndPlays) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    auto file = wavfix::Folder() / "tone.ogg";
    std::string command = "sox -n -r 22050 -c 1 '" + file.string() + "' synth 0.25 sine 440 2>&1";
    // A sox built without OGG support can be installed too, so both its exit status and the file
    // are checked before going on.
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(file))
        GTEST_SKIP() << "sox could not write OGG: " << command;

    AudioClip::SetDecoder(std::make_shared<SdlAudioDecoder>());
    AudioClipLoad headless = AudioClip::Load(file);  // the decoder opens its own dummy mixer
    ASSERT_TRUE(headless) << headless.message;
    const AudioClip& c = *headless.clip;
    EXPECT_EQ(c.Name(), "tone");
    // A voice's length keeps the file's own format, a quarter of the mixer's in size.
    EXPECT_EQ(c.Frequency(), 22050);
    EXPECT_EQ(c.Channels(), 1);
    // 0.25 s at 22050 Hz is 5512.5 frames, so the length cannot be exact; 0.002 s allows about 44
    // frames either way.
    EXPECT_NEAR(c.Length(), 0.25, 0.002);
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (int16_t s : c.Samples()) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000) << "a sine at sox's default level, not silence";

    // With a device holding the mixer the same file decodes to the same length.
    auto opened = SdlAudioDevice::Open();
    SdlAudioDevice* device = opened.get();
    ASSERT_FALSE(device->IsSilent()) << device->OpenError();
    AudioClipLoad windowed = AudioClip::Load(file);
    ASSERT_TRUE(windowed) << windowed.message;
    EXPECT_EQ(windowed.clip->SampleFrames(), c.SampleFrames());

    AudioSystem audio(engine, std::move(opened));
    auto* source = engine.CreateObject("tone")->AddComponent<AudioSource>();
    source->SetClip(windowed.clip);
    source->Play();
    engine.Tick(kStep);
    EXPECT_EQ(device->SoundingChannels(), 1);
    source->Stop();
    engine.Tick(kStep);
    EXPECT_EQ(device->SoundingChannels(), 0);

    // Music's length is converted to the mixer's format once, when decoded.
    auto music = wavfix::Folder() / "music.ogg";
    command = "sox -n -r 22050 -c 1 '" + music.string() + "' synth 9 sine 330 2>&1";
    // A failure here is an error, not a skip: sox has already written one OGG file above.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    AudioClipLoad longClip = AudioClip::Load(music);
    ASSERT_TRUE(longClip) << longClip.message;
    EXPECT_EQ(longClip.clip->Frequency(), SdlAudioDevice::kMixerFrequency);
    EXPECT_EQ(longClip.clip->Channels(), SdlAudioDevice::kMixerChannels);
    EXPECT_NEAR(longClip.clip->Length(), 9.0, 0.001);  // whole: the resampler's last milliseconds too
    // The stopped source is reused with the converted clip, which must play like the one kept in
    // its own format.
    source->SetClip(longClip.clip);
    source->Play();
    engine.Tick(kStep);
    EXPECT_EQ(device->SoundingChannels(), 1);
}

}  // namespace
