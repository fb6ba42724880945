// Whole-texture upload on the CPU side (LoadRawTextureData + Apply) against a memcpy of
// the same 4 MiB: the upload path must cost no more than the copy it is.
#include <benchmark/benchmark.h>

#include <cstring>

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

void BM_TextureUpload_Memcpy(benchmark::State& state) {
    const std::vector<uint8_t> pixels = bench::MakeSnapshot(kSide);
    std::vector<uint8_t> target(pixels.size(), 1);
    for (auto _ : state) {
        std::memcpy(target.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(BM_TextureUpload_Memcpy)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
