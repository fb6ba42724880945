/*
 * Each element eases its own height towards a target set by whether it is on, and the container
 * stacks the heights it finds and resizes itself to their total. Turning an element on activates
 * its content and, if the group asks for it, closes its open siblings. LateUpdate then moves the
 * height and ApplyHeight writes it to the rectangle.
 */
#include "engine/ui/Accordion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectMask.h"

namespace engine {

void Accordion::LayOut() {
    RectTransform* self = GetObject().GetComponent<RectTransform>();
    if (!self) return;
    float y = 0;  // distance below the top edge
    bool first = true;
    for (Object* ch : GetObject().Children()) {
        if (!ch->ActiveSelf() || ch->IsDestroyRequested()) continue;
        auto* element = ch->GetComponent<AccordionElement>();
        auto* rt = ch->GetComponent<RectTransform>();
        if (!element || !rt) continue;
        // The gap goes in front of every element but the first: two elements 60 high with spacing
        // 10 sit at 0 and -70 and give a total of 130.
        if (!first) y += spacing;
        first = false;
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, -y});
        y += rt->Height();
    }
    // Grow or shrink downwards from the top edge.
    glm::vec2 anchoredTop = self->AnchoredPosition() + glm::vec2(0, self->Height() * (1.0f - self->Pivot().y));
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, y);
    // Height() is read again after the resize, so the top edge stays put: with pivot y 0.5,
    // growing from 100 to 130 lowers the position by 15.
    self->SetAnchoredPosition(anchoredTop - glm::vec2(0, self->Height() * (1.0f - self->Pivot().y)));
}

// The current height is not copied; it starts at -1, and Awake measures it for the copy.
AccordionElement::AccordionElement(const AccordionElement& o)
    : Toggle(o), minHeight(o.minHeight), content(o.content), transitionDuration(o.transitionDuration) {}

float AccordionElement::ExpandedHeight() const {
    RectTransform* c = content.Get();
    return minHeight + (c ? c->Height() : 0.0f);
}

void AccordionElement::Awake() {
    Toggle::Awake();
    if (!GetObject().GetComponent<RectMask>()) GetObject().AddComponent<RectMask>();
    height = TargetHeight();
    if (RectTransform* c = content.Get()) c->GetObject().SetActive(IsOn());
    ApplyHeight();
}

void AccordionElement::OnToggled(bool on) {
    if (on) {
        if (RectTransform* c = content.Get()) c->GetObject().SetActive(true);
        if (auto* group = GetObject().Parent() ? GetObject().Parent()->GetComponent<Accordion>() : nullptr;
            group && group->onlyOneOpen)
            for (Object* sibling : GetObject().Parent()->Children())
                if (auto* other = sibling->GetComponent<AccordionElement>(); other && other != this && other->IsOn())
                    other->SetIsOn(false);
    }
    // A disabled or inactive element takes its final height here at once instead of gliding.
    if (transitionDuration <= 0 || !IsActiveAndEnabled()) {
        height = TargetHeight();
        ApplyHeight();
    }
}

void AccordionElement::LateUpdate() {
    Toggle::LateUpdate();
    float target = TargetHeight();
    if (height < 0) height = target;
    if (height != target) {
        float range = std::max(1.0f, std::abs(ExpandedHeight() - minHeight));
        // Speed follows the full travel, so opening takes the same time for any content height:
        // 240 units over 0.3 s at 0.015 s a frame is 12 units a frame. The min and max below land
        // exactly on the target, which ends the animation.
        float step = transitionDuration > 0 ? range * GetEngine().Time().unscaledDeltaTime / transitionDuration : range;
        height = height < target ? std::min(target, height + step) : std::max(target, height - step);
    }
    ApplyHeight();
}

void AccordionElement::ApplyHeight() {
    RectTransform* rt = GetObject().GetComponent<RectTransform>();
    if (rt && height >= 0) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    if (RectTransform* c = content.Get()) {
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetAnchoredPosition({c->AnchoredPosition().x, -minHeight});
    }
    // The content hides once the element has closed all the way.
    if (RectTransform* c = content.Get(); c && !IsOn() && height <= minHeight) c->GetObject().SetActive(false);
}

void AccordionElement::RemapReferences(const CloneMap& map) {
    Toggle::RemapReferences(map);
    map.Remap(content);
}

}  // namespace engine
