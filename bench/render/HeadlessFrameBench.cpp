// The headless backend drawing whole game frames in software, as `--render-every-frame`
// does: a painting frame (the Ladybug's shell filled red by the bucket, the tool bar and its
// open colour list, the buttons) and a selection frame (the character tiles of the first page), each at 1280 x 720
// and 2340 x 1080. The frame's draw list is taken from a headless run of the game; each timed
// iteration is one HeadlessPlatform::Present of it (the rasteriser, clear to last pixel).
// The game's own update and the building of the draw list are not timed.
// Yardstick: the memcpy of Yardsticks.cpp (BM_Yardstick_Memcpy), its own benchmark.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/Engine.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/RenderSystem.h"

namespace {
namespace fs = std::filesystem;

const glm::ivec2 kSizes[] = {{1280, 720}, {2340, 1080}};

fs::path WriteScript(const std::string& name, const std::string& text) {
    const fs::path file = fs::temp_directory_path() / ("sketchory-bench-" + name + ".script");
    std::ofstream(file) << text;
    return file;
}

// Runs the game until `frameNumber`, then presents that frame's draw list once per iteration.
void PresentFrame(benchmark::State& state, app::Options options, const std::string& name, int frameNumber) {
    const glm::ivec2 size = kSizes[state.range(0)];
    options.headless = true;
    options.quiet = true;
    options.size = size;
    options.dataDir = (fs::temp_directory_path() / ("sketchory-bench-" + name + "-data")).string();
    fs::remove_all(options.dataDir);
    bool measured = false;
    options.afterFrame = [&](engine::Engine& engine, int n) {
        if (n < frameNumber) return;
        engine::DrawList frame;
        engine::RenderSystem::BuildFrame(engine, frame);
        engine::HeadlessPlatform::Options ho;
        ho.screenSize = size;
        ho.renderEveryFrame = true;
        engine::HeadlessPlatform headless(std::move(ho));
        headless.Present(frame);  // the first frame allocates the image
        for (auto _ : state) headless.Present(frame);
        state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + ", " +
                       std::to_string(frame.indices.size() / 3) + " triangles, " +
                       std::to_string(frame.commands.size()) + " commands");
        measured = true;
        engine.Quit();
    };
    if (app::RunGame(options) != 0 || !measured) state.SkipWithError("the game did not reach the frame");
}

void BM_HeadlessPaintingFrame(benchmark::State& state) {
    app::Options options;
    options.paintCharacter = "Ladybug";
    // The privacy notice of a first launch is accepted, the bucket fills the shell red (its
    // reveal grows from the tap), and the frame is taken 2.5 s later with the shell filled.
    options.scriptFile =
        WriteScript("painting", "wait 1s\npress PrivacyAccept\nwait 5s\nkey f\nkey 2\ndown 494 494\nup 494 494\nwait 5s\n")
            .string();
    PresentFrame(state, options, "painting", 60 + 2 + 300 + 4 + 150);
}
BENCHMARK(BM_HeadlessPaintingFrame)->ArgName("size")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessSelectionFrame(benchmark::State& state) {
    app::Options options;
    options.scriptFile = WriteScript("selection", "wait 2.5s\npress PrivacyAccept\nwait 3s\n").string();
    PresentFrame(state, options, "selection", 150 + 2 + 120);
}
BENCHMARK(BM_HeadlessSelectionFrame)->ArgName("size")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
