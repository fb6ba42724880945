// What a character tile's tap loads, on the asset tree's Ladybug: the whole character
// folder (atlas page read, decoded and premultiplied, skeleton and rig read), and the
// premultiplication of its decoded page alone. The yardstick is the memcpy of Yardsticks.cpp.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchCharacters.h"
#include "engine/gfx/Texture.h"
#include "skeleton/Atlas.h"
#include "skeleton/CharacterLoader.h"
#include "skeleton/RegionTextures.h"

namespace {

void BM_CharacterLoad_Ladybug(benchmark::State& state) {
    const std::filesystem::path folder = BenchCharacterFolder("Ladybug");
    for (auto _ : state) {
        auto loaded = skeleton::LoadCharacter(folder);
        if (!loaded) return state.SkipWithError(loaded.error.c_str());
        benchmark::DoNotOptimize(loaded.value.skeletonData.get());
    }
}
BENCHMARK(BM_CharacterLoad_Ladybug)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Premultiply_LadybugPage(benchmark::State& state) {
    auto atlas = skeleton::LoadAtlas(BenchCharacterFolder("Ladybug"));
    if (!atlas || atlas.value->pages.empty()) return state.SkipWithError("no Ladybug atlas");
    engine::Texture& page = *atlas.value->pages.front()->texture;
    // In place each time: the work does not depend on the values, and alpha stays as it is.
    for (auto _ : state) {
        skeleton::PremultiplyPixels(page.GetRawTextureData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(page.GetRawTextureData().size()));
}
BENCHMARK(BM_Premultiply_LadybugPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
