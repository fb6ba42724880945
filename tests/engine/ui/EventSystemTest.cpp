// Pointer hits: the topmost target wins (later siblings, children, higher canvas sort
// order), group faders and inactive or non-target graphics let the pointer through,
// masks cut hits off, and the over-interface query and the element locator.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

using namespace engine;
using uitest::UiWorld;

namespace {
// The middle of the 1792 x 1008 test screen. At canvas scale 1 an offset added to it reads the
// same in pixels and in canvas units.
const glm::vec2 kCentre{896, 504};
}

// The probes are picked so that overlaps decide the result. Measured from the centre, back spans
// -150..150 both ways, front x 0..100, and child x -125..-75. (50, 0) therefore lies in front and
// back, (-100, 0) in child and back, (0, 120) in back alone, and (400, 0) in none.
TEST(EventSystemTest, TopmostTargetWins) {
    UiWorld w;
    RectTransform* back = w.Box("back", nullptr, {0, 0}, {300, 300});
    RectTransform* front = w.Box("front", nullptr, {50, 0}, {100, 100});
    RectTransform* child = w.Box("child of back", &back->GetObject(), {-100, 0}, {50, 50});
    EventSystem& events = w.Events();
    EXPECT_EQ(events.Raycast(kCentre + glm::vec2(50, 0)), &front->GetObject()) << "later sibling over earlier";
    EXPECT_EQ(events.Raycast(kCentre + glm::vec2(-100, 0)), &child->GetObject()) << "child over its parent";
    EXPECT_EQ(events.Raycast(kCentre + glm::vec2(0, 120)), &back->GetObject());
    EXPECT_EQ(events.Raycast(kCentre + glm::vec2(400, 0)), nullptr);

    // A second canvas created later but sorted lower stays beneath; raised, it is on top.
    Object* other = w.engine.CreateObject("Other canvas");
    Canvas* otherCanvas = other->AddComponent<Canvas>();
    otherCanvas->overlayOrder = -1;
    // Large enough (500 units each way) to lie over the probe point, so from here on the canvas
    // order alone decides between cover and front.
    RectTransform* cover = w.Box("cover", other, {0, 0}, {1000, 1000});
    EXPECT_EQ(events.Raycast(kCentre + glm::vec2(50, 0)), &front->GetObject());
    otherCanvas->overlayOrder = 5;
    EXPECT_EQ(events.Raycast(kCentre + glm::vec2(50, 0)), &cover->GetObject());
}

TEST(EventSystemTest, PointerPassesThroughWhatIsNotATarget) {
    struct Row {
        const char* what;
        // Receives the panel for rows whose name starts with "group", otherwise the front box, so
        // the wording of `what` affects the test.
        std::function<void(Object& front)> change;
        // False means the pointer must fall through to the back box rather than hit nothing.
        bool frontHit;
    };
    const Row rows[] = {
        {"plain", [](Object&) {}, true},
        {"inactive", [](Object& o) { o.SetActive(false); }, false},
        {"not a raycast target", [](Object& o) { o.GetComponent<Image>()->raycastTarget = false; }, false},
        {"graphic disabled", [](Object& o) { o.GetComponent<Image>()->SetEnabled(false); }, false},
        {"group that does not block",
         [](Object& o) { o.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"group faded out and not interactable",
         [](Object& o) {
             // Both settings are needed to let the pointer through. The two rows after this one
             // apply them singly and still expect the front box to be hit.
             auto* g = o.AddComponent<CanvasGroup>();
             g->alpha = 0;
             g->interactable = false;
         },
         false},
        {"group faded out but interactable", [](Object& o) { o.AddComponent<CanvasGroup>()->alpha = 0; }, true},
        {"group not interactable but visible", [](Object& o) { o.AddComponent<CanvasGroup>()->interactable = false; },
         true},
    };
    for (const Row& row : rows) {
        // A fresh world per row keeps one row's change from leaking into the next.
        UiWorld w;
        RectTransform* back = w.Box("back", nullptr, {0, 0}, {300, 300});
        Object* panel = &w.Empty("panel", nullptr, {300, 300})->GetObject();
        // A child of the panel, so a group added to the panel has to act on its descendants to
        // change this hit.
        RectTransform* front = w.Box("front", panel, {0, 0}, {100, 100});
        // Groups act on the panel above the front box, the rest on the box itself.
        row.change(std::string(row.what).rfind("group", 0) == 0 ? *panel : front->GetObject());
        Object* hit = w.Events().Raycast(kCentre);
        EXPECT_EQ(hit, row.frontHit ? &front->GetObject() : &back->GetObject()) << row.what;
    }
}

TEST(EventSystemTest, MasksCutHitsOff) {
    UiWorld w;
    RectTransform* window = w.Empty("window", nullptr, {200, 200});
    window->GetObject().AddComponent<RectMask>();
    // The box reaches 300 units either side of the centre but the mask only 100, so 90 is inside
    // both and 150 is inside the box alone.
    RectTransform* wide = w.Box("wide", &window->GetObject(), {0, 0}, {600, 100});
    EXPECT_EQ(w.Events().Raycast(kCentre + glm::vec2(90, 0)), &wide->GetObject());
    EXPECT_EQ(w.Events().Raycast(kCentre + glm::vec2(150, 0)), nullptr) << "outside the mask";
}

TEST(EventSystemTest, OverInterfaceQueryAndLocator) {
    UiWorld w;
    RectTransform* box = w.Box("Play Button", nullptr, {200, -100}, {80, 40});
    // The query takes no position and answers for wherever the last Move left the pointer.
    w.Move(kCentre + glm::vec2(200, -100));
    EXPECT_TRUE(IsPointerOverInterface());
    w.Move(kCentre);
    EXPECT_FALSE(IsPointerOverInterface());

    auto at = LocateInterfaceElement(w.engine, "Play Button");
    ASSERT_TRUE(at.has_value());
    // The locator reports the element's centre in screen pixels.
    EXPECT_NEAR(at->x, 896 + 200, 1e-3f);
    EXPECT_NEAR(at->y, 504 - 100, 1e-3f);
    box->GetObject().SetActive(false);
    EXPECT_FALSE(LocateInterfaceElement(w.engine, "Play Button").has_value());
    EXPECT_FALSE(LocateInterfaceElement(w.engine, "Nothing").has_value());
}
