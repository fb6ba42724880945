// Keepsake costs on the Ladybug painted with shaded fills, a loop of 3 seconds at 480 x 480 and 20 frames per
// second (60 frames): catching the poses on the main thread (the whole loop and the worst
// single pose, which bounds a frame's share), drawing them with the software rasteriser,
// encoding the animated WebP and the GIF, the whole of WriteLoopFiles (with the file
// sizes), and the printable pages. The yardstick, its own benchmark between them: a
// memcpy of the loop's 60 frames (the least any writer of those pixels must move).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/export/KeepsakeButton.h"
#include "bench/BenchCharacters.h"
#include "app/export/KeepsakeFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/AnimatedPicture.h"
#include "engine/gfx/Png.h"
#include "game/flow/SelectedCharacter.h"
#include "game/painting/NrbfSaveData.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/CharacterLoader.h"

namespace {
namespace fs = std::filesystem;
using namespace Quillby::Sketchory;
using Clock = std::chrono::steady_clock;

constexpr const char* kCharacter = "Ladybug";
constexpr float kLoopSeconds = 3.0f;

// An engine with the holder and the Ladybug dressed in saved paintings of every body part.
struct PaintedWorld {
    // Sets up in dependency order: engine and holder, then the character and its rig, then the
    // images, then one painting per image saved to disk, and last the rig's AnimationSceneApply.
    // If the character does not load, `rig` stays null, which is what the benchmarks test before
    // using this world.
    PaintedWorld() {
        dir = fs::temp_directory_path() / "sketchory-keepsake-bench";
        // Clears what an earlier run left, so the folder holds only this run's paintings and
        // output files.
        fs::remove_all(dir);
        engine::EngineConfig c;
        c.dataFolder = dir;
        e = std::make_unique<engine::Engine>(c);
        holder = e->CreateObject("SelectedCharacter")->AddComponent<SelectedCharacter>();
        auto loaded = skeleton::LoadCharacter(BenchCharacterFolder(kCharacter));
        if (!loaded) return;
        engine::Object* o = e->CreateObject(kCharacter);
        o->SetParent(&holder->GetObject(), false);
        animation = o->AddComponent<skeleton::SkeletonAnimation>();
        animation->Initialize(loaded.value.skeletonData);
        rig = o->AddComponent<changeSpineTextures>();
        rig->Configure(loaded.value.rig, *loaded.value.skeletonData, {});
        // The same name as the folder under the data folder that the paintings are written to
        // below.
        rig->CharacterLocalPath = kCharacter;
        holder->CurrentCharacter.Reset(rig);
        holder->BuildImages();
        e->RunFrames(1, 1.0 / 60.0);
        for (const auto& image : holder->images) {
            std::vector<uint8_t> px(size_t(image->Width()) * image->Height() * 4);
            // Shaded like the bucket's fill: lighter towards a highlight, darker at the rim.
            const int w = image->Width(), h = image->Height();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The highlight sits at 0.35 of the width and 0.65 of the height, above the
                    // middle because rows run bottom-up.
                    const float dx = float(x) / float(w) - 0.35f, dy = float(y) / float(h) - 0.65f;
                    // Full brightness holds up to a distance of about 0.18 (0.2 / 1.1), and the
                    // floor of 0.5 is reached at about 0.64 (0.7 / 1.1). The colour thus runs from
                    // (250, 70, 50) down to (125, 35, 25). The gradient matters to the encoders,
                    // since a flat fill would compress much more easily.
                    const float shade = std::clamp(1.2f - 1.1f * std::sqrt(dx * dx + dy * dy), 0.5f, 1.0f);
                    uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
                    p[0] = uint8_t(250 * shade), p[1] = uint8_t(70 * shade), p[2] = uint8_t(50 * shade), p[3] = 255;
                }
            SaveData d;
            d.mtexture = engine::EncodePng(px.data(), image->Width(), image->Height(), 4, engine::RowOrder::BottomUp);
            fs::create_directories(dir / kCharacter);
            WriteSaveDataFile(dir / kCharacter / (image->name + ".dat"), d);
        }
        rig->AnimationSceneApply(int(rig->slotBodyParts.size()));
    }
    // Each call starts a new catch of the loop on the one shared skeleton.
    std::unique_ptr<LoopCatcher> Catcher() const {
        return LoopCatcher::Begin(*animation->GetSkeleton(), "", glm::mat4(1.0f), app::kLoopFramesPerSecond, kLoopSeconds);
    }
    LoopCapture Loop() const {
        auto c = Catcher();
        // With 0 this call catches a single pose; 1e9 is meant to cover the whole loop at once, so
        // the result is not tested before Take.
        c->CatchSome(1e9);
        return c->Take();
    }
    fs::path dir;
    std::unique_ptr<engine::Engine> e;
    // These three point at components created through `e`, so they are usable only while the
    // engine lives.
    SelectedCharacter* holder = nullptr;
    skeleton::SkeletonAnimation* animation = nullptr;
    changeSpineTextures* rig = nullptr;
    // As a member it is constructed before the constructor's body runs, so it is in place while
    // the world is built. Declared last, it is destroyed first, before the engine.
    engine::LogCapture quiet;
};

