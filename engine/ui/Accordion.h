// An expandable accordion: an Accordion stacks its AccordionElement children from its
// top edge downwards, each as tall as it is now, and sizes itself to hold them (so it
// can be a ScrollRect's content). An AccordionElement is a Toggle: its header is the
// rectangle's top `minHeight` units; when on, it grows to show its `content` (placed
// full width beneath the header, as tall as its own height), when off it shrinks back and hides it, gliding over transitionDuration
// (real time) and clipping what does not fit yet. onValueChanged is the open/closed
// notification. With onlyOneOpen, opening one element closes the others.
#pragma once
#include <memory>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace engine {

class Accordion : public ComponentOf<Accordion> {
public:
    bool onlyOneOpen = true;
    float spacing = 0.0f;

    // Re-stacks the elements now (it also happens every frame).
    void LayOut();

protected:
    void LateUpdate() override { LayOut(); }
};

class AccordionElement : public Toggle {
public:
    AccordionElement() = default;
    AccordionElement(const AccordionElement& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<AccordionElement>(*this); }

    float minHeight = 60.0f;            // the header's height; the element's height when closed
    Ref<RectTransform> content;         // shown below the header while open
    float transitionDuration = 0.3f;    // 0: jump

    // The height when open: the header plus the content's height.
    float ExpandedHeight() const;
    float CurrentHeight() const { return height; }
    bool IsAnimating() const { return height != TargetHeight(); }

    void RemapReferences(const CloneMap& map) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnToggled(bool on) override;

private:
    float TargetHeight() const { return IsOn() ? ExpandedHeight() : minHeight; }
    void ApplyHeight();
    float height = -1.0f;  // not yet measured
};

}  // namespace engine
