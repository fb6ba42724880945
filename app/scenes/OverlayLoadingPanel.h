// The overlay's loading panel: a full-screen picture with a turning spinner, shown while a
// scene switch runs, over everything else and swallowing taps (no double tap reaches the
// scene below). Inactive when made; the overlay's Settings opens and closes it.
#pragma once
#include "engine/core/Engine.h"

namespace app {

// Adds the panel ("LoadingPanel") under `overlayCanvas` and returns its object.
engine::Object* AddLoadingPanel(engine::Engine& engine, engine::Object* overlayCanvas);

// Turns its object about the view axis, in real time (the panel shows while game time may
// be stopped).
class SpinnerTurn : public engine::ComponentOf<SpinnerTurn> {
public:
    float degreesPerSecond = -180.0f;

protected:
    void Update() override;
};

}  // namespace app