// Built once, on first use. The benchmarks that need it ask for it before their timed loop, so the
// set-up is not measured, and repeated runs of a benchmark do not repeat it.
PaintedWorld& World() {
    static PaintedWorld w;
    return w;
}

// One box around all the poses frames every picture, so scale and position stay fixed through the
// loop. The background colour is the one KeepsakeLoopFiles passes too; keep them equal for the
// results to be comparable.
std::vector<std::vector<uint8_t>> DrawnFrames(const LoopCapture& loop) {
    const WorldBox box = BoxOf(loop.poses);
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& pose : loop.poses) frames.push_back(app::DrawPose(pose, box, app::kLoopSide, app::kLoopSide, {230, 245, 215, 255}));
    return frames;
}

void LoopFramesMemcpy(benchmark::State& state) {
    const size_t bytes = size_t(app::kLoopSide) * app::kLoopSide * 4;
    // 480 x 480 x 4 is 921,600 bytes a frame, about 55 MB for the 60 frames. The 60 is written out
    // here and does not follow kLoopSeconds. Filling both buffers first keeps first-touch page
    // faults out of the timing.
    std::vector<uint8_t> from(bytes * 60, 7), to(from.size());
    for (auto _ : state) {
        for (size_t f = 0; f < 60; ++f) std::memcpy(to.data() + f * bytes, from.data() + f * bytes, bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// The benchmark's own time covers a whole loop, including creating the catcher. `worst` is the
// slowest single call over all iterations of a run, so one interrupted pose is enough to raise it.
void KeepsakeCatchLoop(benchmark::State& state) {
    if (!World().rig) return state.SkipWithError("no character");
    double worst = 0;
    for (auto _ : state) {
        auto catcher = World().Catcher();
        bool done = false;
        while (!done) {
            const auto start = Clock::now();
            done = catcher->CatchSome(0);  // one pose per call
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        benchmark::DoNotOptimize(catcher->Caught());
    }
    state.counters["poses"] = World().Catcher()->Total();
    state.counters["worst_pose_ms"] = worst;
}

void KeepsakeDrawFrames(benchmark::State& state) {
    if (!World().rig) return state.SkipWithError("no character");
    const LoopCapture loop = World().Loop();
    // Times finding the box and allocating the frames as well as drawing; catching the loop is
    // done beforehand.
    for (auto _ : state) benchmark::DoNotOptimize(DrawnFrames(loop));
}

// `settings` go to the writer's constructor after the size and the frame time; the GIF writer gets
// none. Frames are drawn before the loop, so only building the writer, adding frames and finishing
// the file are timed.
template <class Writer, class... Settings>
void Encode(benchmark::State& state, Settings... settings) {
    if (!World().rig) return state.SkipWithError("no character");
    const auto frames = DrawnFrames(World().Loop());
    size_t bytes = 0;
    for (auto _ : state) {
        // Milliseconds per frame in whole numbers: 20 frames per second gives 50, while a rate
        // that does not divide 1000 would be cut, as 30 to 33.
        Writer writer(app::kLoopSide, app::kLoopSide, 1000 / app::kLoopFramesPerSecond, settings...);
        for (const auto& f : frames) writer.Add(f.data());
        bytes = writer.Finish().size();
    }
    state.counters["file_kib"] = double(bytes) / 1024.0;
}
// Lossy at 80, as the keepsake writes it, and the choice not taken: lossless frames.
void KeepsakeEncodeWebp(benchmark::State& state) { Encode<engine::AnimatedWebpWriter>(state, false, 80.0f); }
void KeepsakeEncodeWebpLossless(benchmark::State& state) { Encode<engine::AnimatedWebpWriter>(state, true, 25.0f); }
void KeepsakeEncodeGif(benchmark::State& state) { Encode<engine::AnimatedGifWriter>(state); }

// The catch is done before timing. Each iteration writes to the same two paths, and the counters
// describe the last one.
void KeepsakeLoopFiles(benchmark::State& state) {
    if (!World().rig) return state.SkipWithError("no character");
    const LoopCapture loop = World().Loop();
    app::LoopFilesResult r;
    for (auto _ : state) r = app::WriteLoopFiles(loop, app::kLoopSide, {230, 245, 215, 255}, World().dir / "loop.webp", World().dir / "loop.gif");
    if (!r.error.empty()) return state.SkipWithError(r.error.c_str());
    state.counters["frames"] = r.frames;
    state.counters["webp_kib"] = double(r.webpBytes) / 1024.0;
    state.counters["gif_kib"] = double(r.gifBytes) / 1024.0;
}

void KeepsakePrintablePages(benchmark::State& state) {
    if (!World().rig) return state.SkipWithError("no character");
    double catchMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // One TextureCopies serves both captures, the unpainted pose first and the painted one
        // second.
        TextureCopies textures;
        std::vector<CapturedPose> poses;
        for (bool painted : {false, true})
            poses.push_back(CaptureSetupPose(*World().animation->GetSkeleton(), World().rig->KeepsakeSkin(painted), glm::mat4(1.0f), textures));
        // The clock stops before the pages are written, so main_thread_ms covers the capture alone
        // while the benchmark's time covers both. It holds the last iteration's value, not a mean
        // or a maximum.
        catchMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const std::string error = app::WritePosePages(poses, engine::PaperSize::A4, app::kPagePixels, World().dir / "pages.pdf");
        // Leaving here also keeps file_size below, which throws when the file does not exist, from
        // running after a failed write.
        if (!error.empty()) return state.SkipWithError(error.c_str());
    }
    state.counters["main_thread_ms"] = catchMs;
    state.counters["pdf_kib"] = double(fs::file_size(World().dir / "pages.pdf")) / 1024.0;
}
}  // namespace

// Benchmarks run in registration order by default, so repeating the memcpy gives each keepsake
// figure a yardstick measured just before it, under similar machine conditions.
BENCHMARK(LoopFramesMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(KeepsakeCatchLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(LoopFramesMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(KeepsakeDrawFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(LoopFramesMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(KeepsakeEncodeWebp)->Unit(benchmark::kMillisecond);
BENCHMARK(LoopFramesMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(KeepsakeEncodeWebpLossless)->Unit(benchmark::kMillisecond);
BENCHMARK(LoopFramesMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(KeepsakeEncodeGif)->Unit(benchmark::kMillisecond);
BENCHMARK(LoopFramesMemcpy)->Unit(benchmark::kMillisecond);
// Iterations(3) fixes the count instead of letting the library raise it until the timing settles.
BENCHMARK(KeepsakeLoopFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoopFramesMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(KeepsakePrintablePages)->Unit(benchmark::kMillisecond)->Iterations(3);
