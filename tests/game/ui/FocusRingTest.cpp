// The focus ring driven frame by frame in a small real interface: the first key only shows
// it, a held Enter is a finger resting on the button (clicked when let go), a touch hides the
// ring and the next key brings it back where it was, a covered element hands the ring to its
// nearest neighbour, and the pointer mode's way in, its bounds and its ways out.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/FocusRing.h"

namespace {
// A 1000 x 600 screen at one pixel per canvas unit: buttons A (left) and B (right) on the top
// row, a pointer area (400 x 200, centred at 500, 200) below them.
struct World {
    World() {
        engine::Screen::Set({1000, 600, 0, 0, 1000, 600});
        engine::Object* ui = e.CreateObject("Ui");
        ui->AddComponent<engine::Canvas>();
        for (auto [name, x] : {std::pair{"A", 300.0f}, {"B", 700.0f}}) {
            engine::RectTransform* r = engine::CreateUiObject(e, name, ui);
            r->SetAnchors({0, 0}, {0, 0});
            r->SetAnchoredPosition({x, 450});
            r->GetObject().AddComponent<engine::Image>();
            auto* b = r->GetObject().AddComponent<engine::Button>();
            b->onClick.Join([this, n = std::string(name)] { clicks.push_back(n); });
            buttons[name] = b;
        }
        area = engine::CreateUiObject(e, "Area", ui);
        area->SetAnchors({0, 0}, {0, 0});
        area->SetAnchoredPosition({500, 200});
        area->SetSizeDelta({400, 200});
        area->GetObject().AddComponent<daubly::FocusPointerArea>();

        engine::Object* top = e.CreateObject("RingCanvas");
        top->AddComponent<engine::Canvas>()->overlayOrder = 100;
        ring = top->AddComponent<daubly::FocusRing>();
        ring->ring = engine::CreateUiObject(e, "Ring", top);
        ring->pointer = engine::CreateUiObject(e, "Pointer", top);
        Frame();
    }
    void Frame() { e.Tick(1.0 / 60.0); }
    void Key(const char* k) { in().KeyPressed(k), in().KeyReleased(k), Frame(), Frame(); }
    engine::Input& in() { return e.GetInput(); }
    std::string Focused() { return ring->Focused() && ring->FocusedRect() ? ring->Focused()->name : "-"; }

    engine::Engine e;
    std::map<std::string, engine::Button*> buttons;
    engine::RectTransform* area;
    daubly::FocusRing* ring;
    std::vector<std::string> clicks;
};
}  // namespace

TEST(FocusRingTest, TapsLikeAFingerAndStepsAsideForOne) {
    World w;
    w.Key("left");
    EXPECT_TRUE(w.ring->Shown());
    EXPECT_EQ(w.Focused(), "Area") << "the first key only shows the ring, on what is nearest the middle";
    w.Key("up");
    EXPECT_EQ(w.Focused(), "A") << "up from the area: A and B both overlap its lane, A is nearer";
    w.Key("right");
    EXPECT_EQ(w.Focused(), "B");

    // Enter held: pressed as a resting finger, clicked only when let go.
    w.in().KeyPressed("return");
    w.Frame(), w.Frame();
    EXPECT_TRUE(w.buttons["B"]->IsPressed());
    EXPECT_TRUE(w.clicks.empty());
    w.in().KeyReleased("return");
    w.Frame(), w.Frame();
    EXPECT_EQ(w.clicks, std::vector<std::string>{"B"});
    EXPECT_FALSE(w.buttons["B"]->IsPressed());

    // A real touch elsewhere hides the ring; the next key shows it where it was.
    w.in().PointerPressed({50, 50}), w.Frame();
    w.in().PointerReleased({50, 50}), w.Frame();
    EXPECT_FALSE(w.ring->Shown());
    EXPECT_FALSE(w.ring->ring->GetObject().ActiveSelf()) << "nothing drawn";
    w.Key("left");
    EXPECT_EQ(w.Focused(), "B") << "shown again without moving";

    // B covered by a panel: the ring goes to the element still in reach nearest to B (the
    // area's middle is 320 away, A 400).
    engine::RectTransform* cover = engine::CreateUiObject(w.e, "Cover", w.buttons["B"]->GetObject().Parent());
    cover->SetAnchors({0, 0}, {0, 0});
    cover->SetAnchoredPosition({700, 450});
    cover->SetSizeDelta({300, 300});
    cover->GetObject().AddComponent<engine::Image>();
    for (int i = 0; i < 12; ++i) w.Frame();  // noticed within 0.2 s
    EXPECT_EQ(w.Focused(), "Area");
    EXPECT_EQ(w.clicks, std::vector<std::string>{"B"}) << "moving the ring taps nothing";
}

