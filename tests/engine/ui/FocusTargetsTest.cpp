// Keyboard and controller navigation as data: the spatial rule over a table of layouts, and
// which elements count as reachable in a real interface (covered, disabled, scrolled out of
// sight) with a tap at the chosen point reaching the same button a finger would.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusTargets.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiWorld;

TEST(FocusTargetsTest, NextInDirectionFollowsTheLaneThenTheCost) {
    // A row of three 100-wide tiles (0, 1, 2), a wide button below the middle one (3), a
    // small button up and to the right, off every lane (4).
    const std::vector<Rect> rects = {
        {0, 500, 100, 100}, {200, 500, 100, 100}, {400, 500, 100, 100}, {150, 200, 200, 80}, {700, 800, 40, 40},
    };
    struct Row {
        size_t from;
        glm::vec2 direction;
        std::optional<size_t> expected;
        const char* why;
    };
    const Row rows[] = {
        {0, {1, 0}, 1, "the neighbour in the row, not the one after it"},
        {1, {-1, 0}, 0, "back along the row"},
        {2, {1, 0}, 4, "nothing in the lane ahead: the cheapest one ahead"},
        {1, {0, -1}, 3, "the wide button below is in the lane"},
        {0, {0, -1}, 3, "and reached from the tile beside it too, across the lane"},
        {3, {0, 1}, 1, "up from the wide button: the tile it overlaps most squarely"},
        {4, {1, 0}, std::nullopt, "nothing further right: no wrap-around"},
        {0, {-1, 0}, std::nullopt, "nothing further left"},
        {2, {0, 1}, 4, "up: the only one above"},
    };
    for (const Row& r : rows) EXPECT_EQ(NextInDirection(rects, rects[r.from], r.direction), r.expected) << r.why;
    EXPECT_EQ(NearestTo(rects, {260, 260}), 3u);
    EXPECT_EQ(NearestTo({}, {0, 0}), std::nullopt);
}

namespace {
// A 1792 x 1008 screen at scale 1: two buttons, a third under a panel, a disabled one, and a
// scroll list of five 100-high entries in a 100 x 250 viewport.
struct Panel : UiWorld {
    Panel() {
        for (auto [name, at] : {std::pair{"Left", glm::vec2(-400, 300)}, {"Right", glm::vec2(-200, 300)},
                                {"Covered", glm::vec2(0, 300)}, {"Disabled", glm::vec2(200, 300)}})
            buttons[name] = Box(name, nullptr, at)->GetObject().AddComponent<Button>();
        buttons["Disabled"]->interactable = false;
        // A child picture inside a button: still that button's tap.
        Box("Icon", &buttons["Left"]->GetObject(), {0, 0}, {40, 40});
        Box("Cover", nullptr, {0, 300}, {300, 300});  // over "Covered", drawn later
        view = Box("View", nullptr, {600, 0}, {100, 250});
        scroll = view->GetObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        RectTransform* content = Box("Content", &view->GetObject(), {0, 0}, {100, 500});
        content->SetPivot({0.5f, 1.0f});
        content->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        scroll->content = content;
        for (int i = 0; i < 5; ++i) {
            RectTransform* entry = Box("Entry" + std::to_string(i), &content->GetObject(), {0, -50.0f - 100.0f * i}, {90, 90});
            entry->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            buttons["Entry" + std::to_string(i)] = entry->GetObject().AddComponent<Button>();
        }
        scroll->SetNormalizedPosition({0, 1});  // the top of the list
        for (auto& [name, b] : buttons) b->onClick.Join([this, n = name] { clicked.push_back(n); });
        Frame();
    }
    const FocusTarget* Find(const std::vector<FocusTarget>& all, const std::string& name) {
        for (const FocusTarget& t : all)
            if (t.object.Get() && t.object->name == name) return &t;
        return nullptr;
    }
    std::map<std::string, Button*> buttons;
    RectTransform* view;
    ScrollRect* scroll;
    std::vector<std::string> clicked;
};
}  // namespace

TEST(FocusTargetsTest, OnlyWhatATapCouldReachIsATargetAndItsTapPointReachesIt) {
    Panel w;
    std::vector<FocusTarget> all = FindFocusTargets(w.engine);
    EXPECT_TRUE(w.Find(all, "Left") && w.Find(all, "Right"));
    EXPECT_FALSE(w.Find(all, "Icon")) << "a child picture is its button's, not a target of its own";
    EXPECT_FALSE(w.Find(all, "Covered")) << "under a panel";
    EXPECT_FALSE(w.Find(all, "Disabled"));
    ASSERT_TRUE(w.Find(all, "Entry0") && w.Find(all, "Entry1"));
    EXPECT_FALSE(w.Find(all, "Entry0")->outOfSight) << "in sight";
    EXPECT_EQ(w.Find(all, "Entry0")->scroll.Get(), w.scroll);
    const FocusTarget* hidden = w.Find(all, "Entry4");
    ASSERT_TRUE(hidden);
    ASSERT_TRUE(hidden->outOfSight) << "out of sight, one scroll away";

    // A tap at each in-sight target's point clicks exactly that button.
    for (const char* name : {"Left", "Right", "Entry1"}) {
        w.clicked.clear();
        w.Click(w.Find(all, name)->pressPoint);
        EXPECT_EQ(w.clicked, std::vector<std::string>{name});
    }
    // Scrolled into view, the hidden entry is in sight and its tap reaches it.
    ScrollIntoView(*hidden);
    w.Frame();
    all = FindFocusTargets(w.engine);
    hidden = w.Find(all, "Entry4");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->outOfSight);
    // Scrolled just far enough: the entry's lower edge on the viewport's (y 379 at scale 1).
    const auto corners = w.view->GetWorldCorners();
    EXPECT_NEAR(hidden->screen.y, corners[0].y, 1e-2f);
    EXPECT_LE(hidden->screen.y + hidden->screen.height, corners[1].y);
    w.clicked.clear();
    w.Click(hidden->pressPoint);
    EXPECT_EQ(w.clicked, std::vector<std::string>{"Entry4"});
}
