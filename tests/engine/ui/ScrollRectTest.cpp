// Scroll views: the normalised position in both directions, drags that move the content
// and stop at its ends, axes that are not scrolled, the glide after a flick.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiWorld;

namespace {
// A 400 x 300 viewport in the middle of the screen (x 696..1096, y 354..654) over a
// 1000 x 1200 content.
struct ScrollWorld : UiWorld {
    ScrollWorld() {
        view = Box("view", nullptr, {0, 0}, {400, 300});
        scroll = view->GetObject().AddComponent<ScrollRect>();
        content = Box("content", &view->GetObject(), {0, 0}, {1000, 1200});
        scroll->content = content;
    }
    Rect Bounds() { return scroll->ContentBounds(); }
    RectTransform* view;
    ScrollRect* scroll;
    RectTransform* content;
};
}  // namespace

TEST(ScrollRectTest, NormalizedPositionPlacesTheContent) {
    ScrollWorld w;
    struct Row { glm::vec2 normalized; float left, bottom; };  // content edges in viewport space
    // The viewport spans x -200..200, y -150..150; 600 and 900 units are hidden.
    const Row rows[] = {
        {{0, 0}, -200, -150},        {{1, 1}, -800, -1050},
        {{0.5f, 0.5f}, -500, -600},  {{0.25f, 1}, -350, -1050},
    };
    for (const Row& r : rows) {
        w.scroll->SetNormalizedPosition(r.normalized);
        EXPECT_NEAR(w.Bounds().x, r.left, 1e-2f) << r.normalized.x;
        EXPECT_NEAR(w.Bounds().y, r.bottom, 1e-2f) << r.normalized.y;
        EXPECT_NEAR(w.scroll->HorizontalNormalizedPosition(), r.normalized.x, 1e-4f);
        EXPECT_NEAR(w.scroll->VerticalNormalizedPosition(), r.normalized.y, 1e-4f);
    }
    w.scroll->SetVerticalNormalizedPosition(1);  // "to the top"
    EXPECT_NEAR(w.Bounds().y + w.Bounds().height, 150, 1e-2f);
    EXPECT_NEAR(w.scroll->HorizontalNormalizedPosition(), 0.25f, 1e-4f) << "the other axis stays";
}

TEST(ScrollRectTest, DraggingMovesTheContentWithinItsEnds) {
    ScrollWorld w;
    w.scroll->inertia = false;
    w.scroll->SetNormalizedPosition({0.5f, 0.5f});
    std::vector<glm::vec2> heard;
    w.scroll->onValueChanged.Join([&](glm::vec2 p) { heard.push_back(p); });
    glm::vec2 start{896, 504};
    // The drag takes over at the threshold: the content then follows the pointer from there.
    w.Down(start);
    w.Move(start + glm::vec2(-20, 0));
    w.Move(start + glm::vec2(-120, 30));
    w.Up(start + glm::vec2(-120, 30));
    EXPECT_NEAR(w.Bounds().x, -500 - 100, 1e-2f);
    EXPECT_NEAR(w.Bounds().y, -600 + 30, 1e-2f);
    EXPECT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back().x, w.scroll->HorizontalNormalizedPosition(), 1e-5f);

    // Far past the ends: the content stops with its right edge at the viewport's right
    // and its top edge at the viewport's top.
    w.Drag(start, start + glm::vec2(-900, -2000), 4);
    EXPECT_NEAR(w.Bounds().x + w.Bounds().width, 200, 1e-2f);
    EXPECT_NEAR(w.Bounds().y + w.Bounds().height, 150, 1e-2f);
    EXPECT_NEAR(w.scroll->HorizontalNormalizedPosition(), 1, 1e-4f);
    EXPECT_NEAR(w.scroll->VerticalNormalizedPosition(), 1, 1e-4f);

    // A vertical-only view ignores the sideways part of a drag.
    w.scroll->horizontal = false;
    w.scroll->SetNormalizedPosition({0.5f, 0.5f});
    w.Drag(start, start + glm::vec2(-100, 100), 4);
    EXPECT_NEAR(w.Bounds().x, -500, 1e-2f);
    EXPECT_GT(w.Bounds().y, -600 + 50);
}

TEST(ScrollRectTest, SmallContentRestsAndAFlickGlidesOn) {
    ScrollWorld w;
    w.content->SetSizeDelta({200, 100});  // smaller than the viewport both ways
    w.Drag({896, 504}, {996, 604}, 4);
    w.Frame();
    EXPECT_NEAR(w.Bounds().x, -100, 1e-2f) << "pivot-centred, like before the drag";
    EXPECT_NEAR(w.Bounds().y, -50, 1e-2f);

    w.content->SetSizeDelta({4000, 1200});
    w.scroll->SetNormalizedPosition({0, 0});
    w.scroll->vertical = false;
    w.Drag({1000, 504}, {800, 504}, 4);  // 50 units a frame
    float atRelease = w.Bounds().x;
    EXPECT_LT(w.scroll->Velocity().x, -1000);
    for (int i = 0; i < 10; ++i) w.Frame();
    float gliding = w.Bounds().x;
    EXPECT_LT(gliding, atRelease - 50) << "still moving after the release";
    for (int i = 0; i < 600 && w.scroll->Velocity() != glm::vec2(0.0f); ++i) w.Frame();
    EXPECT_EQ(w.scroll->Velocity(), glm::vec2(0.0f)) << "and comes to rest";
    float rest = w.Bounds().x;
    w.Frame();
    EXPECT_FLOAT_EQ(w.Bounds().x, rest);

    // A press stops a glide at once.
    w.Drag({1000, 504}, {800, 504}, 4);
    w.Down({900, 504});
    float held = w.Bounds().x;
    w.Frame();
    EXPECT_FLOAT_EQ(w.Bounds().x, held);
}
