// The canvas's own hot paths on a 1024 x 1024 body part, through DaublyManager itself:
// one painted frame (the frame's stamp, the line back to the previous touch point, the
// upload) in both brush qualities and with the custom brush; the progress count after a
// save; the save's cost on the frame (the changed tiles copied, the hand-over to the
// background writer) after a stamp, a stroke and a full-canvas fill with its reveal; the
// reveal's frames with the undo history; and the same save done synchronously. The yardsticks (memcpy, read pass) are benchmarks of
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
// each); or a full-canvas paint bucket with its gradient, the worst case (every tile with
// paintable pixels). The bucket's save comes at the end of its reveal, whose 24 passes after
// the tap's frame each bring the save's copies up to date a share of the tiles
// (PrepareSaveAhead, as the reveal calls it; no undo history here): for that case the time is
// the worst single frame of the 25, the passes' work or the save's, and `saveFrameMs` and
// `worstPassMs` say which. `tiles` is the mean share of the canvas's tiles the save itself
// copied. A fixed count of saves: the writer's files take far longer than the save itself,
// and each is waited for.
enum SaveCase { kOneStamp, kStroke, kFullCanvasFill };

constexpr int kRevealPasses = 24;  // the reveal's passes after the tap's frame

std::shared_ptr<engine::Texture> RadialGradient() {
    auto gradient = engine::Texture::Create(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) gradient->SetPixel32(x, y, {255, 255, 255, uint8_t(std::min(255.0f, std::hypot(x - 128.0f, y - 128.0f) * 2))});
    gradient->Apply();
    return gradient;
}

// The canvas's paint bucket over the whole paintable area, marked as the canvas marks it.
void BucketFill(Canvas& c, const engine::Texture& gradient) {
    BucketLayers layers{PixelBuffer::Of(c.p.pixels, kSide, kSide), PixelBuffer::Of(c.p.toSavePixels, kSide, kSide),
                        ConstPixelBuffer::Of(c.p.clearPixels, kSide, kSide)};
    PaintBucketPassSampled(layers, c.p.paintColor, gradient, kSide / 2, kSide / 2);
    c.p.MarkBucketTiles();
}

// What marking a bucket pass's writes adds to the tap's frame: the paintable runs of the
// clearing image found again, their tiles marked.
void BM_MarkBucketTiles(benchmark::State& state) {
    Canvas c(true);
    c.p.dirtyTiles.Resize(kSide, kSide);
    const uint64_t since = c.p.dirtyTiles.Checkpoint();
    for (auto _ : state) {
        c.p.MarkBucketTiles();
        benchmark::ClobberMemory();
    }
    int marked = 0;
    for (int i = 0; i < c.p.dirtyTiles.TileCount(); ++i) marked += c.p.dirtyTiles.Stamp(i) > since;
    state.counters["tiles"] = double(marked) / double(c.p.dirtyTiles.TileCount());
}
BENCHMARK(BM_MarkBucketTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

void BM_SaveOnFrame(benchmark::State& state) {
    Canvas c(true);
    c.p.SavePath = (BenchFolder() / "body.dat").string();
    c.p.MultiColor = false;
    const auto gradient = RadialGradient();
    c.p.SaveGame();  // the first save of a canvas copies everything
    PathUtil::WaitForPendingWrites();
    uint64_t sinceSave = c.p.dirtyTiles.Checkpoint();
    double tiles = 0, saveFrame = 0, worstPass = 0;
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
        double worst = 0;
        if (kind == kFullCanvasFill) {
            BucketFill(c, *gradient);
            for (int pass = 0; pass < kRevealPasses; ++pass) {
                const auto t0 = Clock::now();
                c.p.PrepareSaveAhead(kRevealPasses - pass);
                worst = std::max(worst, Since(t0));
            }
        }
        int changed = 0;
        for (int i = 0; i < c.p.dirtyTiles.TileCount(); ++i) changed += c.p.dirtyTiles.Stamp(i) > sinceSave;
        if (kind == kFullCanvasFill) changed = c.p.StaleSaveTiles();
        tiles += double(changed) / double(c.p.dirtyTiles.TileCount());
        auto t0 = Clock::now();
        c.p.SaveGame();
        const double save = Since(t0);
        saveFrame += save;
        worstPass += worst;
        state.SetIterationTime(std::max(save, worst));
        sinceSave = c.p.dirtyTiles.Checkpoint();
        // Let the writer finish, as the frames between two strokes do, so the next save
        // finds its copies handed back and the writer idle.
        PathUtil::WaitForPendingWrites();
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["tiles"] = tiles / n;
    if (state.range(0) == kFullCanvasFill) {
        state.counters["saveFrameMs"] = 1e3 * saveFrame / n;
        state.counters["worstPassMs"] = 1e3 * worstPass / n;
    }
}
BENCHMARK(BM_SaveOnFrame)->ArgName("case")->Arg(kOneStamp)->Arg(kStroke)->Arg(kFullCanvasFill)->Iterations(150)
    ->Unit(benchmark::kMillisecond)->UseManualTime();

// A full-canvas bucket's reveal and the frame it ends, with the undo history on, as the game
// runs them: each of the 24 passes after the tap's frame (PrepareSaveAhead: the save's copies
// and the undo step, a share of the tiles each), then the end frame's step, save and progress
// count (TakeScreenShot's work, without the upload). The time is the worst single frame of
// the 25; `endFrameMs` and `worstPassMs` are the end frame and the worst pass. Arg ahead:0
// skips the passes' work, as a reveal cut short by an undo leaves it: everything on the end frame.
void BM_RevealFrames(benchmark::State& state) {
    const bool ahead = state.range(0) != 0;
    Canvas c(true);
    c.p.SavePath = (BenchFolder() / "reveal.dat").string();
    c.p.MultiColor = false;
    c.p.dirtyTiles.Resize(kSide, kSide);
    c.p.ResetHistory();
    const auto gradient = RadialGradient();
    c.p.SaveGame();
    PathUtil::WaitForPendingWrites();
    double endFrame = 0, worstPass = 0;
    int n = 0;
    for (auto _ : state) {
        static const engine::Color32 colours[] = {{255, 0, 0, 255}, {71, 187, 14, 255}, {0, 90, 255, 255}, {255, 239, 64, 255}};
        c.p.paintColor = colours[n++ % 4];
        BucketFill(c, *gradient);
        double worst = 0;
        for (int pass = 0; ahead && pass < kRevealPasses; ++pass) {
            const auto t0 = Clock::now();
            c.p.PrepareSaveAhead(kRevealPasses - pass);
            worst = std::max(worst, Since(t0));
        }
        const auto t0 = Clock::now();
        c.p.CaptureHistoryStep();
        c.p.SaveGame();
        ProgressCounts counts = CountProgress(c.p.pixels, size_t(kSide) * kSide);
        benchmark::DoNotOptimize(counts);
        const double end = Since(t0);
        endFrame += end;
        worstPass += worst;
        state.SetIterationTime(std::max(end, worst));
        PathUtil::WaitForPendingWrites();
    }
    const double iterations = double(std::max<int64_t>(1, state.iterations()));
    state.counters["endFrameMs"] = 1e3 * endFrame / iterations;
    state.counters["worstPassMs"] = 1e3 * worstPass / iterations;
}
BENCHMARK(BM_RevealFrames)->ArgName("ahead")->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond)->UseManualTime();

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
