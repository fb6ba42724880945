#include "game/ui/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace daubly {
namespace {
constexpr float kRepeatDelay = 0.45f;  // a held direction steps again after this, then every kRepeatEvery
constexpr float kRepeatEvery = 0.2f;
constexpr float kStickFlick = 0.6f;    // stick push that steps the ring; it steps again once back under kStickRest
constexpr float kStickRest = 0.3f;
constexpr float kStickEntersPointer = 0.5f;
constexpr int kSearchEvery = 12;       // frames between searches while nothing is asked (0.2 s)

glm::vec2 Centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

bool Under(const engine::Object* ancestor, engine::Object* o) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

bool AnyKey(const engine::Input& in, bool (engine::Input::*state)(const std::string&) const,
            std::initializer_list<const char*> names) {
    for (const char* n : names)
        if ((in.*state)(n)) return true;
    return false;
}
// What each role answers to, on the keyboard and on a controller.
bool ConfirmDown(const engine::Input& in) {
    return AnyKey(in, &engine::Input::KeyDown, {"return", "keypad enter", "space"}) || in.ButtonDown("a");
}
bool ConfirmHeld(const engine::Input& in) {
    return AnyKey(in, &engine::Input::KeyHeld, {"return", "keypad enter", "space"}) || in.ButtonHeld("a");
}
bool Toggle(const engine::Input& in) {
    return in.KeyDown("tab") || AnyKey(in, &engine::Input::ButtonDown, {"leftshoulder", "rightshoulder", "y"});
}
bool Back(const engine::Input& in) { return in.KeyDown("escape") || in.ButtonDown("b"); }
}  // namespace

std::optional<engine::Rect> FocusRing::FocusedRect() const {
    if (!shown || mode != Mode::Ring || lastCentre.x < 0) return std::nullopt;
    return focusedRect;
}

std::vector<FocusRing::Candidate> FocusRing::Candidates() const {
    std::vector<Candidate> all;
    for (engine::FocusTarget& t : engine::FindFocusTargets(GetEngine())) all.push_back({std::move(t), false});
    engine::EventSystem* events = engine::EventSystem::Of(GetEngine());
    for (FocusPointerArea* a : GetEngine().FindObjectsOfType<FocusPointerArea>()) {
        auto* rt = a->GetObject().GetComponent<engine::RectTransform>();
        if (!rt || !a->IsActiveAndEnabled() || !engine::RootCanvasOf(a->GetObject())) continue;
        const engine::Rect r = engine::ScreenRect(*rt);
        // Covered by a panel (the settings, the gate): out of reach like a covered button.
        engine::Object* hit = events ? events->Raycast(Centre(r)) : nullptr;
        if (hit && !Under(&a->GetObject(), hit)) continue;
        engine::FocusTarget t;
        t.object.Reset(&a->GetObject());
        t.screen = r;
        t.pressPoint = Centre(r);
        all.push_back({t, true});
    }
    return all;
}

std::optional<size_t> FocusRing::Resolve(const std::vector<Candidate>& all) {
    for (size_t i = 0; i < all.size(); ++i)
        if (focusedObject.Get() && all[i].target.object.Get() == focusedObject.Get()) return i;
    // The focused element went (a page turned, a panel closed, a new scene): the nearest one.
    std::vector<engine::Rect> rects;
    for (const Candidate& c : all) rects.push_back(c.target.screen);
    const glm::vec2 from = lastCentre.x >= 0 ? lastCentre : engine::Screen::Size() / 2.0f;
    return engine::NearestTo(rects, from);
}

std::optional<glm::vec2> FocusRing::StepDirection(const engine::Input& in, float dt, bool stickNavigates) {
    auto pressed = [&](const char* key, const char* button) { return in.KeyDown(key) || in.ButtonDown(button); };
    glm::vec2 d(float(pressed("right", "dpright")) - float(pressed("left", "dpleft")),
                float(pressed("up", "dpup")) - float(pressed("down", "dpdown")));
    const glm::vec2 held = FocusPointer::HeldDirection(in);
    if (d != glm::vec2(0.0f)) {
        heldDirection = held != glm::vec2(0.0f) ? held : d;
        repeatIn = kRepeatDelay;
    } else if (held != glm::vec2(0.0f) && held == heldDirection) {
        repeatIn -= dt;
        if (repeatIn <= 0) {
            repeatIn = kRepeatEvery;
            d = held;
        }
    } else {
        heldDirection = held;
    }
    if (stickNavigates) {
        const glm::vec2 s = in.LeftStick();
        if (stickArmed && glm::length(s) > kStickFlick) {
            stickArmed = false;
            if (d == glm::vec2(0.0f))
                d = std::abs(s.x) >= std::abs(s.y) ? glm::vec2(s.x > 0 ? 1 : -1, 0) : glm::vec2(0, s.y > 0 ? 1 : -1);
        } else if (glm::length(s) < kStickRest) {
            stickArmed = true;
        }
    }
    if (d == glm::vec2(0.0f)) return std::nullopt;
    if (d.x != 0 && d.y != 0) d.y = 0;  // one step at a time: across first
    return d;
}

