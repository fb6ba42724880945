// Bilinear scaled copy 256 x 256 -> 2048 x 2048 RGBA: ours (SSE2 and plain kernels) against
// OpenCV's cv::resize INTER_LINEAR on one thread, when OpenCV was found. The OpenCV row also
// reports the largest per-channel difference between the two results.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "bench/gfx/Snapshot.h"
#include "engine/gfx/ScaledCopy.h"
#include "engine/gfx/detail/ScaleKernels.h"
#if SKETCHORY_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kFrom = 256, kTo = 2048;

const std::vector<uint8_t>& Source() {
    static const std::vector<uint8_t> pixels = bench::MakeSnapshot(kFrom);
    return pixels;
}

void RunOurs(benchmark::State& state, bool simd) {
    std::vector<uint8_t> out(size_t(kTo) * kTo * 4);
    for (auto _ : state) {
        engine::detail::ScaleRgbaWith(simd, Source().data(), kFrom, kFrom, out.data(), kTo, kTo,
                                      engine::FilterMode::Bilinear, engine::TextureWrapMode::Clamp);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(out.size()));
}

void BM_ScaledCopy_Ours(benchmark::State& state) { RunOurs(state, true); }
BENCHMARK(BM_ScaledCopy_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ScaledCopy_OursPlain(benchmark::State& state) { RunOurs(state, false); }
BENCHMARK(BM_ScaledCopy_OursPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

#if SKETCHORY_BENCH_OPENCV
void BM_Yardstick_CvResize1Thread(benchmark::State& state) {
    cv::setNumThreads(1);
    const cv::Mat src(kFrom, kFrom, CV_8UC4, const_cast<uint8_t*>(Source().data()));
    cv::Mat dst(kTo, kTo, CV_8UC4);
    for (auto _ : state) {
        cv::resize(src, dst, cv::Size(kTo, kTo), 0, 0, cv::INTER_LINEAR);
        benchmark::DoNotOptimize(dst.data);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(dst.total() * 4));

    // Both use texel centres and replicate the edge, so they must agree within rounding.
    std::vector<uint8_t> ours(size_t(kTo) * kTo * 4);
    engine::ScaleRgba(Source().data(), kFrom, kFrom, ours.data(), kTo, kTo, engine::FilterMode::Bilinear,
                      engine::TextureWrapMode::Clamp);
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(int(ours[i]) - int(dst.data[i])));
    state.counters["maxDiff"] = worst;
}
BENCHMARK(BM_Yardstick_CvResize1Thread)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
