// The timed scene switch.
#include "game/flow/LoadScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace daubly {

// Waits out the timer in a routine, checks that the target scene is registered, then replaces the
// current scenes with it.
void LoadScene::Start() { StartRoutine(AfterTime()); }

engine::Routine LoadScene::AfterTime() {
    co_await engine::WaitSeconds{time};
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (!scenes.IsRegistered(SceneName)) {
        engine::Log::Warning("timed switch: no scene \"" + SceneName + "\"");
        co_return;
    }
    scenes.LoadScene(SceneName);
    // The overlay is not added on top of itself when it is the target.
    if (SceneName != "Quillby" && scenes.IsRegistered("Quillby"))
        scenes.LoadSceneAsync("Quillby", engine::LoadSceneMode::Additive);
}

}  // namespace daubly