void FocusRing::EnterPointer(const engine::Rect& area) {
    mode = Mode::Pointer;
    // Back where it was when that is still on the area, else its middle.
    const glm::vec2 p = cursor.position;  // edges included: the pointer may rest on one
    if (p.x < area.x || p.x > area.x + area.width || p.y < area.y || p.y > area.y + area.height) cursor.position = Centre(area);
}

void FocusRing::Hide() {
    shown = false;
    mode = Mode::Ring;
    tapHeld = false;
}

void FocusRing::Update() {
    engine::Input& in = GetEngine().GetInput();
    const float dt = GetEngine().Time().unscaledDeltaTime;
    clock += dt;
    const bool ours = pressSent;
    pressSent = false;
    if (in.PointerDown() && !ours) {
        // A finger or the mouse: the ring steps aside until a key or button asks again.
        cursor.pressing = false;
        return Hide();
    }

    const bool confirm = ConfirmDown(in), toggle = Toggle(in);
    const bool stickPushed = glm::length(in.LeftStick()) > kStickEntersPointer;
    if (!shown && !confirm && !toggle && !stickPushed &&
        !AnyKey(in, &engine::Input::KeyDown, {"up", "down", "left", "right"}) &&
        !AnyKey(in, &engine::Input::ButtonDown, {"dpup", "dpdown", "dpleft", "dpright"}))
        return;  // nothing asked for the ring: a touch player pays for no search
    auto anyArea = [](const std::vector<Candidate>& list) {
        return std::any_of(list.begin(), list.end(), [](const Candidate& c) { return c.area; });
    };
    bool hasArea = anyArea(cache);  // as last searched
    const std::optional<glm::vec2> step = mode == Mode::Ring && !tapHeld ? StepDirection(in, dt, !hasArea) : std::nullopt;
    // The search walks every interface tree: done when the ring is asked to act or its element
    // went, else a few times a second (an element covered by a panel gives the ring up then).
    const bool focusGone = !focusedObject.Get() || !focusedObject->ActiveInHierarchy();
    if (!shown || step || confirm || toggle || (mode == Mode::Ring && (stickPushed || focusGone)) ||
        ++sinceSearch >= kSearchEvery) {
        cache = Candidates();
        sinceSearch = 0;
        hasArea = anyArea(cache);
    }
    std::vector<Candidate>& all = cache;

    if (!shown) {
        // The first key or button only shows the ring where it is (or the pointer, for a stick
        // pushed over a canvas); nothing is tapped or moved unseen.
        if (!(step || confirm || toggle || (hasArea && stickPushed))) return;
        shown = true;
        mode = Mode::Ring;
        if (auto i = Resolve(all)) {
            focusedObject = all[*i].target.object;
            focusedRect = all[*i].target.screen;
            lastCentre = Centre(focusedRect);
        }
        if (hasArea && stickPushed)
            for (const Candidate& c : all)
                if (c.area) return EnterPointer(c.target.screen);
        return;
    }

    if (mode == Mode::Pointer) {
        const Candidate* area = nullptr;
        for (const Candidate& c : all)
            if (c.area) area = area ? area : &c;
        if (!area || toggle || Back(in)) {
            cursor.Lift(in);
            mode = Mode::Ring;
            return;
        }
        const bool wasPressing = cursor.pressing;
        engine::Object* areaObject = area->target.object.Get();
        auto* areaRect = areaObject ? areaObject->GetComponent<engine::RectTransform>() : nullptr;
        if (!areaRect) {
            cursor.Lift(in);
            mode = Mode::Ring;
            return;
        }
        cursor.Step(in, engine::ScreenRect(*areaRect), dt, float(engine::Screen::Height()), ConfirmHeld(in) || confirm);
        pressSent = cursor.pressing && !wasPressing;
        return;
    }

    std::optional<size_t> current = Resolve(all);
    if (tapHeld) {
        // The tap lasts while the confirm is held, as a finger resting on a button.
        if (!ConfirmHeld(in)) {
            in.PointerReleased(tapAt);
            tapHeld = false;
        }
        return;
    }
    if (!current) {
        focusedObject.Reset();
        return;
    }
    if (step) {
        // Hidden list entries only along their own list.
        std::vector<engine::Rect> rects;
        std::vector<size_t> index;
        for (size_t i = 0; i < all.size(); ++i) {
            const engine::FocusTarget& t = all[i].target;
            if (i != *current && t.outOfSight && !(t.scroll == all[*current].target.scroll)) continue;
            rects.push_back(t.screen);
            index.push_back(i);
        }
        if (auto pick = engine::NextInDirection(rects, all[*current].target.screen, *step)) {
            const size_t next = index[*pick];
            const engine::FocusTarget chosen = all[next].target;
            focusedObject = chosen.object;
            if (chosen.outOfSight) {
                engine::ScrollIntoView(chosen);
                all = Candidates();  // the list moved under the ring
            }
            current = Resolve(all);
            if (!current) return;
        }
    }
    if (confirm && all[*current].target.outOfSight) {
        // Scrolled away under the ring (a finger dragged the list): back into view, then tapped.
        engine::ScrollIntoView(all[*current].target);
        all = Candidates();
        current = Resolve(all);
        if (!current || all[*current].target.outOfSight) return;
    }
    const Candidate& c = all[*current];
    focusedObject = c.target.object;
    focusedRect = c.target.screen;
    lastCentre = Centre(focusedRect);
    if (confirm && c.area) return EnterPointer(c.target.screen);
    if (confirm) {
        // A finger's tap at the element's tap point, through the same input and event system.
        tapAt = c.target.pressPoint;
        in.PointerPressed(tapAt);
        pressSent = true;
        tapHeld = ConfirmHeld(in);
        if (!tapHeld) in.PointerReleased(tapAt);  // pressed and let go within the frame
        return;
    }
    if (toggle || stickPushed)
        for (const Candidate& a : all)
            if (a.area) return EnterPointer(a.target.screen);
}

