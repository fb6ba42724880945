/*
 * Both setters return early when the value is unchanged; otherwise they store it, update the
 * graphic and call OnToggled, and SetIsOn alone then raises the event.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Object.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    ShowGraphic();
    OnToggled(on);
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    if (on == isOn) return;
    isOn = on;
    ShowGraphic();
    OnToggled(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) {
        Color t = g->StateTint();
        // Only alpha carries the on/off state, so the tint's colour is kept.
        t.a = isOn ? 1.0f : 0.0f;
        g->SetStateTint(t);
    }
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(graphic);
}

}  // namespace engine
