// The overlay's loading panel: a full-screen picture with a turning spinner, shown while a
// scene switch runs, over everything else and swallowing taps (no double tap reaches the
// scene below). Inactive when made; the overlay's Settings opens and closes it. As it opens
// over a scene that leads back to the selection screen, that screen's pictures start
// decoding (PictureCache), long before its build takes them.
#pragma once
#include "engine/core/Engine.h"

namespace app {

// Adds the panel ("LoadingPanel") under `overlayCanvas` and returns its object.
engine::Object* AddLoadingPanel(engine::Engine& engine, engine::Object* overlayCanvas);

// On the panel: when it opens over the painting or the animation scene, the selection
// screen comes next (home, or on to the next character: the ways out of them that show
// the panel), half a second or more later. Its pictures decode meanwhile instead of on
// the frame it is built; opened anywhere else it does nothing. The decoding starts on the
// frame after the opening one, which draws (and in a window uploads) the panel itself.
class DecodeSelectionAhead : public engine::ComponentOf<DecodeSelectionAhead> {
protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override { pending = false; }

private:
    bool pending = false;
    long long openedOnFrame = 0;
};

// Turns its object about the view axis, in real time (the panel shows while game time may
// be stopped).
class SpinnerTurn : public engine::ComponentOf<SpinnerTurn> {
public:
    float degreesPerSecond = -180.0f;

protected:
    void Update() override;
};

}  // namespace app
