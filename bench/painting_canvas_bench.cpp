// The canvas's own hot paths on a 1024 x 1024 body part, through DaublyManager itself:
// one painted frame (the frame's stamp, the line back to the previous touch point, the
// upload) in both brush qualities and with the custom brush; the progress count after a
// save; the save's cost on the frame (the changed tiles copied, the hand-over to the
// background writer) after a stamp, a stroke and a full-canvas fill,
// and the same save done synchronously. The yardsticks (memcpy, read pass) are benchmarks of
// their own (Yardsticks.cpp); bench/summarize.py divides the medians. Not a test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench/Canvas.h"
#include "engine/gfx/Texture.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/FillBucket.h"
#include "game/painting/DrawingSaver.h"
#include "game/painting/DrawingSnapshot.h"
#include "game/painting/PathUtil.h"
#include "game/painting/ProgressCount.h"

namespace {

using namespace Quillby::Sketchory;
using Clock = std::chrono::steady_clock;

constexpr int kSide = 1024;
constexpr size_t kBytes = size_t(kSide) * kSide * 4;


// A canvas as the set-up leaves it: buffers from the body-part image, the drawing texture,
// the pencil's brush. No engine is needed for the operations measured here.
struct Canvas {
    explicit Canvas(bool hiQuality) { bench::SetUpCanvas(p, hiQuality); }
    // The next touch point of a finger circling the interior, 28 pixels per frame.
    glm::vec2 NextTouch() {
        angle += 28.0f / 300.0f;
        return {512.0f + 300.0f * std::cos(angle), 512.0f + 240.0f * std::sin(angle)};
    }
    DaublyManager p;
    float angle = 0;
};

template <class Frame>
void PaintedFrames(benchmark::State& state, Canvas& c, Frame frame) {
    glm::vec2 last = c.NextTouch();
    for (auto _ : state) {
        const glm::vec2 touch = c.NextTouch();
        auto t0 = Clock::now();
        frame(last, touch);
        c.p.UpdateTexture();
        benchmark::ClobberMemory();
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        last = touch;
    }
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

// The count after a save, on a painted part; its yardstick is the read pass.
void BM_ProgressCount(benchmark::State& state) {
    const std::vector<uint8_t> pixels = bench::PaintedCanvas();
    for (auto _ : state) {
        ProgressCounts counts = CountProgress(pixels, size_t(kSide) * kSide);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(BM_ProgressCount)->Unit(benchmark::kMillisecond)->UseRealTime();

std::filesystem::path BenchFolder() {
    auto dir = std::filesystem::temp_directory_path() / "sketchory-bench-painting";
    std::filesystem::create_directories(dir);
    return dir;
}

// What a save costs the frame: the tiles written since the previous save copied into the
// save's copies, the snapshot's initial layer shared, the hand-over to the background
// writer, which encodes and writes the files meanwhile. Before each save, the work a save
// follows (untimed): one stamp; a stroke (20 frames of the circling finger, stamp and line
// each); or a full-canvas paint bucket with its gradient, the worst case (every tile).
// `tiles` is the mean share of the canvas's tiles each save copied. A fixed count of saves:
// the writer's files take far longer than the save itself, and each is waited for.
enum SaveCase { kOneStamp, kStroke, kFullCanvasFill };

void BM_SaveOnFrame(benchmark::State& state) {
    Canvas c(true);
    c.p.SavePath = (BenchFolder() / "body.dat").string();
    c.p.MultiColor = false;
    auto gradient = engine::Texture::Create(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) gradient->SetPixel32(x, y, {255, 255, 255, uint8_t(std::min(255.0f, std::hypot(x - 128.0f, y - 128.0f) * 2))});
    gradient->Apply();
    c.p.SaveGame();  // the first save of a canvas copies everything
    PathUtil::WaitForPendingWrites();
    uint64_t sinceSave = c.p.dirtyTiles.Checkpoint();
    double tiles = 0;
    for (auto _ : state) {
        const auto kind = SaveCase(state.range(0));
        glm::vec2 from = c.NextTouch();
        for (int frame = 0; frame < (kind == kStroke ? 20 : 1); ++frame) {
            const glm::vec2 to = c.NextTouch();
            c.p.paintColor = HueColor(float(frame * 17 % 360));
            c.p.DrawCircle(int(to.x), int(to.y));
            if (kind == kStroke) c.p.DrawLine(from, to);
            from = to;
        }
        if (kind == kFullCanvasFill) {
            BucketLayers layers{PixelBuffer::Of(c.p.pixels, kSide, kSide), PixelBuffer::Of(c.p.toSavePixels, kSide, kSide),
                                ConstPixelBuffer::Of(c.p.clearPixels, kSide, kSide)};
            PaintBucketPassSampled(layers, c.p.paintColor, *gradient, kSide / 2, kSide / 2);
            c.p.dirtyTiles.MarkAll();  // as the canvas's bucket marks its fill
        }
        int changed = 0;
        for (int r = 0; r < c.p.dirtyTiles.Rows(); ++r)
            for (int k = 0; k < c.p.dirtyTiles.Columns(); ++k) changed += c.p.dirtyTiles.ChangedSince(k, r, sinceSave);
        tiles += double(changed) / double(c.p.dirtyTiles.Rows() * c.p.dirtyTiles.Columns());
        auto t0 = Clock::now();
        c.p.SaveGame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        sinceSave = c.p.dirtyTiles.Checkpoint();
        // Let the writer finish, as the frames between two strokes do, so the next save
        // finds its copies handed back and the writer idle.
        PathUtil::WaitForPendingWrites();
    }
    state.counters["tiles"] = tiles / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_SaveOnFrame)->ArgName("case")->Arg(kOneStamp)->Arg(kStroke)->Arg(kFullCanvasFill)->Iterations(150)
    ->Unit(benchmark::kMillisecond)->UseManualTime();

// The same save done at once on the frame: snapshot, PNG encoding, both files.
void BM_SaveSynchronous(benchmark::State& state) {
    Canvas c(true);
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
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_SaveSynchronous)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
