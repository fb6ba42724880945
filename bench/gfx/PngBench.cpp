// PNG encode and decode of a 1024 x 1024 save snapshot: our codec against libpng at its
// defaults, when libpng was found. Counters: encoded size in KiB; bytes/s count raw RGBA.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/gfx/Snapshot.h"
#include "engine/gfx/Png.h"
#if SKETCHORY_BENCH_LIBPNG
#include "bench/gfx/LibpngYardstick.h"
#endif

namespace {

constexpr int kSide = 1024;
constexpr int64_t kRawBytes = int64_t(kSide) * kSide * 4;

const std::vector<uint8_t>& Snapshot() {
    static const std::vector<uint8_t> pixels = bench::MakeSnapshot(kSide);
    return pixels;
}

const std::vector<uint8_t>& OurFile() {
    static const std::vector<uint8_t> file =
        engine::EncodePng(Snapshot().data(), kSide, kSide, 4, engine::RowOrder::BottomUp);
    return file;
}

void Finish(benchmark::State& state, size_t encodedBytes) {
    state.SetBytesProcessed(state.iterations() * kRawBytes);
    state.counters["KiB"] = double(encodedBytes) / 1024.0;
}

void BM_PngEncode_Ours(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = engine::EncodePng(Snapshot().data(), kSide, kSide, 4, engine::RowOrder::BottomUp);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    Finish(state, size);
}
BENCHMARK(BM_PngEncode_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every decode is checked against the snapshot once, after timing: a fast wrong decoder
// must not produce a number.
void DecodeOurs(benchmark::State& state, const std::vector<uint8_t>& file, engine::RowOrder order) {
    engine::PngImage image;
    for (auto _ : state) {
        if (!engine::DecodePngInto(file, order, image)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.pixels.data());
    }
    if (image.pixels != Snapshot()) state.SkipWithError("decoded pixels differ from the snapshot");
    Finish(state, file.size());
}

void BM_PngDecode_Ours_OurFile(benchmark::State& state) { DecodeOurs(state, OurFile(), engine::RowOrder::BottomUp); }
BENCHMARK(BM_PngDecode_Ours_OurFile)->Unit(benchmark::kMillisecond)->UseRealTime();

#if SKETCHORY_BENCH_LIBPNG
const std::vector<uint8_t>& FlippedSnapshot() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> f(Snapshot().size());
        const size_t stride = size_t(kSide) * 4;
        for (int y = 0; y < kSide; ++y)
            std::copy_n(Snapshot().begin() + y * stride, stride, f.begin() + (kSide - 1 - y) * stride);
        return f;
    }();
    return pixels;
}

const std::vector<uint8_t>& LibpngFile() {
    static const std::vector<uint8_t> file = bench::LibpngEncode(Snapshot().data(), kSide, kSide);
    return file;
}

void BM_PngEncode_LibpngDefault(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = bench::LibpngEncode(Snapshot().data(), kSide, kSide);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    Finish(state, size);
}
BENCHMARK(BM_PngEncode_LibpngDefault)->Unit(benchmark::kMillisecond)->UseRealTime();

// libpng reads top row first; the snapshot's rows are bottom-up.
void DecodeLibpng(benchmark::State& state, const std::vector<uint8_t>& file, const std::vector<uint8_t>& want) {
    std::vector<uint8_t> rgba;
    std::vector<uint8_t*> rows;
    for (auto _ : state) {
        if (!bench::LibpngDecode(file, rgba, rows)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(rgba.data());
    }
    if (rgba != want) state.SkipWithError("decoded pixels differ from the snapshot");
    Finish(state, file.size());
}

// The libpng file was written with the snapshot's rows in memory order, so it reads back
// unflipped with TopDown.
void BM_PngDecode_Ours_LibpngFile(benchmark::State& state) { DecodeOurs(state, LibpngFile(), engine::RowOrder::TopDown); }
BENCHMARK(BM_PngDecode_Ours_LibpngFile)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PngDecode_Libpng_OurFile(benchmark::State& state) { DecodeLibpng(state, OurFile(), FlippedSnapshot()); }
BENCHMARK(BM_PngDecode_Libpng_OurFile)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PngDecode_Libpng_LibpngFile(benchmark::State& state) { DecodeLibpng(state, LibpngFile(), Snapshot()); }
BENCHMARK(BM_PngDecode_Libpng_LibpngFile)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
