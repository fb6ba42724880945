// Bucket-fill kernels on a 1024 x 1024 colouring page: the paint bucket (gradient sampled
// while filling, or resampled first), region fills of the big interior (span fill, the literal
// queue search, cv::floodFill on the CV_32SC1 view when OpenCV was found) and the flag zeroing.
// cv::floodFill on the CV_32SC1 view is a benchmark of its own, the memcpy yardstick is in
// Yardsticks.cpp; bench/summarize.py divides the medians. Not a test.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/gfx/Texture.h"
#include "game/painting/FillBfsReference.h"
#include "game/painting/FillBucket.h"
#include "game/painting/FloodFill.h"
#if SKETCHORY_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace Quillby::Sketchory;
using engine::Color32;

constexpr int kSide = 1024, kGradientSide = 256;
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

void Put(std::vector<uint8_t>& b, int w, int x, int y, Color32 c) {
    std::memcpy(b.data() + (size_t(y) * w + x) * 4, &c, 4);
}

// Transparent outside an ellipse with a 3 px (76, 76, 76) outline, white inside; two strokes
// attached to the outline, an open arc, a free diagonal and a closed ring.
std::vector<uint8_t> ColouringPage(int w, int h) {
    std::vector<uint8_t> page(size_t(w) * h * 4, 0);
    const float cx = w / 2.0f, cy = h / 2.0f, rx = 0.45f * w, ry = 0.4f * h;
    auto inEllipse = [&](float x, float y, float a, float b) {
        return ((x - cx) * (x - cx)) / (a * a) + ((y - cy) * (y - cy)) / (b * b) <= 1.0f;
    };
    auto ring = [](float d, float r) { return std::abs(d - r) < 1.5f; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            if (!inEllipse(px, py, rx, ry)) continue;
            bool line = !inEllipse(px, py, rx - 3, ry - 3);
            line |= std::abs(px - (cx - 0.2f * w)) < 1.5f && py > cy + 0.1f * h;
            line |= std::abs(py - (cy - 0.15f * h)) < 1.5f && px < cx - 0.1f * w;
            line |= ring(std::hypot(px - (cx + 0.15f * w), py - cy), 0.12f * w) && !(px > cx + 0.15f * w && py < cy);
            const float t = ((px - (cx - 0.1f * w)) + (py - (cy + 0.25f * h))) / 2;
            line |= std::abs((px - (cx - 0.1f * w)) - (py - (cy + 0.25f * h))) < 2.1f && t > 0 && t < 0.1f * w;
            line |= ring(std::hypot(px - (cx + 0.2f * w), py - (cy - 0.2f * h)), 0.07f * w);
            Put(page, w, x, y, line ? Color32{76, 76, 76, 255} : Color32{255, 255, 255, 255});
        }
    return page;
}

std::vector<uint8_t> RadialGradient(int side) {
    std::vector<uint8_t> g(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / (side / 2.0f);
            const float k = std::max(0.0f, 1.0f - d);
            Put(g, side, x, y, {255, uint8_t(200 + 55 * k), uint8_t(160 + 95 * k), uint8_t(220 * k * k)});
        }
    return g;
}

const std::vector<uint8_t>& Page() {
    static const std::vector<uint8_t> page = ColouringPage(kSide, kSide);
    return page;
}

// A seed in the big white interior.
constexpr int kSeedX = kSide / 5, kSeedY = kSide / 2;

