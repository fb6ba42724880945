/*
 * Wires the platform, engine, sound, font and scenes together, runs the frames and takes
 * everything down again, with the parts owned by the locals of RunGame. Each frame the platform
 * feeds the engine's input, Tick runs the systems, and the Render system fills one shared draw
 * list that the platform presents and the screen reader can redraw. Process-wide hooks such as the
 * decoder, the font rasteriser and the screen reader are set once the engine exists and cleared
 * before the function returns, since some refer to its locals.
 */
#include "app/cli/Game.h"

#include <cstdio>
#include <memory>

#include "app/cli/FrameStats.h"
#include "app/scenes/ClipCache.h"
#include "app/scenes/PictureCache.h"
#include "app/scenes/ScenePictures.h"
#include "app/scenes/AnimationScene.h"
#include "app/scenes/CharacterTemplate.h"
#include "app/scenes/FocusRingSetup.h"
#include "app/scenes/GameContext.h"
#include "app/scenes/OutsideServicesSetup.h"
#include "app/scenes/OverlayScene.h"
#include "app/scenes/PaintingScene.h"
#include "app/scenes/SceneAssets.h"
#include "app/scenes/SelectionScene.h"
#include "app/scenes/StartupScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/headless/SoftwareRasterizer.h"
#include "engine/backends/sdl2/SdlAudio.h"
#include "engine/backends/sdl2/SdlFont.h"
#include "engine/backends/sdl2/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StopSignals.h"
#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontRasterizer.h"
#include "game/painting/PathUtil.h"

