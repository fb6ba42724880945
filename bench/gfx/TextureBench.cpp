// Whole-texture upload on the CPU side (LoadRawTextureData + Apply) of 4 MiB; its yardstick
// is the memcpy of Yardsticks.cpp. The upload to SDL is in bench/render.
#include <benchmark/benchmark.h>

#include "bench/gfx/Snapshot.h"
#include "engine/gfx/Texture.h"

namespace {

constexpr int kSide = 1024;

void BM_TextureUpload_LoadRawApply(benchmark::State& state) {
    const std::vector<uint8_t> pixels = bench::MakeSnapshot(kSide);
    engine::Texture texture(kSide, kSide);
    for (auto _ : state) {
        texture.LoadRawTextureData(pixels);
        texture.Apply();
        benchmark::DoNotOptimize(texture.GetRawTextureData().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(BM_TextureUpload_LoadRawApply)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
