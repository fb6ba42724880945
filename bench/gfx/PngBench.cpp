// PNG encode and decode of the corpus in bench/corpus (saved drawings and screenshots of
// the game): our codec, and libpng at its defaults as the yardstick when libpng was found.
// The argument picks the file (label: its name). Counters: the encoded size in bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/gfx/Png.h"
#if SKETCHORY_BENCH_LIBPNG
#include "bench/gfx/LibpngYardstick.h"
#endif

namespace {

// The position in this list is the benchmark argument, so 3 picks stickers.png. The count below
// follows the list, and the registrations follow the count.
constexpr const char* kCorpus[] = {"stroke-only.png",  "bucket-gradient.png",   "pattern-roller.png",
                                   "stickers.png",     "mixed-page.png",        "screenshot-bucket.png",
                                   "screenshot-mixed.png"};
constexpr int kCorpusFiles = int(std::size(kCorpus));

struct CorpusImage {
    std::string name;
    engine::PngImage top;  // rows top-down, as libpng takes them
};

// Decodes the whole corpus on the first call and keeps it, so no benchmark times the file reads
// and repeated runs share the same pixels.
const CorpusImage& Image(int index) {
    static const std::vector<CorpusImage> images = [] {
        std::vector<CorpusImage> all;
        for (const char* name : kCorpus) {
            const auto bytes = engine::Files::ReadAll(std::filesystem::path(SKETCHORY_BENCH_CORPUS_DIR) / name);
            // An unreadable file still takes a slot, which keeps the indexes in step with kCorpus.
            // The benchmarks test `ok` before using an image.
            all.push_back({name, bytes ? engine::DecodePng(*bytes, engine::RowOrder::TopDown) : engine::PngImage{}});
        }
        return all;
    }();
    return images[size_t(index)];
}

// Throughput counts raw pixel bytes, not file bytes, so encoders and decoders compare on one
// scale: a 100 x 100 RGBA image counts 40,000 bytes per iteration however small its file is.
void Finish(benchmark::State& state, const CorpusImage& image, size_t encodedBytes) {
    state.SetBytesProcessed(state.iterations() * int64_t(image.top.pixels.size()));
    state.counters["bytes"] = double(encodedBytes);
    state.SetLabel(image.name);
}

// The timed loop includes allocating and freeing the output vector. The size reported is that of
// the last iteration.
void BM_PngEncode_Ours(benchmark::State& state) {
    const CorpusImage& image = Image(int(state.range(0)));
    if (!image.top.ok) return state.SkipWithError("corpus file missing");
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file =
            engine::EncodePng(image.top.pixels.data(), image.top.width, image.top.height, 4, engine::RowOrder::TopDown);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    Finish(state, image, size);
}
// DenseRange includes both ends, hence the - 1.
BENCHMARK(BM_PngEncode_Ours)->DenseRange(0, kCorpusFiles - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every decode is checked against the corpus pixels once, after timing: a fast wrong decoder
// must not produce a number.
void BM_PngDecode_Ours(benchmark::State& state) {
    const CorpusImage& image = Image(int(state.range(0)));
    if (!image.top.ok) return state.SkipWithError("corpus file missing");
    // The input is our own encoder's output, made before timing, not the corpus file itself. The
    // \"bytes\" counter is therefore our encoded size.
    const std::vector<uint8_t> file =
        engine::EncodePng(image.top.pixels.data(), image.top.width, image.top.height, 4, engine::RowOrder::TopDown);
    engine::PngImage decoded;
    for (auto _ : state) {
        if (!engine::DecodePngInto(file, engine::RowOrder::TopDown, decoded)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded.pixels.data());
    }
    // Compares the last decode. As the input came from our encoder, this also catches an encoder
    // that changes pixels.
    if (decoded.pixels != image.top.pixels) state.SkipWithError("decoded pixels differ");
    Finish(state, image, file.size());
}
BENCHMARK(BM_PngDecode_Ours)->DenseRange(0, kCorpusFiles - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

#if SKETCHORY_BENCH_LIBPNG
// The counterpart of BM_PngEncode_Ours: same images, same row order, and a new output vector on
// each iteration.
void BM_Yardstick_PngEncodeLibpng(benchmark::State& state) {
    const CorpusImage& image = Image(int(state.range(0)));
    if (!image.top.ok) return state.SkipWithError("corpus file missing");
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = bench::LibpngEncode(image.top.pixels.data(), image.top.width, image.top.height);
        size = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    Finish(state, image, size);
}
BENCHMARK(BM_Yardstick_PngEncodeLibpng)->DenseRange(0, kCorpusFiles - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Yardstick_PngDecodeLibpng(benchmark::State& state) {
    const CorpusImage& image = Image(int(state.range(0)));
    if (!image.top.ok) return state.SkipWithError("corpus file missing");
    // libpng decodes libpng's own file here, so the two decode benchmarks read different files
    // that hold the same pixels.
    const std::vector<uint8_t> file = bench::LibpngEncode(image.top.pixels.data(), image.top.width, image.top.height);
    // Both buffers outlive the loop, so once the first decode has sized them, later ones allocate
    // no pixel or row storage here.
    std::vector<uint8_t> rgba;
    std::vector<uint8_t*> rows;
    for (auto _ : state) {
        if (!bench::LibpngDecode(file, rgba, rows)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(rgba.data());
    }
    if (rgba != image.top.pixels) state.SkipWithError("decoded pixels differ");
    Finish(state, image, file.size());
}
BENCHMARK(BM_Yardstick_PngDecodeLibpng)->DenseRange(0, kCorpusFiles - 1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
