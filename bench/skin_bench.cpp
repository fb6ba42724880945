// The skin pipeline's costs on the character with the most body parts, beside a memcpy of
// one 1024 x 1024 canvas registered between them (its own benchmark, same run):
// AnimationSceneApply of every body part from saved drawings (decode, re-mapped copies,
// upload); one Apply after a save; building the setup-pose mirror; and the worst frame of a
// headless forward transition between two body parts (the finished part's animation, the
// next canvas built and faded in), timed frame by frame. Not a test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/cli/CommandLine.h"
#include "bench/BenchCharacters.h"
#include "app/cli/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/NrbfSaveData.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/CharacterLoader.h"

namespace {
namespace fs = std::filesystem;
using namespace Quillby::Sketchory;
using Clock = std::chrono::steady_clock;

constexpr const char* kCharacter = "Unicorn";  // six body parts, an extra, duplicates

fs::path CharacterFolder() { return BenchCharacterFolder(kCharacter); }

// An engine with the holder, the chosen character and a saved drawing of every body part.
struct RigWorld {
    RigWorld() {
        dir = fs::temp_directory_path() / "sketchory-skin-bench";
        fs::remove_all(dir);
        engine::EngineConfig c;
        c.dataFolder = dir;
        e = std::make_unique<engine::Engine>(c);
        engine::Object* h = e->CreateObject("SelectedCharacter");
        holder = h->AddComponent<SelectedCharacter>();
        rig = NewCharacter();
        for (const auto& image : holder->images) {
            std::vector<uint8_t> px(size_t(image->Width()) * image->Height() * 4);
            for (size_t i = 0; i < px.size(); i += 4) px[i] = 230, px[i + 1] = 60, px[i + 2] = 40, px[i + 3] = 255;
            SaveData d;
            d.mtexture = engine::EncodePng(px.data(), image->Width(), image->Height(), 4, engine::RowOrder::BottomUp);
            fs::create_directories(dir / kCharacter);
            if (!WriteSaveDataFile(dir / kCharacter / (image->name + ".dat"), d)) rig = nullptr;
        }
    }
    changeSpineTextures* NewCharacter() {
        auto loaded = skeleton::LoadCharacter(CharacterFolder());
        if (!loaded) return nullptr;
        if (auto* old = holder->CurrentCharacter.Get()) e->Destroy(&old->GetObject());
        engine::Object* o = e->CreateObject(kCharacter);
        o->SetParent(&holder->GetObject(), false);
        o->AddComponent<skeleton::SkeletonAnimation>()->Initialize(loaded.value.skeletonData);
        auto* r = o->AddComponent<changeSpineTextures>();
        r->Configure(loaded.value.rig, *loaded.value.skeletonData, {});
        r->CharacterLocalPath = kCharacter;
        holder->CurrentCharacter.Reset(r);
        holder->BuildImages();
        e->RunFrames(1, 1.0 / 60.0);
        return r;
    }
    fs::path dir;
    std::unique_ptr<engine::Engine> e;
    SelectedCharacter* holder = nullptr;
    changeSpineTextures* rig = nullptr;
    engine::LogCapture quiet;  // the operations log a line per body part
};

void CanvasMemcpy(benchmark::State& state) {
    std::vector<uint8_t> from(size_t(1024) * 1024 * 4, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void AnimationSceneApplyAllParts(benchmark::State& state) {
    RigWorld w;
    if (!w.rig) return state.SkipWithError("no character");
    const int n = int(w.rig->slotBodyParts.size());
    state.counters["parts"] = n;
    w.rig->AnimationSceneApply(n);
    if (w.quiet.Count("CHARACTER IS UPDATED") != size_t(n)) return state.SkipWithError("the saved drawings were not used");
    for (auto _ : state) w.rig->AnimationSceneApply(n);
}

void ApplyAfterSave(benchmark::State& state) {
    RigWorld w;
    if (!w.rig) return state.SkipWithError("no character");
    const int k = int(w.rig->slotBodyParts.size()) / 2;
    w.rig->maxShapeIndex = k;
    w.rig->Apply(k, true);
    if (w.quiet.Count("CHARACTER IS UPDATED") != size_t(k)) return state.SkipWithError("the saved drawings were not used");
    for (auto _ : state) w.rig->Apply(k, true);
}

void MirrorBuild(benchmark::State& state) {
    RigWorld w;
    if (!w.rig) return state.SkipWithError("no character");
    for (auto _ : state) {
        state.PauseTiming();
        changeSpineTextures* r = w.NewCharacter();  // a fresh character object, skeleton fetched
        state.ResumeTiming();
        r->BuildMirror(false);
    }
}

// One headless run of the painting scene: the first body part filled, then the frames of the
// forward transition to the second part timed one by one; the worst is the counter.
void TransitionWorstFrame(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / "sketchory-transition-bench";
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "preferences.json") << R"({"int": {"AcceptPrivacy": 1}})";
        // Taps over the middle of the first part's canvas with the bucket.
        std::ofstream(dir / "script.txt") << "wait 6s\nkey f\nkey 2\ndown 400 360\nup 400 360\nwait 40\n"
                                             "down 300 300\nup 300 300\nwait 40\ndown 500 420\nup 500 420\nwait 12s\n";
        app::Options o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.scriptFile = (dir / "script.txt").string();
        o.paintCharacter = kCharacter;
        Clock::time_point last = Clock::now();
        double worst = 0, sum = 0;
        int frames = 0;
        o.afterFrame = [&](engine::Engine&, int) {
            const Clock::time_point now = Clock::now();
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            const DaublyManager* d = DaublyManager::daublyManager;
            if (d && (d->isGoingForward || d->SetNextCanvas) && d->ShapeIndex == 1) {
                worst = std::max(worst, ms);
                sum += ms;
                ++frames;
            }
        };
        engine::LogCapture quiet;
        app::RunGame(o);
        state.counters["transition_frames"] = frames;
        state.counters["worst_frame_ms"] = worst;
        state.counters["mean_frame_ms"] = frames ? sum / frames : 0;
    }
}

}  // namespace

BENCHMARK(CanvasMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(AnimationSceneApplyAllParts)->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyAfterSave)->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(MirrorBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(CanvasMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(TransitionWorstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
