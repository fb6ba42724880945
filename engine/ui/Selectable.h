// The shared base of pressable controls (Button, Toggle): the interactable flag, which
// CanvasGroups above can take away, and the colour tint shown on the target graphic for
// the normal, pressed and disabled states. The tint goes through Graphic::SetStateTint,
// so the colour game code gives the graphic is left alone. Leans on PointerEvents.h.
#pragma once
#include "engine/core/Ref.h"
#include "engine/gfx/Color.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state; the object's own graphic when left empty
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};

    // interactable, and every CanvasGroup above lets it be.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;  // a graphic added after the control is found here
    void OnDisable() override;
    void LateUpdate() override;  // keeps the tint in step with interactable changes
    void ApplyTint();

private:
    bool pressed = false;
};

}  // namespace engine
