/*
 * Turns the engine's pointer input into press, click and drag calls on interface components. Once
 * a frame Process finds the topmost object under the pointer, starts a press, may promote it to a
 * drag, and ends it through Release. The press state is kept between frames, with handlers held as
 * references that are looked up again and checked before use, because a callback may remove or
 * disable them. The live list lets Of find the event system belonging to an engine.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::vector<EventSystem*>& Live() {
    static std::vector<EventSystem*> live;
    return live;
}

bool Usable(const Component* c) { return c && c->IsActiveAndEnabled(); }

// Climbs from the object to the first usable component that implements the role, so a disabled
// handler is passed over in favour of one further up. A null start gives null.
template <class Role>
Component* NearestWithRole(Object* from) {
    for (Object* o = from; o; o = o->Parent())
        for (auto& c : o->Components())
            if (dynamic_cast<Role*>(c.get()) && Usable(c.get())) return c.get();
    return nullptr;
}

bool InsideClip(const UiNode& node, glm::vec2 p) {
    if (!node.clipped) return true;
    const Rect& r = node.clip;
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace

EventSystem* EventSystem::Of(const Engine& engine) {
    for (EventSystem* e : Live())
        if (&e->GetEngine() == &engine && !e->GetObject().IsDestroyRequested()) return e;
    return nullptr;
}

EventSystem* EventSystem::Ensure(Engine& engine) {
    if (EventSystem* e = Of(engine)) return e;
    Object* o = engine.CreateObject("EventSystem", &engine.Scenes().PersistentScene());
    return o->AddComponent<EventSystem>();
}

void EventSystem::Awake() {
    Live().push_back(this);
    systemId = GetEngine().AddSystem(FramePhase::EarlyUpdate, [this] {
        if (IsActiveAndEnabled()) Process();
    });
}

// Erasing again after OnDestroy is harmless: an entry that is already gone is simply not found.
EventSystem::~EventSystem() { std::erase(Live(), this); }

void EventSystem::OnDestroy() {
    // The system's callback captures this, so it has to be removed before the component goes away.
    GetEngine().RemoveSystem(systemId);
    std::erase(Live(), this);
}

Object* EventSystem::Raycast(glm::vec2 screen) const {
    Object* top = nullptr;
    for (Canvas* canvas : Canvas::RootCanvases(GetEngine())) {
        canvas->Walk([&](const UiNode& node) {
            if (!node.reachable || !InsideClip(node, screen)) return;
            for (Graphic* g : node.object->GetComponents<Graphic>())
                if (g->Enabled() && g->raycastTarget && g->IsRaycastHit(screen)) {
                    top = node.object;  // later in drawing order is on top
                    // This leaves the visitor for one node; the walk continues, and a later hit
                    // replaces this one.
                    return;
                }
        });
    }
    return top;
}

void EventSystem::Process() {
    Input& in = GetEngine().GetInput();
    PointerEventData e;
    e.position = in.PointerPosition();
    e.deltaTime = GetEngine().Time().unscaledDeltaTime;
    // Movement counts only during a press, so lastPosition from before the press does not matter.
    e.delta = pressActive ? e.position - lastPosition : glm::vec2(0.0f);
    e.pressPosition = pressPosition;
    Object* hit = Raycast(e.position);
    overInterface = hit != nullptr;

    if (in.PointerDown()) {
        if (pressActive) Release(e, hit);  // a press whose release never arrived
        pressActive = true;
        dragging = false;
        eligibleForClick = true;
        pressPosition = e.pressPosition = e.position;
        e.delta = glm::vec2(0.0f);
        pressedObject.Reset(hit);
        e.pressedObject = hit;
        pressHandler.Reset(NearestWithRole<PointerHandler>(hit));
        dragCandidates.clear();
        dragHandler.Reset();
        // Candidates are collected from the hit object upwards, so the nearest one comes first in
        // both searches below.
        for (Object* o = hit; o; o = o->Parent())
            for (auto& c : o->Components())
                if (dynamic_cast<DragHandler*>(c.get()) && Usable(c.get())) dragCandidates.emplace_back(c.get());
        if (auto* h = dynamic_cast<PointerHandler*>(pressHandler.Get())) h->OnPointerDown(e);
        for (auto& c : dragCandidates)
            if (auto* d = dynamic_cast<DragHandler*>(c.Get())) d->OnInitializePotentialDrag(e);
    }
    e.pressedObject = pressedObject.Get();

    if (pressActive && !dragging && !dragCandidates.empty() &&
        glm::length(e.position - pressPosition) >= dragThreshold) {
        glm::vec2 d = e.position - pressPosition;
        // The larger axis decides and a tie counts as horizontal: a move of (8, 3) is offered as
        // horizontal, (3, -8) as vertical.
        bool horizontal = std::abs(d.x) >= std::abs(d.y);
        Component* chosen = nullptr;
        for (auto& c : dragCandidates)
            if (auto* h = dynamic_cast<DragHandler*>(c.Get()); h && Usable(c.Get()) && h->TakesDrag(horizontal)) {
                chosen = c.Get();
                break;
            }
        // When no candidate takes this direction, the nearest usable one gets the drag anyway.
        if (!chosen)
            for (auto& c : dragCandidates)
                if (Usable(c.Get())) {
                    chosen = c.Get();
                    break;
                }
        if (chosen) {
            dragging = true;
            // A press that has become a drag no longer clicks, even if it ends over the same
            // handler.
            eligibleForClick = false;
            dragHandler.Reset(chosen);
            dynamic_cast<DragHandler*>(chosen)->OnBeginDrag(e);
        }
    }
    // Runs in the same frame as OnBeginDrag too, so the movement that crossed the threshold is
    // also delivered as a drag step.
    if (dragging && e.delta != glm::vec2(0.0f))
        if (auto* d = dynamic_cast<DragHandler*>(dragHandler.Get()); d && Usable(dragHandler.Get())) d->OnDrag(e);

    // Handled after the press block, so a press and release arriving in one frame still make a
    // click.
    if (in.PointerUp() && pressActive) Release(e, hit);
    lastPosition = e.position;
}

void EventSystem::Release(const PointerEventData& e, Object* hit) {
    auto* press = dynamic_cast<PointerHandler*>(pressHandler.Get());
    if (press && Usable(pressHandler.Get())) {
        press->OnPointerUp(e);
        // Handlers are compared, not hit objects, so pressing on one child of a control and
        // releasing on another still clicks. Releasing over nothing gives null, which does not
        // match.
        if (eligibleForClick && NearestWithRole<PointerHandler>(hit) == pressHandler.Get()) press->OnPointerClick(e);
    }
    if (dragging)
        if (auto* d = dynamic_cast<DragHandler*>(dragHandler.Get()); d && Usable(dragHandler.Get())) d->OnEndDrag(e);
    // Cleared after the callbacks, which still need the handlers and flags; the next press starts
    // from an empty state.
    pressActive = dragging = eligibleForClick = false;
    pressHandler.Reset();
    dragHandler.Reset();
    dragCandidates.clear();
    pressedObject.Reset();
}

bool IsPointerOverInterface() {
    if (!Engine::HasCurrent()) return false;
    EventSystem* e = EventSystem::Of(Engine::Current());
    return e && e->IsPointerOverInterface();
}

// Takes the first object of that name that has a RectTransform and lies under an enabled canvas;
// others with the same name are skipped.
std::optional<glm::vec2> LocateInterfaceElement(Engine& engine, const std::string& name) {
    for (Object* o : engine.FindAll(name)) {
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt || !RootCanvasOf(*o)) continue;
        return rt->WorldCenter();
    }
    return std::nullopt;
}

}  // namespace engine
