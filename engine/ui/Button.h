// Button: raises onClick when pressed and released over it (no drag in between) while
// interactable. Copies (instantiation) start with no listeners: listeners capture
// whatever they were joined with. Leans on Selectable.
#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Button>(*this); }

    Broadcast onClick;

    // Raises onClick as a click does (nothing when not interactable).
    void Press();
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
