// The page-snapping pager: releases settle on the nearest page or, after a flick, the
// next one; page changes are told once; GoToPage; a new screen width keeps the page.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/PageView.h"

using namespace engine;
using uitest::UiWorld;

namespace {
// A 400 x 300 pager in the middle of the screen (x 696..1096) with three pages.
struct PagerWorld : UiWorld {
    PagerWorld() {
        view = Box("pager", nullptr, {0, 0}, {400, 300});
        pager = view->GetObject().AddComponent<PageView>();
        content = Empty("content", &view->GetObject());
        pager->content = content;
        for (int i = 0; i < 3; ++i) pages.push_back(Box("page " + std::to_string(i), &content->GetObject()));
        pager->onPageChanged.Join([this](int p) { heard.push_back(p); });
        Frame();
    }
    // A drag of `dx` pixels slow enough not to count as a flick.
    void SlowDrag(float dx) {
        glm::vec2 from{896, 504};
        Down(from);
        int steps = 40;
        for (int i = 1; i <= steps; ++i) Move(from + glm::vec2(dx * float(i) / float(steps), 0));
        for (int i = 0; i < 10; ++i) Frame();  // held still a moment
        Up(from + glm::vec2(dx, 0));
    }
    void Settle() {
        for (int i = 0; i < 60; ++i) Frame();
    }
    float PageCentre(int i) { return pages[size_t(i)]->WorldCenter().x; }
    RectTransform* view;
    PageView* pager;
    RectTransform* content;
    std::vector<RectTransform*> pages;
    std::vector<int> heard;
};
}  // namespace

TEST(PageViewTest, PagesFillTheViewportSideBySide) {
    PagerWorld w;
    EXPECT_EQ(w.pager->PageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(w.pages[size_t(i)]->Width(), 400, 1e-3f);
        EXPECT_NEAR(w.pages[size_t(i)]->Height(), 300, 1e-3f);
        EXPECT_NEAR(w.PageCentre(i), 896 + 400 * i, 1e-2f) << "page " << i;
    }
    EXPECT_TRUE(w.heard.empty());
}

TEST(PageViewTest, ReleaseSnapsToTheNearestPage) {
    PagerWorld w;
    w.SlowDrag(-150);  // less than half a page
    EXPECT_TRUE(w.pager->IsSnapping());
    w.Settle();
    EXPECT_EQ(w.pager->CurrentPage(), 0);
    EXPECT_NEAR(w.PageCentre(0), 896, 1e-2f) << "back where it was";
    EXPECT_TRUE(w.heard.empty()) << "no change, no notification";

    w.SlowDrag(-250);  // past half a page
    EXPECT_EQ(w.heard, std::vector<int>{1}) << "told at the release";
    w.Settle();
    EXPECT_EQ(w.pager->CurrentPage(), 1);
    EXPECT_NEAR(w.PageCentre(1), 896, 1e-2f);
    EXPECT_EQ(w.heard, std::vector<int>{1}) << "and only once";

    w.SlowDrag(-700);  // beyond the last page
    w.Settle();
    EXPECT_EQ(w.pager->CurrentPage(), 2);
    EXPECT_NEAR(w.PageCentre(2), 896, 1e-2f);
    EXPECT_EQ(w.heard, (std::vector<int>{1, 2}));
}

TEST(PageViewTest, AFlickTurnsOnePageEvenWhenShort) {
    PagerWorld w;
    w.Drag({896, 504}, {796, 504}, 2);  // 100 pixels in two frames
    w.Settle();
    EXPECT_EQ(w.pager->CurrentPage(), 1);
    w.Drag({896, 504}, {996, 504}, 2);
    w.Settle();
    EXPECT_EQ(w.pager->CurrentPage(), 0);
    EXPECT_EQ(w.heard, (std::vector<int>{1, 0}));
}

TEST(PageViewTest, GoToPageAndAScreenChange) {
    PagerWorld w;
    w.pager->GoToPage(2, false);
    EXPECT_NEAR(w.PageCentre(2), 896, 1e-2f) << "immediate";
    w.pager->GoToPage(1);
    EXPECT_TRUE(w.pager->IsSnapping());
    w.Frame();
    EXPECT_GT(w.PageCentre(1), 496 + 1) << "on the way from one page to the left";
    EXPECT_LT(w.PageCentre(1), 896 - 1);
    w.Settle();
    EXPECT_NEAR(w.PageCentre(1), 896, 1e-2f);
    w.pager->GoToPage(7, false);
    EXPECT_EQ(w.pager->CurrentPage(), 2) << "clamped to the last page";
    EXPECT_EQ(w.heard, (std::vector<int>{2, 1, 2}));

    // The pager stretched across the canvas: a narrower screen keeps page 2 in view.
    w.view->SetAnchors({0, 0}, {1, 1});
    w.view->SetSizeDelta({0, 0});
    w.view->SetAnchoredPosition({0, 0});
    w.Frame();
    EXPECT_NEAR(w.PageCentre(2), 896, 1e-2f);
    uitest::SetScreen(1280, 720);
    w.Frame();
    EXPECT_NEAR(w.PageCentre(2), 640, 1e-2f);
    EXPECT_NEAR(w.pages[2]->Width(), 1792, 1e-2f) << "pages as wide as the canvas (1792 units at match 0)";
    EXPECT_EQ(w.pager->CurrentPage(), 2);
}

TEST(PageViewTest, PagesThatScrollUpAndDownShareTheDrags) {
    PagerWorld w;
    // Page 0 is a vertical scroll view of a tall list, as a category page of tiles is.
    auto* list = w.pages[0]->GetObject().AddComponent<ScrollRect>();
    list->horizontal = false;
    list->inertia = false;
    RectTransform* tiles = w.Box("tiles", &w.pages[0]->GetObject(), {0, 0}, {400, 900});
    list->content = tiles;
    list->SetVerticalNormalizedPosition(1);
    float top = list->ContentBounds().y;

    w.Drag({896, 504}, {896, 604}, 10);  // upwards: the list scrolls
    w.Settle();
    EXPECT_NEAR(list->ContentBounds().y, top + 90, 1e-2f) << "followed from the 10-pixel threshold on";
    EXPECT_EQ(w.pager->CurrentPage(), 0);

    w.SlowDrag(-300);  // sideways over the same list: the pager turns
    w.Settle();
    EXPECT_EQ(w.pager->CurrentPage(), 1);
    EXPECT_NEAR(list->ContentBounds().y, top + 90, 1e-2f) << "the list stays put";
}

TEST(PageViewTest, ATapDuringTheGlideLetsItFinish) {
    PagerWorld w;
    w.pager->GoToPage(1);
    w.Frame();
    w.Click({896, 504});
    w.Settle();
    EXPECT_NEAR(w.PageCentre(1), 896, 1e-2f);
}
