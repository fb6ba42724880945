// The canvas's own hot paths on a 1024 x 1024 body part, through DaublyManager itself:
// one painted frame (the frame's stamp, the line back to the previous touch point, the
// upload) in both brush qualities and with the custom brush; the progress count after a
// save beside a read-only pass; the save's cost on the frame (copies, snapshot, hand-over to
// the background writer) beside the same save done synchronously. Each iteration also times
// a canvas memcpy; the counters are ratios of those sums within one run. Not a test.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <immintrin.h>
#include <vector>

#include "engine/gfx/Texture.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/DrawingSaver.h"
#include "game/painting/DrawingSnapshot.h"
#include "game/painting/PathUtil.h"
#include "game/painting/ProgressCount.h"

namespace {

using namespace Quillby::Sketchory;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 1024;
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

// Transparent outside an ellipse, a 3-pixel (76, 76, 76) outline, a white interior.
std::vector<uint8_t> BodyPart() {
    std::vector<uint8_t> page(kBytes, 0);
    const float c = kSide / 2.0f, rx = 0.46f * kSide, ry = 0.4f * kSide;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = (x + 0.5f - c) / rx, dy = (y + 0.5f - c) / ry, d = std::sqrt(dx * dx + dy * dy);
            if (d > 1) continue;
            const uint8_t v = d > 1 - 3.0f / ry ? 76 : 255;
            uint8_t* p = page.data() + (size_t(y) * kSide + x) * 4;
            p[0] = p[1] = p[2] = v, p[3] = 255;
        }
    return page;
}

// A canvas as the set-up leaves it: buffers from the body-part image, the drawing texture,
// the pencil's brush. No engine is needed for the operations measured here.
struct Canvas {
    explicit Canvas(bool hiQuality) {
        p.texWidth = p.texHeight = kSide;
        p.clearPixels = BodyPart();
        p.pixels = p.clearPixels;
        p.toSaveClearPixels.resize(kBytes);
        for (size_t i = 0; i < kBytes; i += 4) {
            const bool white = p.clearPixels[i] == 255 && p.clearPixels[i + 3] == 255;
            const uint8_t v[4] = {uint8_t(white ? 255 : 225), 255, 255, uint8_t(white ? 255 : 1)};
            std::memcpy(p.toSaveClearPixels.data() + i, v, 4);
        }
        p.toSavePixels = p.toSaveClearPixels;
        p.drawingTexture = engine::Texture::Create(kSide, kSide);
        p.hiQualityBrush = hiQuality;
        p.drawMode = DrawMode::Default;
        p.ChangeBrushSize();
        p.MultiColor = true;
    }
    // The next touch point of a finger circling the interior, 28 pixels per frame.
    glm::vec2 NextTouch() {
        angle += 28.0f / 300.0f;
        return {512.0f + 300.0f * std::cos(angle), 512.0f + 240.0f * std::sin(angle)};
    }
    DaublyManager p;
    float angle = 0;
};

struct Memcpy {
    std::vector<uint8_t> from = std::vector<uint8_t>(kBytes, 3), to = std::vector<uint8_t>(kBytes, 4);
    double Time() {
        auto t0 = Clock::now();
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

void Report(benchmark::State& state, double work, double copy, const char* name = "x_memcpy") {
    state.counters[name] = work / copy;
}

template <class Frame>
void PaintedFrames(benchmark::State& state, Canvas& c, Frame frame) {
    Memcpy m;
    double work = 0, copy = 0;
    glm::vec2 last = c.NextTouch();
    for (auto _ : state) {
        const glm::vec2 touch = c.NextTouch();
        auto t0 = Clock::now();
        frame(last, touch);
        c.p.UpdateTexture();
        benchmark::ClobberMemory();
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        work += t;
        copy += m.Time();
        last = touch;
    }
    Report(state, work, copy);
}

void BM_PaintedFrame_Pencil(benchmark::State& state) {
    Canvas c(state.range(0) != 0);
    PaintedFrames(state, c, [&](glm::vec2 from, glm::vec2 to) {
        c.p.LoopColor();
        c.p.DrawCircle(int(to.x), int(to.y));
        c.p.DrawLine(from, to);
    });
}
BENCHMARK(BM_PaintedFrame_Pencil)->ArgName("hiQuality")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PaintedFrame_CustomBrush(benchmark::State& state) {
    Canvas c(true);
    // A 40 x 40 stamp with a soft edge, as the brush rotation leaves it current.
    c.p.customBrushBytes.assign(40 * 40 * 4, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t* b = c.p.customBrushBytes.data() + (y * 40 + x) * 4;
            b[0] = 120, b[1] = 60, b[2] = 200, b[3] = std::hypot(x - 19.5f, y - 19.5f) < 19 ? 200 : 0;
        }
    c.p.customBrushWidth = c.p.customBrushHeight = 40;
    c.p.customBrushWidthHalf = 20;
    c.p.texWidthMinusCustomBrushWidth = c.p.texHeightMinusCustomBrushHeight = kSide - 40;
    c.p.currentCounterSpeed = 1e9f;  // keep this stamp (no rotated copies in this fixture)
    c.p.drawMode = DrawMode::CustomBrush;
    PaintedFrames(state, c, [&](glm::vec2 from, glm::vec2 to) {
        c.p.DrawCustomBrush(int(to.x), int(to.y));
        c.p.DrawLineWithBrush(from, to);
    });
}
BENCHMARK(BM_PaintedFrame_CustomBrush)->Unit(benchmark::kMillisecond)->UseManualTime();

// A read-only pass over the canvas, the sum of its bytes (psadbw, the quickest way to touch
// every byte): the floor any per-pixel count is measured against.
uint64_t SumBytes(const std::vector<uint8_t>& b) {
    __m128i acc = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= b.size(); i += 16)
        acc = _mm_add_epi64(acc, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + i)), zero));
    uint64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), acc);
    uint64_t sum = lanes[0] + lanes[1];
    for (; i < b.size(); ++i) sum += b[i];
    return sum;
}