using Clock = std::chrono::steady_clock;
template <class F>
double Seconds(F&& f) {
    const auto t0 = Clock::now();
    f();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

#if SKETCHORY_BENCH_OPENCV
// cv::floodFill on the RGBA buffer viewed as one 32-bit channel: exact match, 4-connected,
// white to red and back on alternate calls (same pixels each time, no copy).
struct CvFill {
    std::vector<uint8_t> pixels = Page();
    cv::Mat view{kSide, kSide, CV_32SC1, pixels.data()};
    int calls = 0;
    CvFill() { cv::setNumThreads(1); }
    double Time() {
        Color32 c = (calls++ % 2 == 0) ? Color32{255, 0, 0, 255} : Color32{255, 255, 255, 255};
        int32_t v;
        std::memcpy(&v, &c, 4);
        return Seconds([&] {
            cv::floodFill(view, cv::Point(kSeedX, kSeedY), cv::Scalar(v), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
        });
    }
};
#endif

void Report(benchmark::State& state) { state.SetBytesProcessed(state.iterations() * int64_t(kBytes)); }

// Paint bucket --------------------------------------------------------------------------------

struct Layers {
    std::vector<uint8_t> clear = Page(), pixels = Page(), toSave = Page();
    BucketLayers View() {
        return {PixelBuffer::Of(pixels, kSide, kSide), PixelBuffer::Of(toSave, kSide, kSide),
                ConstPixelBuffer::Of(clear, kSide, kSide)};
    }
};

void BM_PaintBucket_SampledGradient(benchmark::State& state) {
    Layers l;
    const std::vector<uint8_t> gradient = RadialGradient(kGradientSide);
    const ConstPixelBuffer source(gradient.data(), kGradientSide, kGradientSide);
    for (auto _ : state)
        state.SetIterationTime(
            Seconds([&] { PaintBucketPassSampled(l.View(), {30, 140, 250, 255}, source, kSide / 2, kSide / 2); }));
    Report(state);
}
BENCHMARK(BM_PaintBucket_SampledGradient)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PaintBucket_ResampleFirst(benchmark::State& state) {
    Layers l;
    engine::Texture source(kGradientSide, kGradientSide);
    source.LoadRawTextureData(RadialGradient(kGradientSide));
    const int s = GradientSide(kSide, kSide);
    for (auto _ : state) {
        const double t = Seconds([&] {
            const engine::Texture g = ReadGradientTexture(source, s, s);
            PaintBucketPass(l.View(), {30, 140, 250, 255}, ConstPixelBuffer(g.GetRawTextureData().data(), s, s),
                            kSide / 2, kSide / 2);
        });
        state.SetIterationTime(t);
    }
    Report(state);
}
BENCHMARK(BM_PaintBucket_ResampleFirst)->Unit(benchmark::kMillisecond)->UseManualTime();

// Region fill ----------------------------------------------------------------------------------

// Paints white to red and back on alternate calls, like the yardstick.
template <class Fill>
void RunRegion(benchmark::State& state, RegionOperation op, Fill&& fill) {
    std::vector<uint8_t> pixels = Page(), mask = Page(), lock;
    RegionCanvas canvas;
    canvas.pixels = PixelBuffer::Of(pixels, kSide, kSide);
    canvas.maskPixels = ConstPixelBuffer::Of(mask, kSide, kSide);
    canvas.paintThreshold = 8;
    int calls = 0, joined = 0;
    for (auto _ : state) {
        canvas.paintColor = (calls++ % 2 == 0) ? Color32{255, 0, 0, 255} : Color32{255, 255, 255, 255};
        state.SetIterationTime(Seconds([&] { joined = fill(op, canvas, lock, kSeedX, kSeedY).fullArea; }));
    }
    Report(state);
    state.counters["regionPx"] = joined;
}

void BM_RegionFill_SpanThreshold(benchmark::State& state) {
    RunRegion(state, RegionOperation::FloodFillWithTreshold,
              [](auto op, auto& c, auto& lock, int x, int y) { return RegionFill(op, c, lock, x, y); });
}
BENCHMARK(BM_RegionFill_SpanThreshold)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RegionFill_SpanMaskExact(benchmark::State& state) {
    RunRegion(state, RegionOperation::FloodFillMaskOnly,
              [](auto op, auto& c, auto& lock, int x, int y) { return RegionFill(op, c, lock, x, y); });
}
BENCHMARK(BM_RegionFill_SpanMaskExact)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RegionFill_SpanAreaCount(benchmark::State& state) {
    RunRegion(state, RegionOperation::LockAreaFillWithThresholdMaskOnlyGetArea,
              [](auto op, auto& c, auto& lock, int x, int y) { return RegionFill(op, c, lock, x, y); });
}
BENCHMARK(BM_RegionFill_SpanAreaCount)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RegionFill_QueueReference(benchmark::State& state) {
    RunRegion(state, RegionOperation::FloodFillWithTreshold,
              [](auto op, auto& c, auto& lock, int x, int y) { return ReferenceRegionFill(op, c, lock, x, y); });
}
BENCHMARK(BM_RegionFill_QueueReference)->Unit(benchmark::kMillisecond)->UseManualTime();

// The flag array every search starts from: storage reused, so a memset of texWidth x
// texHeight x 4 bytes.
void BM_LockMaskZeroing(benchmark::State& state) {
    std::vector<uint8_t> lock(kBytes, 1);
    for (auto _ : state)
        state.SetIterationTime(Seconds([&] {
            lock.assign(kBytes, 0);
            benchmark::DoNotOptimize(lock.data());
        }));
    Report(state);
}
BENCHMARK(BM_LockMaskZeroing)->Unit(benchmark::kMillisecond)->UseManualTime();

#if SKETCHORY_BENCH_OPENCV
void BM_Yardstick_CvFloodFill32SC1(benchmark::State& state) {
    CvFill cv;
    for (auto _ : state) state.SetIterationTime(cv.Time());
    Report(state);
}
BENCHMARK(BM_Yardstick_CvFloodFill32SC1)->Unit(benchmark::kMillisecond)->UseManualTime();
#endif

}  // namespace
