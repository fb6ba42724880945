// Undo on a 1024 x 1024 body part: what making a step costs the frame a stroke or fill ends
// (diff against the reference, XOR, LZ4), what one undo and one redo cost (unpack, XOR
// back), the undo's whole frame (undo, upload, save on the frame), and the bytes 50 steps of
// large strokes and whole-part bucket fills keep. Strokes are the brush through DaublyManager,
// fills the real paint bucket with the game's radial gradient when the asset tree is built.
// The memcpy yardstick is its own benchmark (Yardsticks.cpp); bench/summarize.py divides
// the medians. Not a test.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/scenes/SceneAssets.h"
#include "bench/Canvas.h"
#include "engine/gfx/Texture.h"
#include "game/painting/CanvasHistory.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/FillBucket.h"
#include "game/painting/PathUtil.h"

namespace {

using namespace Quillby::Sketchory;
using Clock = std::chrono::steady_clock;

constexpr int kSide = bench::kCanvasSide;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::shared_ptr<engine::Texture> Gradient() {
    const auto file = std::filesystem::path(SKETCHORY_BENCH_ASSET_DIR) / "Gradients" / "RadialFill.png";
    if (auto t = app::LoadPictureFile(file)) return t;
    auto t = engine::Texture::Create(256, 256);  // no asset tree: a radial gradient of the same kind
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float k = std::max(0.0f, 1.0f - std::hypot(x - 127.5f, y - 127.5f) / 128.0f);
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(220 * k * k)});
        }
    t->Apply();
    return t;
}

// The canvas as the set-up leaves it, with the brush and the bucket's gradient.
struct Canvas {
    Canvas() {
        bench::SetUpCanvas(p, true);
        p.dirtyTiles.Resize(kSide, kSide);
        history.Reset(kSide, kSide, {p.pixels, p.toSavePixels});
    }
    // A long stroke zig-zagging over the interior, its path and colour moved by `n`.
    void Stroke(int n) {
        p.paintColor = {uint8_t(n * 37), uint8_t(n * 91), uint8_t(200 - n), 255};
        glm::vec2 from{200.0f + float(n % 7) * 20, 250.0f + float(n % 5) * 25};
        for (int i = 1; i <= 12; ++i) {
            const glm::vec2 to{200.0f + float((i * 97 + n * 31) % 620), 250.0f + float((i * 61 + n * 17) % 520)};
            p.DrawLine(from, to);
            from = to;
        }
    }
    // The paint bucket over the whole paintable area, in one of a few colours.
    void Fill(int n) {
        static const engine::Color32 colours[] = {{255, 0, 0, 255}, {71, 187, 14, 255}, {0, 90, 255, 255}, {255, 239, 64, 255}};
        BucketLayers layers{PixelBuffer::Of(p.pixels, kSide, kSide), PixelBuffer::Of(p.toSavePixels, kSide, kSide),
                            ConstPixelBuffer::Of(p.clearPixels, kSide, kSide)};
        PaintBucketPassSampled(layers, colours[n % 4], *gradient, kSide / 2, kSide / 2);
        p.MarkBucketTiles();  // as the game's bucket does
    }
    void Step(bool fill, int n) { fill ? Fill(n) : Stroke(n); }
    CanvasHistory::Layers Layers() { return {p.pixels, p.toSavePixels}; }
    CanvasHistory::ConstLayers Const() const { return {p.pixels, p.toSavePixels}; }

    DaublyManager p;
    std::shared_ptr<engine::Texture> gradient = Gradient();
    CanvasHistory history;
};

const char* KindLabel(int64_t fill) { return fill ? "whole-part bucket fill" : "12-segment brush stroke"; }

// Making the step on one frame, as the frame a stroke ends does: only the tiles the paint
// marked are compared. For the fill this is all of it on one frame; the game's reveal does
// most of it ahead, a share a pass (BM_RevealFrames in painting_canvas_bench.cpp).
void BM_UndoCapture(benchmark::State& state) {
    const bool fill = state.range(0) != 0;
    Canvas c;
    int n = 0;
    for (auto _ : state) {
        c.Step(fill, n++);  // something new each time; the canvas moves on as a child's does
        const auto t0 = Clock::now();
        const bool made = c.history.Capture(c.Const(), c.p.dirtyTiles);  // as the game makes its steps
        state.SetIterationTime(Since(t0));
        if (!made) state.SkipWithError("no step was made");
    }
    state.SetLabel(KindLabel(fill));
}
BENCHMARK(BM_UndoCapture)->ArgName("fill")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// One undo and one redo of the same step, each timed on its own (Arg 1: redo).
void BM_UndoRedo(benchmark::State& state, bool fill) {
    const bool redo = state.range(0) != 0;
    Canvas c;
    c.Step(fill, 0);
    c.history.Capture(c.Const());
    c.Step(fill, 1);
    c.history.Capture(c.Const());
    for (auto _ : state) {
        auto t0 = Clock::now();
        c.history.Undo(c.Layers());
        const double undo = Since(t0);
        t0 = Clock::now();
        c.history.Redo(c.Layers());
        const double again = Since(t0);
        state.SetIterationTime(redo ? again : undo);
    }
    state.SetLabel(std::string(redo ? "redo of a " : "undo of a ") + KindLabel(fill));
}
void BM_UndoStroke(benchmark::State& state) { BM_UndoRedo(state, false); }
void BM_UndoFill(benchmark::State& state) { BM_UndoRedo(state, true); }
BENCHMARK(BM_UndoStroke)->ArgName("redo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_UndoFill)->ArgName("redo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The undo's frame apart from the evaluation (BM_ProgressCount): the undo of a whole-part
// fill, the upload to the drawing texture, the save's work on the frame.
void BM_UndoOnFrame(benchmark::State& state) {
    Canvas c;
    const auto dir = std::filesystem::temp_directory_path() / "sketchory-bench-undo";
    std::filesystem::create_directories(dir);
    c.p.SavePath = (dir / "body.dat").string();
    c.Fill(0);
    c.history.Capture(c.Const());
    c.Fill(1);
    c.history.Capture(c.Const());
    for (auto _ : state) {
        const auto t0 = Clock::now();
        c.history.Undo(c.Layers(), &c.p.dirtyTiles);
        c.p.UpdateTexture();
        c.p.SaveGame();
        state.SetIterationTime(Since(t0));
        PathUtil::WaitForPendingWrites();  // the frames after the undo let the writer finish
        c.history.Redo(c.Layers(), &c.p.dirtyTiles);
    }
    state.SetLabel("undo of a whole-part bucket fill, upload, save on the frame");
}
BENCHMARK(BM_UndoOnFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// The bytes a full history keeps: 50 steps, fills and long strokes in turn.
void BM_UndoHistory50Steps(benchmark::State& state) {
    size_t bytes = 0, steps = 0;
    for (auto _ : state) {
        Canvas c;
        for (int i = 0; i < 50; ++i) {
            c.Step(i % 2 == 0, i);
            c.history.Capture(c.Const());
        }
        bytes = c.history.StepBytes();
        steps = c.history.UndoSteps();
    }
    state.counters["bytes"] = double(bytes);
    state.counters["steps"] = double(steps);
    state.SetLabel("25 whole-part bucket fills and 25 brush strokes, " + std::to_string(bytes / 1024) + " KiB");
}
BENCHMARK(BM_UndoHistory50Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
