// Pointer event dispatch for the interface. Once per frame (an EarlyUpdate system, so
// game code in Update sees the frame's answer) the primary pointer is cast against every
// root canvas, topmost first: higher canvas sort order on top, then later in drawing
// order (later siblings, children over parents). Only active graphics with raycastTarget
// count, inside the masks above them, outside subtrees hidden by a group fader.
// The object hit and its parents are searched for the nearest enabled PointerHandler
// (press, release, click) and DragHandler (drags past `dragThreshold` pixels). A click
// is a press and a release over the same handler without a drag in between.
//
// One EventSystem per engine, on a persistent object named "EventSystem"; the first
// Canvas creates it. Not a focus or keyboard navigation system; one pointer only.
#pragma once
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class EventSystem : public ComponentOf<EventSystem> {
public:
    float dragThreshold = 10.0f;  // pixels the pointer moves before a press becomes a drag

    // The engine's event system, created on first call; Of returns null when none exists.
    EventSystem() = default;
    EventSystem(const EventSystem& other) : ComponentOf<EventSystem>(other), dragThreshold(other.dragThreshold) {}
    ~EventSystem() override;
    static EventSystem* Ensure(Engine& engine);
    static EventSystem* Of(const Engine& engine);

    // The object of the topmost pointer target at a screen point, or null.
    Object* Raycast(glm::vec2 screen) const;
    // Whether the pointer was over an interface target this frame (measured before the
    // frame's events were handed out, so a panel a click closes still counts).
    bool IsPointerOverInterface() const { return overInterface; }
    Object* PressedObject() const { return pressedObject.Get(); }
    bool IsDragging() const { return dragging; }

    void Process();  // the per-frame dispatch; the engine runs it, tests may call it

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Release(const PointerEventData& e, Object* hit);
    Engine::SystemId systemId = 0;
    bool overInterface = false;
    bool pressActive = false;
    bool dragging = false;
    bool eligibleForClick = false;
    glm::vec2 pressPosition{0.0f}, lastPosition{0.0f};
    Ref<Object> pressedObject;
    Ref<Component> pressHandler;
    std::vector<Ref<Component>> dragCandidates;
    Ref<Component> dragHandler;
};

// For game code that must ignore touches meant for the interface: the current engine's
// event system says the pointer is over an interface target (false without one).
bool IsPointerOverInterface();

// The screen centre of the active interface element named `name` (an object with a
// RectTransform under a root canvas), or nullopt. The headless script's `press NAME`
// uses it through HeadlessPlatform::locate.
std::optional<glm::vec2> LocateInterfaceElement(Engine& engine, const std::string& name);

}  // namespace engine