namespace app {
namespace {
// The limit for a headless run that has neither --frames nor a script, and so no end of its own.
constexpr int kHeadlessFallbackFrames = 120;
// Headless runs without --seed use this seed, so that they are reproducible.
constexpr uint32_t kHeadlessDefaultSeed = 1;

void RegisterScenes(engine::Engine& engine, GameContext& context, const Options& options) {
    PrefetchPicturesWhenScenesBuild(engine);
    RegisterStartupScene(engine, context, {options.quiet});
    RegisterSelectionScene(engine, context);
    RegisterPaintingScene(engine, context);
    RegisterAnimationScene(engine, context);
    RegisterOverlayScene(engine, context);
}

// The order of the tests decides when several states hold at once: down wins over up and up over
// held, so a tap pressed and released within one frame reads "down".
const char* PointerState(const engine::Input& input) {
    return input.PointerDown() ? "down" : input.PointerUp() ? "up" : input.PointerHeld() ? "held" : "-";
}

// Empty when no scene is active, so the statistics row can be written all the same.
std::string ActiveSceneName(engine::Engine& engine) {
    engine::Scene* scene = engine.Scenes().ActiveScene();
    return scene ? scene->Name() : std::string();
}
}  // namespace

// Returns 0 after a run, also one ended by a signal, and 2 when the script, the statistics file or
// the --paint character cannot be used. A window that fails to open is no error; the game goes on
// headless.
int RunGame(const Options& options) {
    std::unique_ptr<engine::Platform> platform;
    // A view into `platform`, which owns the object; null means a window. Later code tests this
    // pointer and not options.headless, because a failed window also ends up headless.
    engine::HeadlessPlatform* headless = nullptr;
    std::optional<int> frames = options.frames;

    if (!options.headless) {
        std::string why;
        platform = engine::SdlPlatform::Create(SKETCHORY_PRODUCT_NAME, options.size, &why);
        if (!platform) {
            if (!frames) frames = kHeadlessFallbackFrames;
            std::printf("No display available (%s): running headless for %d frames.\n", why.c_str(), *frames);
        }
    }
    // Reached when headless was asked for and also when the window could not be created.
    if (!platform) {
        engine::HeadlessPlatform::Options ho;
        ho.screenSize = options.size;
        if (!options.scriptFile.empty()) {
            std::string error;
            ho.script = engine::InputScript::Load(options.scriptFile, &error);
            if (!ho.script) {
                std::fprintf(stderr, "sketchory: %s\n", error.c_str());
                return 2;
            }
        } else if (!frames) {
            // With a script and no --frames the limit stays unset, and the loop ends when the
            // script does.
            frames = kHeadlessFallbackFrames;
        }
        ho.screenshotDir = options.screenshotDir;
        // Frame statistics without drawing would flatter every frame.
        ho.renderEveryFrame = options.renderEveryFrame || !options.statsFile.empty();
        auto h = std::make_unique<engine::HeadlessPlatform>(std::move(ho));
        // Taken before the move below, which leaves `h` null.
        headless = h.get();
        headless->locales = options.headlessLocales;
        platform = std::move(h);
    }

    std::unique_ptr<FrameStats> stats;
    if (!options.statsFile.empty()) {
        std::string error;
        stats = FrameStats::Open(options.statsFile, &error);
        if (!stats) {
            std::fprintf(stderr, "sketchory: %s\n", error.c_str());
            return 2;
        }
    }

    engine::EngineConfig config;
    config.dataFolder = options.dataDir.empty() ? engine::SdlPlatform::PreferencePath("Quillby", "Sketchory")
                                                : options.dataDir;
    if (config.dataFolder.empty()) engine::Log::Error("no per-user data folder available; nothing will be kept");
    // With --seed 7 both modes get 7; without it a headless run gets 1 and a window 0.
    config.randomSeed = options.seed.value_or(headless ? kHeadlessDefaultSeed : 0);  // 0: the clock
    config.productName = SKETCHORY_PRODUCT_NAME;
    config.version = SKETCHORY_VERSION;
    engine::Engine engine(config);
    // The same decoder in both modes, so clip lengths agree headless and in a window.
    engine::AudioClip::SetDecoder(std::make_shared<engine::SdlAudioDecoder>());
    std::unique_ptr<engine::AudioDevice> audioDevice;
    if (headless) audioDevice = std::make_unique<engine::HeadlessAudioDevice>();
    else audioDevice = engine::SdlAudioDevice::Open();
    engine::AudioSystem audio(engine, std::move(audioDevice));  // goes before the engine
    // One font for every language; a missing file is reported once and the game runs on
    // without text.
    engine::SetFontRasterizer(engine::SdlFont::Open(FontFile().string()));
    if (headless)
        headless->locate = [&engine](const std::string& name) { return engine::LocateInterfaceElement(engine, name); };

    // Reused for the whole run. The context, the Render system and the screen reader all refer to
    // this one list, so it must outlive the last frame.
    engine::DrawList frame;
    GameContext context{platform.get(), &frame};
    auto updateScreen = [&] {
        glm::ivec2 size = platform->ScreenSize();
        engine::SafeArea safe = platform->GetSafeArea();
        engine::Screen::Set({size.x, size.y, safe.x, safe.y, safe.width, safe.height});
    };
    // Called once by hand because the first scene is loaded before the first Tick; after that the
    // system keeps the size and safe area current.
    updateScreen();
    engine.AddSystem(engine::FramePhase::EarlyUpdate, updateScreen);
    engine.AddSystem(engine::FramePhase::Render, [&] {
        auto start = FrameStats::Clock::now();
        frame.Clear();
        engine::RenderSystem::BuildFrame(engine, frame);
        auto built = FrameStats::Clock::now();
        platform->Present(frame);
        const auto swap = std::chrono::duration_cast<FrameStats::Clock::duration>(
            std::chrono::duration<double>(platform->LastSwapSeconds()));
        // Present's time includes the swap, so the swap is taken out: if building takes 2 ms and
        // Present 10 ms, 6 of them swap, the row gets 2, 4 and 6.
        if (stats) stats->Rendered(built - start, FrameStats::Clock::now() - built - swap, swap);
    });
    // Reading the screen renders the frame just shown in software: the same pixels in a
    // window and headless, and no read-back from the GPU.
    engine::SoftwareRasterizer screenReader(1, 1);
    engine::Screen::SetReader([&](engine::ScreenPixels& out) {
        glm::ivec2 size = platform->ScreenSize();
        screenReader.Resize(size.x, size.y);
        screenReader.Render(frame, [](const engine::Texture* t) { return engine::TexelSourceOf(*t); });
        out.width = screenReader.Width();
        out.height = screenReader.Height();
        out.rgba = screenReader.Pixels();
        return true;
    });
    // Has to come before the LoadNow calls below, which look scenes up by name or build index.
    RegisterScenes(engine, context, options);
    InstallFocusRing(engine);
    InstallCharacterTemplates();
    SetUpOutsideServices(engine, *platform, options.openUrl);
    int status = 0;
    if (!options.paintCharacter.empty()) {
        std::string error;
        if (ChooseCharacterForPainting(engine, options.paintCharacter, &error)) {
            engine.Scenes().LoadNow("Daubly Scene", engine::LoadSceneMode::Single);
            LoadOverlay(engine);
        } else {
            std::fprintf(stderr, "sketchory: %s\n", error.c_str());
            // The loop is skipped but the teardown below still runs, which an early return would
            // miss.
            status = 2;
        }
    } else {
        engine.Scenes().LoadNow(engine.Scenes().NameOfBuildIndex(0), engine::LoadSceneMode::Single);
    }

    // Ctrl-C or SIGTERM ends the loop like a closed window: pending drawings are finished.
    engine::StopSignals::Install();
    platform->whenSuspending = [] { Quillby::Sketchory::PathUtil::WaitForPendingWrites(); };
    int ran = 0;
    // A limit of 0 runs no frame at all.
    while (status == 0 && (!frames || ran < *frames)) {
        if (engine::StopSignals::Requested()) break;
        if (!platform->WaitForNextFrame(engine.GetInput())) break;
        // Started after the wait, so idle time between frames does not count as work, while event
        // handling does.
        if (stats) stats->BeginFrame();
        if (!platform->PumpEvents(engine.GetInput())) break;
        engine.Tick(platform->FrameDelta());
        ++ran;
        if (stats) stats->EndFrame(PointerState(engine.GetInput()), ActiveSceneName(engine));
        // Runs after EndFrame, so the callback's time stays out of this frame's row; the first
        // frame is number 1.
        if (options.afterFrame) options.afterFrame(engine, ran);
        if (engine.QuitRequested()) break;
        // Only without a frame limit: a given or fallback count takes precedence over the script's
        // end.
        if (headless && !frames && headless->ScriptFinished()) break;
    }
    engine.Shutdown();
    stats.reset();  // the summary, before anything else is printed
    Quillby::Sketchory::PathUtil::WaitForPendingWrites();  // drawings still being written are finished
    platform->whenSuspending = nullptr;
    if (engine::StopSignals::Requested())
        std::printf("stopped by signal %d after %d frames; pending drawings written\n", engine::StopSignals::Which(), ran);
    // The reader captures locals by reference and would dangle after the return.
    engine::Screen::SetReader(nullptr);
    engine::SetFontRasterizer(nullptr);  // closes the font with the game, not at static destruction
    // Joins the worker thread, whose last step calls ThreadEnding on the decoder.
    StopClipPrefetch();  // before the decoder it uses goes
    StopPicturePrefetch();
    engine::AudioClip::SetDecoder(nullptr);
    if (headless && status == 0) std::printf("headless run finished after %d frames\n", ran);
    return status;
}

}  // namespace app
