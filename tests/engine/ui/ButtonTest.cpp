// Buttons: a click is a press and a release over the same button; a drag off it, a
// disabled or hidden button, or a drag that scrolls the view beneath give no click.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiWorld;

namespace {
const glm::vec2 kCentre{896, 504};

struct ButtonWorld : UiWorld {
    ButtonWorld() {
        rect = Box("button", nullptr, {0, 0}, {200, 100});
        button = rect->GetObject().AddComponent<Button>();
        button->onClick.Join([this] { ++clicks; });
    }
    RectTransform* rect;
    Button* button;
    int clicks = 0;
};
}  // namespace

TEST(ButtonTest, PressAndReleaseOverItClicksOnce) {
    ButtonWorld w;
    w.Down(kCentre);
    EXPECT_EQ(w.clicks, 0) << "no click on the press";
    EXPECT_TRUE(w.button->IsPressed());
    w.Frame();
    w.Frame();
    w.Move(kCentre + glm::vec2(5, 3));  // a wobble under the drag threshold
    w.Up(kCentre + glm::vec2(5, 3));
    EXPECT_EQ(w.clicks, 1);
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.clicks, 1) << "one click per press";

    // Pressed and released between two frames still counts once.
    w.engine.GetInput().PointerPressed(kCentre);
    w.engine.GetInput().PointerReleased(kCentre);
    w.Frame();
    EXPECT_EQ(w.clicks, 2);
}

TEST(ButtonTest, NoClickWhenThePointerLeavesOrArrives) {
    ButtonWorld w;
    w.Down(kCentre);
    w.Move(kCentre + glm::vec2(300, 0));
    w.Up(kCentre + glm::vec2(300, 0));
    EXPECT_EQ(w.clicks, 0) << "released off the button";
    EXPECT_FALSE(w.button->IsPressed());
    w.Down(kCentre + glm::vec2(300, 0));
    w.Move(kCentre);
    w.Up(kCentre);
    EXPECT_EQ(w.clicks, 0) << "pressed elsewhere";
}

TEST(ButtonTest, NotInteractableInactiveOrUnderAClosedGroup) {
    ButtonWorld w;
    w.button->interactable = false;
    w.Click(kCentre);
    EXPECT_EQ(w.clicks, 0);
    EXPECT_FLOAT_EQ(w.rect->GetObject().GetComponent<Image>()->StateTint().a, w.button->disabledColor.a);
    EXPECT_FLOAT_EQ(w.rect->GetObject().GetComponent<Image>()->color.a, 1) << "the graphic's own colour is kept";

    w.button->interactable = true;
    auto* group = w.root->AddComponent<CanvasGroup>();
    group->interactable = false;
    w.Click(kCentre);
    EXPECT_EQ(w.clicks, 0) << "a non-interactable group above";
    group->interactable = true;
    w.Click(kCentre);
    EXPECT_EQ(w.clicks, 1);

    // An inactive button on top is skipped: the click lands on the one beneath it.
    RectTransform* over = w.Box("over", nullptr, {0, 0}, {200, 100});  // the last sibling: on top
    int overClicks = 0;
    over->GetObject().AddComponent<Button>()->onClick.Join([&] { ++overClicks; });
    over->GetObject().SetActive(false);
    w.Click(kCentre);
    EXPECT_EQ(w.clicks, 2);
    EXPECT_EQ(overClicks, 0);
    over->GetObject().SetActive(true);
    w.Click(kCentre);
    EXPECT_EQ(w.clicks, 2);
    EXPECT_EQ(overClicks, 1);
}

TEST(ButtonTest, DragOnAButtonScrollsTheViewInsteadOfClicking) {
    UiWorld w;
    RectTransform* view = w.Box("view", nullptr, {0, 0}, {400, 300});
    auto* scroll = view->GetObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = w.Empty("content", &view->GetObject(), {400, 1200});
    scroll->content = content;
    scroll->SetVerticalNormalizedPosition(1);
    RectTransform* buttonRect = w.Box("button", &content->GetObject(), {0, 500}, {200, 100});
    int clicks = 0;
    buttonRect->GetObject().AddComponent<Button>()->onClick.Join([&] { ++clicks; });
    glm::vec2 onButton = buttonRect->WorldCenter();

    float before = content->AnchoredPosition().y;
    w.Drag(onButton, onButton + glm::vec2(0, 60), 6);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(content->AnchoredPosition().y, before + 40) << "the view scrolled";
}
