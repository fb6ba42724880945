// The SDL2 backend on SDL's offscreen video driver, with the "opengl" renderer (Mesa's
// llvmpipe here: a CPU rasteriser, not a GPU) and the "software" renderer:
// - BM_SdlUpdateTexture: the real upload path (SDL_UpdateTexture in SdlPlatform) of a
//   1024 x 1024 RGBA canvas that changed since its last upload;
// - BM_SdlPaintingFrame: one whole frame of the painting scene, taken from a headless run of
//   the game while a finger paints the Ladybug's shell, drawn and presented by the backend
//   (the canvas uploads because it changed). Each game frame is one timed iteration; the
//   game's own update between them is not timed.
// Yardstick: the memcpy of Yardsticks.cpp. Skipped when the driver or renderer is missing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "bench/Canvas.h"
#include "engine/backends/sdl2/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/Texture.h"

namespace {

const char* const kRenderers[] = {"opengl", "software"};
using Clock = std::chrono::steady_clock;

std::unique_ptr<engine::SdlPlatform> Open(benchmark::State& state, glm::ivec2 size) {
    const char* renderer = kRenderers[state.range(0)];
    std::string why;
    auto sdl = engine::SdlPlatform::CreateOffscreen(size, renderer, &why);
    if (!sdl) state.SkipWithError(why.c_str());
    else state.SetLabel(renderer);
    return sdl;
}

void BM_SdlUpdateTexture(benchmark::State& state) {
    auto sdl = Open(state, {1280, 720});
    if (!sdl) return;
    engine::Texture canvas(bench::kCanvasSide, bench::kCanvasSide);
    canvas.LoadRawTextureData(bench::PaintedCanvas());
    canvas.Apply();
    for (auto _ : state) {
        state.PauseTiming();
        canvas.Apply();  // the canvas changed: the next upload must send it
        state.ResumeTiming();
        sdl->UploadNow(canvas);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bench::kCanvasBytes));
}
BENCHMARK(BM_SdlUpdateTexture)->ArgName("renderer")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A stroke of the pattern roller going round the shell until the benchmark has enough frames.
std::filesystem::path StrokeScript() {
    const auto file = std::filesystem::temp_directory_path() / "sketchory-bench-frame.script";
    std::ofstream out(file);
    out << "wait 6s\nkey r\ndown 300 420\n";
    for (int i = 0; i < 20000; ++i) out << "move " << 300 + (i * 7) % 460 << " " << 300 + (i * 13) % 200 << "\n";
    out << "up 500 400\n";
    return file;
}

// Runs the game headless on `script` and, from frame `settled` on, draws and presents each
// game frame through the backend as one timed iteration; the draw list's command count goes
// in the label.
void PresentGameFrames(benchmark::State& state, app::Options options, const std::string& name, int settled) {
    auto sdl = Open(state, {1280, 720});
    if (!sdl) return;
    options.headless = true;
    options.dataDir = (std::filesystem::temp_directory_path() / std::string("sketchory-bench-").append(name).append("-data")).string();
    std::filesystem::remove_all(options.dataDir);
    engine::DrawList frame;
    options.afterFrame = [&](engine::Engine& engine, int n) {
        if (n < settled) return;
        if (!state.KeepRunning()) return engine.Quit();
        frame.Clear();
        const auto t0 = Clock::now();
        engine::RenderSystem::BuildFrame(engine, frame);
        sdl->Present(frame);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    };
    if (app::RunGame(options) != 0) state.SkipWithError("the game did not run");
    state.SetLabel(std::string(kRenderers[state.range(0)]) + ", " + std::to_string(frame.commands.size()) + " commands");
}

void BM_SdlPaintingFrame(benchmark::State& state) {
    app::Options options;
    options.paintCharacter = "Ladybug";
    options.scriptFile = StrokeScript().string();
    PresentGameFrames(state, options, "frame", 6 * 60 + 3);  // the camera has settled and the stroke has begun
}
BENCHMARK(BM_SdlPaintingFrame)->ArgName("renderer")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime();

// One frame of the selection screen's first page, the privacy notice accepted.
void BM_SdlSelectionFrame(benchmark::State& state) {
    app::Options options;
    const auto script = std::filesystem::temp_directory_path() / "sketchory-bench-selection-frame.script";
    std::ofstream(script) << "wait 2.5s\npress PrivacyAccept\nwait 600s\n";
    options.scriptFile = script.string();
    PresentGameFrames(state, options, "selection", 150 + 2 + 120);  // the notice has gone and the page has settled
}
BENCHMARK(BM_SdlSelectionFrame)->ArgName("renderer")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
