// Toggle: an on/off control. A click flips isOn; every change of isOn, by click or by
// SetIsOn, raises onValueChanged with the new value (SetIsOnWithoutNotify stays quiet).
// `graphic` (the checkmark) is shown only while on. No toggle groups. Copies start with
// no listeners. Leans on Selectable.
#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    Toggle() = default;
    Toggle(const Toggle& other) : Selectable(other), graphic(other.graphic), isOn(other.isOn) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Toggle>(*this); }

    Ref<Graphic> graphic;          // shown while on
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);               // raises onValueChanged when the value changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& e) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    virtual void OnToggled(bool on) {}  // after isOn changed, before the listeners

private:
    void ShowGraphic();
    bool isOn = false;
};

}  // namespace engine