void BM_ProgressCount(benchmark::State& state) {
    Canvas c(true);
    for (int i = 0; i < 400; ++i) {  // a painted part: strokes over interior and outline
        const glm::vec2 to = c.NextTouch();
        c.p.DrawCircle(int(to.x), int(to.y));
    }
    double work = 0, pass = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ProgressCounts counts = CountProgress(c.p.pixels, size_t(kSide) * kSide);
        benchmark::DoNotOptimize(counts);
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(SumBytes(c.p.pixels));
        auto t2 = Clock::now();
        const double t = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(t);
        work += t;
        pass += std::chrono::duration<double>(t2 - t1).count();
    }
    Report(state, work, pass, "x_readpass");
    Memcpy m;
    double copy = 0;
    for (int i = 0; i < 20; ++i) copy += m.Time();
    state.counters["readpass_x_memcpy"] = (pass / double(state.iterations())) / (copy / 20);
}
BENCHMARK(BM_ProgressCount)->Unit(benchmark::kMillisecond)->UseManualTime();

std::filesystem::path BenchFolder() {
    auto dir = std::filesystem::temp_directory_path() / "sketchory-bench-painting";
    std::filesystem::create_directories(dir);
    return dir;
}

// What a save costs the frame: copies of the two buffers, the snapshot, the hand-over. The
// PNG encoding and both file writes run on the background writer meanwhile.
void BM_SaveOnFrame(benchmark::State& state) {
    Canvas c(true);
    c.p.SavePath = (BenchFolder() / "body.dat").string();
    Memcpy m;
    double work = 0, copy = 0;
    for (auto _ : state) {
        const glm::vec2 to = c.NextTouch();
        c.p.DrawCircle(int(to.x), int(to.y));  // something new to save each time
        auto t0 = Clock::now();
        c.p.SaveGame();
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        work += t;
        copy += m.Time();
    }
    PathUtil::WaitForPendingWrites();
    Report(state, work, copy);
}
BENCHMARK(BM_SaveOnFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same save done at once on the frame: snapshot, PNG encoding, both files.
void BM_SaveSynchronous(benchmark::State& state) {
    Canvas c(true);
    Memcpy m;
    double work = 0, copy = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        DrawingSave save;
        save.recordFile = BenchFolder() / "sync.dat";
        save.width = save.height = kSide;
        save.data.path = (BenchFolder() / "sync.png").string();
        save.data.savedPixels = c.p.pixels;
        save.data.savedPixelsOnlyDrawn = c.p.toSavePixels;
        save.snapshot.resize(kBytes);
        BuildDrawingSnapshot(c.p.toSavePixels, c.p.toSaveClearPixels, c.p.pixels, save.snapshot);
        WriteDrawing(save);
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        work += t;
        copy += m.Time();
    }
    Report(state, work, copy);
}
BENCHMARK(BM_SaveSynchronous)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CanvasMemcpy(benchmark::State& state) {
    Memcpy m;
    for (auto _ : state) state.SetIterationTime(m.Time());
}
BENCHMARK(BM_CanvasMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
