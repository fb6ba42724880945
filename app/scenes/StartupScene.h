// The start-up scene (build index 0, "Splash"): the splash picture sequence over its
// background and music while the selection screen loads in the background, and the
// process-wide service object with its configuration variants. When the sequence has
// played once the selection screen comes in (Splash::CheckOver).
#pragma once
#include <memory>
#include <vector>

#include "app/scenes/GameContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "game/flow/Splash.h"

namespace app {

struct StartupOptions {
    bool quietLog = false;  // the engine's log off, as the phone build has it
};
void RegisterStartupScene(engine::Engine& engine, GameContext& context, StartupOptions options = {});

// Shows `frames` one after another, `framesPerSecond`, once; then tells the splash.
class SplashSequence : public engine::ComponentOf<SplashSequence> {
public:
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    float framesPerSecond = 8.0f;
    engine::Ref<engine::Image> image;
    engine::Ref<Quillby::Sketchory::Splash> splash;

protected:
    void Update() override;

private:
    float elapsed = 0.0f;
};

}  // namespace app
