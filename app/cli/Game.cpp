#include "app/cli/Game.h"

#include <cstdio>
#include <memory>

#include "app/scenes/GameContext.h"
#include "app/scenes/PlaceholderScene.h"
#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/backends/sdl2/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {
namespace {
constexpr int kHeadlessFallbackFrames = 120;

void RegisterScenes(engine::Engine& engine, GameContext& context) { RegisterPlaceholderScene(engine, context); }
}  // namespace

int RunGame(const Options& options) {
    std::unique_ptr<engine::Platform> platform;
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
            frames = kHeadlessFallbackFrames;
        }
        auto h = std::make_unique<engine::HeadlessPlatform>(std::move(ho));
        headless = h.get();
        if (!options.screenshotDir.empty()) {
            h->screenshot = [](const std::string& name, const engine::DrawList&) {
                engine::Log::Warning("screenshot \"" + name + "\" skipped: the software renderer is not built yet");
            };
        }
        platform = std::move(h);
    }

    engine::EngineConfig config;
    config.dataFolder = options.dataDir.empty() ? engine::SdlPlatform::PreferencePath("Quillby", "Sketchory")
                                                : options.dataDir;
    if (config.dataFolder.empty()) engine::Log::Error("no per-user data folder available; nothing will be kept");
    config.randomSeed = options.seed.value_or(0);
    config.productName = SKETCHORY_PRODUCT_NAME;
    config.version = SKETCHORY_VERSION;
    engine::Engine engine(config);

    engine::DrawList frame;
    GameContext context{platform.get(), &frame};
    engine.AddSystem(engine::FramePhase::Render, [&] {
        platform->Present(frame);
        frame.Clear();
    });
    RegisterScenes(engine, context);
    engine.Scenes().LoadNow(engine.Scenes().NameOfBuildIndex(0), engine::LoadSceneMode::Single);

    int ran = 0;
    while (!frames || ran < *frames) {
        if (!platform->PumpEvents(engine.GetInput())) break;
        engine.Tick(platform->FrameDelta());
        ++ran;
        if (engine.QuitRequested()) break;
        if (headless && !frames && headless->ScriptFinished()) break;
    }
    engine.Shutdown();
    if (headless) std::printf("headless run finished after %d frames\n", ran);
    return 0;
}

}  // namespace app
