// SwitchHandler: the on/off switch of the sound setting "AudioSetiings" (1 off, 2 on,
// absent shows on). The knob rests at x -17 (off) or 17 (on) once the scene has started,
// and at -14 or 14 after a press; a press is judged by the knob's momentary position
// (greater than -14: it was on), so a press during the knob's 0.2 s slide works too.
// The value is stored when the slide completes. The on and off pictures are the
// language panel's toggle sprites, given by the scene.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"

namespace engine {
class Object;
}

class SwitchHandler : public engine::ComponentOf<SwitchHandler> {
public:
    int switchState = 1;                  // not read
    engine::Object* switchBtn = nullptr;  // the knob, with an image
    std::shared_ptr<engine::Sprite> ToggleOn, ToggleOff;

    void OnSwitchButtonClicked();

protected:
    void Start() override;

private:
    void Show(const std::shared_ptr<engine::Sprite>& sprite);
};
