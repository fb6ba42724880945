// The sound switch and its stored value.
#include "game/ui/SwitchHandler.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

void SwitchHandler::Show(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!switchBtn || !sprite) return;
    if (auto* image = switchBtn->GetComponent<engine::Image>()) image->sprite = sprite;
}

void SwitchHandler::Start() {
    engine::Log::Info("Toggle switch 0");
    const int v = GetEngine().Prefs().GetInt("AudioSetiings");
    engine::Log::Info("volume value from playerpref" + std::to_string(v));
    if (!switchBtn) return;
    // Only a stored 1 means off; any other number slides the knob to 17 and shows the on picture.
    tween::LocalMoveX(switchBtn->GetTransform(), v == 1 ? -17.0f : 17.0f, 0.2f);
    Show(v == 1 ? ToggleOff : ToggleOn);
}

void SwitchHandler::OnSwitchButtonClicked() {
    if (!switchBtn) return;
    engine::Transform& knob = switchBtn->GetTransform();
    tween::KillTweensOf(&knob);
    engine::Preferences* prefs = &GetEngine().Prefs();
    // The comparison is strict, so a knob resting at exactly -14 counts as off, as does the -17
    // set at the start, while 14 and 17 count as on.
    const bool wasOn = knob.LocalPosition().x > -14.0f;
    // The callback captures the preferences and not this component. The picture changes at once,
    // but the value is written only when the slide ends.
    tween::LocalMoveX(knob, wasOn ? -14.0f : 14.0f, 0.2f).OnComplete([prefs, wasOn] {
        prefs->SetInt("AudioSetiings", wasOn ? 1 : 2);
    });
    Show(wasOn ? ToggleOff : ToggleOn);
}
