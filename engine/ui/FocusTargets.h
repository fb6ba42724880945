// Keyboard and controller navigation over the interface, as data: which elements a tap
// could reach now, and which one lies next in a direction. Drawing a focus ring and
// pressing the chosen element are the caller's (a tap is synthesised through Input, so it
// takes the same path as a finger). Leans on Canvas (the walk) and EventSystem (raycasts).
#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/gfx/Sprite.h"

namespace engine {

class Component;
class Engine;
class Object;
class RectTransform;
class ScrollRect;

struct FocusTarget {
    Ref<Object> object;        // the handler's object (a button, a toggle, a tile)
    Ref<Component> handler;    // the PointerHandler a tap at pressPoint reaches
    Rect screen;               // its rectangle in screen pixels (origin lower left)
    glm::vec2 pressPoint{0.0f};  // where a tap reaches it; inside `screen`
    Ref<ScrollRect> scroll;    // the scroll view it sits in, if any
    bool outOfSight = false;   // in `scroll`, its centre scrolled out of the viewport
};

// Every element a tap would reach: each enabled, interactable PointerHandler above a
// pointer-target graphic whose centre the event system's raycast gives to that handler
// (so covered, hidden and faded-out elements drop out), plus the entries of scroll views
// scrolled out of sight (`outOfSight`; ScrollIntoView brings them back). One target per
// handler, in drawing order.
std::vector<FocusTarget> FindFocusTargets(Engine& engine);

// Scrolls `target.scroll` at once so the target's rectangle lies inside the viewport.
// A ring steps onto an out-of-sight entry only from an entry of the same list, so a list's
// hidden end is reached by going along the list, never from beside it.
void ScrollIntoView(const FocusTarget& target);

// The spatial rule. From the rectangle `from`, the next one in `direction` (a unit step:
// (1,0) right, (0,1) up, ...) among `rects`: only rectangles whose centre lies ahead of
// `from`'s centre count; those overlapping `from` across the direction (in its lane) win
// over the rest; among equals the lowest cost wins, cost = distance ahead between the
// centres + twice the sideways distance. nullopt when nothing lies ahead (no wrap-around).
std::optional<size_t> NextInDirection(const std::vector<Rect>& rects, const Rect& from, glm::vec2 direction);

// The screen rectangle a rectangle transform covers (the box around its corners).
Rect ScreenRect(const RectTransform& rt);

// The rectangle whose centre is nearest to `point`; nullopt for none.
std::optional<size_t> NearestTo(const std::vector<Rect>& rects, glm::vec2 point);

}  // namespace engine
