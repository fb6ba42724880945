/*
 * Turns pointer presses and the interactable state into a tint on the target graphic. Presses,
 * releases and disabling apply it at once; LateUpdate repeats it to catch changes made elsewhere.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(GetObject()).interactable; }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic.Reset(GetObject().GetComponent<Graphic>());
    ApplyTint();
}

void Selectable::Start() {
    if (!targetGraphic) targetGraphic.Reset(GetObject().GetComponent<Graphic>());
    ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    ApplyTint();
}

// Does not ask IsInteractable, so a control made non-interactable during a press is still
// released.
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed = false;
    ApplyTint();
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Disabled wins over pressed.
    g->SetStateTint(!IsInteractable() ? disabledColor : pressed ? pressedColor : normalColor);
}

void Selectable::RemapReferences(const CloneMap& map) { map.Remap(targetGraphic); }

}  // namespace engine
