// The start-up scene until the game's own scenes exist: a spinning, colour-changing
// shape on a bright background, enough to show the window, the frame loop, routines and
// input working. Build index 0, named "Placeholder".
#pragma once
#include "app/scenes/GameContext.h"
#include "engine/core/Engine.h"

namespace app {

void RegisterPlaceholderScene(engine::Engine& engine, GameContext& context);

// The spinning shape; public so scene tests can look at it.
class PlaceholderArt : public engine::ComponentOf<PlaceholderArt> {
public:
    engine::DrawList* frame = nullptr;  // set by the scene
    float degreesPerSecond = 90.0f;
    int colourIndex = 0;
    int presses = 0;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Routine CycleColours();
};

}  // namespace app
