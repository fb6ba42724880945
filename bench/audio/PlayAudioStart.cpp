// What a tap costs the main thread in sound: starting a decoded voice through PlayAudio
// (a colour name cutting off the previous one, and a tool sound on its own source),
// beside decoding the same one-second voice from WAV bytes, which is what starting a clip
// would cost if it were decoded on the frame it is needed. Not a test.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "game/ui/PlayAudio.h"

namespace {

using Quillby::Sketchory::PlayAudio;

// A one-second 22050 Hz mono 16-bit WAV file, as the voices are built.
std::vector<uint8_t> VoiceWav() {
    const int rate = 22050, frames = rate;
    std::vector<int16_t> pcm(frames);
    for (int i = 0; i < frames; ++i) pcm[size_t(i)] = int16_t((i * 37) % 20000 - 10000);
    const uint32_t data = uint32_t(frames * 2);
    std::vector<uint8_t> out(44 + data);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(out.data() + at, &v, 2); };
    std::memcpy(out.data(), "RIFF", 4);
    put32(4, 36 + data);
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(out.data() + 36, "data", 4);
    put32(40, data);
    std::memcpy(out.data() + 44, pcm.data(), data);
    return out;
}

struct Scene {
    engine::Engine e;
    PlayAudio* voice = nullptr;
    Scene() {
        const std::vector<uint8_t> wav = VoiceWav();
        engine::Object* cam = e.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<engine::AudioSource>();
        voice = cam->AddComponent<PlayAudio>();
        voice->red = engine::AudioClip::FromMemory(wav, "Red").clip;
        voice->blue = engine::AudioClip::FromMemory(wav, "Blue").clip;
        auto* pencil = e.CreateObject("pencil")->AddComponent<engine::AudioSource>();
        pencil->SetClip(engine::AudioClip::FromMemory(wav, "Pencil").clip);
        voice->pencil = pencil;
        e.Tick(1 / 60.0);
    }
};

void BM_StartColourVoice(benchmark::State& state) {
    Scene s;
    bool flip = false;
    for (auto _ : state) {
        s.voice->SelectColorSound((flip = !flip) ? "Red" : "Blue");  // a new clip each time
        benchmark::DoNotOptimize(s.voice->IsPlaying());
    }
}
BENCHMARK(BM_StartColourVoice);

void BM_StartToolSound(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.voice->SelectToolSound("Pencil");
}
BENCHMARK(BM_StartToolSound);

// Yardstick: decoding the same voice from its file's bytes.
void BM_DecodeVoiceWav(benchmark::State& state) {
    const std::vector<uint8_t> wav = VoiceWav();
    for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClip::FromMemory(wav, "Red").clip);
}
BENCHMARK(BM_DecodeVoiceWav);

}  // namespace