void FocusRing::LateUpdate() {
    const float dt = GetEngine().Time().unscaledDeltaTime;
    engine::RectTransform* ringRect = ring.Get();
    engine::RectTransform* pointerRect = pointer.Get();
    engine::Object* focused = focusedObject.Get();
    const bool showRing = shown && mode == Mode::Ring && focused && focused->ActiveInHierarchy();
    const bool showPointer = shown && mode == Mode::Pointer;
    if (ringRect && ringRect->GetObject().ActiveSelf() != showRing) ringRect->GetObject().SetActive(showRing);
    if (pointerRect && pointerRect->GetObject().ActiveSelf() != showPointer) pointerRect->GetObject().SetActive(showPointer);
    engine::Canvas* canvas = ringRect ? engine::RootCanvasOf(ringRect->GetObject()) : nullptr;
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    if (!showRing) drawnValid = false;
    if (showRing && ringRect) {
        // The element's rectangle now, after this frame's tweens (a tool bar sliding in).
        if (auto* rt = focused->GetComponent<engine::RectTransform>()) focusedRect = engine::ScreenRect(*rt);
        if (!drawnValid) {
            drawnRect = focusedRect;
            drawnValid = true;
        } else {
            // A short glide from the element left to the one chosen, so the eye can follow.
            const float k = 1.0f - std::exp(-dt * 18.0f);
            drawnRect.x += (focusedRect.x - drawnRect.x) * k;
            drawnRect.y += (focusedRect.y - drawnRect.y) * k;
            drawnRect.width += (focusedRect.width - drawnRect.width) * k;
            drawnRect.height += (focusedRect.height - drawnRect.height) * k;
        }
        // A gentle breathing of the ring, a little more than a second per breath.
        const float grow = margin + 5.0f * std::sin(clock * 2.0f * 3.14159265f / 1.4f);
        // Kept on the screen: an element at the edge gets the ring's inner part on that side.
        const glm::vec2 screen = engine::Screen::Size() / scale;
        const glm::vec2 lo = glm::max(glm::vec2(drawnRect.x, drawnRect.y) / scale - grow, glm::vec2(0.0f));
        const glm::vec2 hi = glm::min(glm::vec2(drawnRect.x + drawnRect.width, drawnRect.y + drawnRect.height) / scale + grow, screen);
        ringRect->SetAnchors({0, 0}, {0, 0});
        ringRect->SetPivot({0, 0});
        ringRect->SetAnchoredPosition(lo);
        ringRect->SetSizeDelta(glm::max(hi - lo, glm::vec2(0.0f)));
    }
    if (showPointer && pointerRect) {
        pointerRect->SetAnchors({0, 0}, {0, 0});
        pointerRect->SetPivot({0.5f, 0.5f});
        pointerRect->SetAnchoredPosition(cursor.position / scale);
        // Pressed, the pointer shrinks a little, like a finger pressing down.
        const float side = (cursor.pressing ? 0.85f : 1.0f) * (130.0f + 6.0f * std::sin(clock * 2.0f * 3.14159265f / 1.4f));
        pointerRect->SetSizeDelta({side, side});
    }
}

}  // namespace daubly
