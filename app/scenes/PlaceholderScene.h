// The start-up scene until the game's own scenes exist: a camera, a textured quad and a
// spinning, colour-changing shape that turns the other way when tapped. Enough to show
// the window, the frame loop, routines, rendering and input working. Build index 0,
// named "Placeholder".
#pragma once
#include "app/scenes/GameContext.h"
#include "engine/core/Engine.h"

namespace app {

void RegisterPlaceholderScene(engine::Engine& engine, GameContext& context);

// The spinning shape; public so scene tests can look at it.
class PlaceholderArt : public engine::ComponentOf<PlaceholderArt> {
public:
    float degreesPerSecond = 90.0f;
    int colourIndex = 0;
    int presses = 0;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine CycleColours();
    void ShowColour();
};

}  // namespace app