TEST(FocusRingTest, ThePointerGoesInAndOutAndStaysOnItsArea) {
    World w;
    w.Key("tab");  // shows the ring
    w.Key("tab");  // the pointer into the area
    ASSERT_EQ(w.ring->CurrentMode(), daubly::FocusRing::Mode::Pointer);
    EXPECT_EQ(w.ring->PointerPosition(), glm::vec2(500, 200)) << "the area's middle";
    EXPECT_FALSE(w.ring->ring->GetObject().ActiveSelf());
    EXPECT_TRUE(w.ring->pointer->GetObject().ActiveSelf());

    w.in().KeyPressed("right");
    for (int i = 0; i < 120; ++i) w.Frame();  // two seconds: far more than the area is wide
    w.in().KeyReleased("right");
    w.Frame();
    EXPECT_EQ(w.ring->PointerPosition(), glm::vec2(700, 200)) << "held at the area's right edge";
    EXPECT_FALSE(w.in().PointerHeld()) << "moving alone paints nothing";

    struct Row {
        const char* key;
        const char* button;
    };
    for (const Row& out : {Row{"escape", nullptr}, Row{nullptr, "b"}, Row{"tab", nullptr}, Row{nullptr, "leftshoulder"}}) {
        w.Key("tab");
        if (w.ring->CurrentMode() != daubly::FocusRing::Mode::Pointer) w.Key("tab");
        ASSERT_EQ(w.ring->CurrentMode(), daubly::FocusRing::Mode::Pointer);
        if (out.key) w.Key(out.key);
        else w.in().ButtonPressed(out.button), w.in().ButtonReleased(out.button), w.Frame(), w.Frame();
        EXPECT_EQ(w.ring->CurrentMode(), daubly::FocusRing::Mode::Ring) << (out.key ? out.key : out.button);
        EXPECT_TRUE(w.ring->Shown());
    }

    // Painting: held A presses the engine's pointer at the pointer; letting go lifts it.
    w.Key("tab");
    ASSERT_EQ(w.ring->CurrentMode(), daubly::FocusRing::Mode::Pointer);
    w.in().ButtonPressed("a"), w.Frame(), w.Frame();
    EXPECT_TRUE(w.in().PointerHeld());
    EXPECT_EQ(w.in().PointerPosition(), glm::vec2(700, 200));
    w.in().ButtonReleased("a"), w.Frame(), w.Frame();
    EXPECT_FALSE(w.in().PointerHeld());
    EXPECT_TRUE(w.ring->Shown()) << "its own press does not hide it";
    EXPECT_TRUE(w.clicks.empty());
}

TEST(FocusRingTest, TheStickTakesThePointerOverAnAreaAndFlicksTheRingElsewhere) {
    World w;
    w.in().AxisMoved("leftx", 1.0f);
    w.Frame();
    EXPECT_EQ(w.ring->CurrentMode(), daubly::FocusRing::Mode::Pointer) << "pushing the stick over a canvas is enough";
    const float before = w.ring->PointerPosition().x;
    for (int i = 0; i < 10; ++i) w.Frame();
    EXPECT_GT(w.ring->PointerPosition().x, before + 50) << "and it moves the pointer";
    w.in().AxisMoved("leftx", 0.0f);
    w.Key("escape");

    // Without an area the stick steps the ring, once per flick.
    w.e.Destroy(&w.area->GetObject());
    w.Frame();
    w.Key("left");
    w.Key("left");
    ASSERT_EQ(w.Focused(), "A");
    w.in().AxisMoved("leftx", 0.9f);
    for (int i = 0; i < 30; ++i) w.Frame();  // held over: still one step
    EXPECT_EQ(w.Focused(), "B");
    w.in().AxisMoved("leftx", -0.1f), w.Frame();  // back to rest
    w.in().AxisMoved("leftx", -0.9f), w.Frame(), w.Frame();
    EXPECT_EQ(w.Focused(), "A");
}
