// The start-up scene until the game's own scenes exist: a camera, a textured quad, a
// spinning, colour-changing shape, a title and a button ("Play Button") that clicks and
// turns the spin around. Enough to show the window, the frame loop, routines, rendering,
// interface, text, sound and input working. Build index 0, named "Placeholder".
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
    void Reverse();  // the button's click

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine CycleColours();
    void ShowColour();
};

}  // namespace app
