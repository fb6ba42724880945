// The event components on buttons, toggles, tool buttons and the category pager.
#include <gtest/gtest.h>

#include "../settings/ParentsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/services/GameEvents.h"

using parentstest::MemorySink;
using Quillby::Sketchory::Analytics;

namespace {
// Puts a control and an event component on one object, works the control, and reads what arrived
// in a memory sink. EventsWorld owns the engine and keeps its sink in place for as long as it
// lives. With builds the pair, runs one frame and hands both back. The component's fields are read
// when the control fires, so a test may still change them between two presses.
struct EventsWorld {
    EventsWorld() { Analytics::SetSink(sink); }
    // The sink is static, so it is taken out again before the next test sends anything.
    ~EventsWorld() { Analytics::SetSink(nullptr); }
    template <class Control>
    std::pair<Control*, GameEvents*> With(EventName name, EventKeys keys) {
        engine::Object* o = e.CreateObject("control");
        auto* control = o->AddComponent<Control>();
        auto* events = o->AddComponent<GameEvents>();
        events->event_Name = name;
        events->keys = keys;
        // Gives the engine one frame with the new components before the test works the control.
        e.Tick(1 / 60.0);
        return {control, events};
    }
    engine::Engine e;
    std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
};
}  // namespace

TEST(GameEventsTest, ButtonsSendTheirEventByKey) {
    struct Case {
        EventKeys keys;
        const char* key;    // nullptr: no parameter
        const char* value;  // nullptr: nothing sent at all
    };
    // The empty value in the first row only marks that an event is sent; its null key then asks
    // for no parameters. The last two keys belong to no field of this component that the test
    // could fill, and send nothing at all.
    const Case cases[] = {
        {EventKeys::none, nullptr, ""},
        {EventKeys::placement, "placement", "drawing_exit"},
        {EventKeys::reason, "reason", "settings"},
        {EventKeys::result, "result", "wrong"},
        {EventKeys::drawing_name, nullptr, nullptr},
        {EventKeys::tool_name, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EventsWorld w;
        auto [button, events] = w.With<engine::Button>(EventName::Parents_popup_closed, c.keys);
        // All three fields are filled in every case, so the key alone decides which of them is
        // sent.
        events->placement = Placement::drawing_exit;
        events->reason = EventReason::settings;
        events->result = EventResult::wrong;
        button->Press();
        // Has to come first: in these rows the key is null as well, and there is no event to look
        // at.
        if (!c.value) {
            EXPECT_TRUE(w.sink->events.empty()) << int(c.keys);
            continue;
        }
        ASSERT_EQ(w.sink->events.size(), 1u) << int(c.keys);
        EXPECT_EQ(w.sink->events[0].name, "Parents_popup_closed");
        if (!c.key) EXPECT_TRUE(w.sink->events[0].parameters.empty());
        else EXPECT_EQ(w.sink->events[0].Text(c.key), c.value);
    }
}

TEST(GameEventsTest, TogglesSendOnAndOffWithTheirCategoryOnlyWhenBothAreSet) {
    EventsWorld w;
    auto [toggle, events] = w.With<engine::Toggle>(EventName::Category_selected, EventKeys::reason);
    toggle->SetIsOn(true);
    EXPECT_TRUE(w.sink->events.empty()) << "no category, no reason: nothing";
    events->categoryName = "Pets";
    events->reason = EventReason::top_menu;
    // The toggle is on from the call above, so off and on are two real changes, and each of them
    // sends an event.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    ASSERT_EQ(w.sink->events.size(), 2u) << "switched off and on";
    for (const auto& e : w.sink->events) {
        EXPECT_EQ(e.name, "Category_selected");
        EXPECT_EQ(e.Text("reason"), "top_menu");
        EXPECT_EQ(e.Text("category_name"), "Pets");
    }
}

TEST(GameEventsTest, ToolButtonsAndThePagerSendTheirNames) {
    EventsWorld w;
    engine::Object* o = w.e.CreateObject("Pencil");
    auto* button = o->AddComponent<engine::Button>();
    auto* tool = o->AddComponent<SendEventOnToolSelection>();
    tool->event_Name = EventName::drawing_started;
    tool->keys = EventKeys::tool_name;
    w.e.Tick(1 / 60.0);
    button->Press();
    EXPECT_TRUE(w.sink->events.empty()) << "an empty tool name sends nothing";
    tool->toolName = "Pencil";
    button->Press();
    // Here the key none keeps the button silent, unlike GameEvents, which sends its event without
    // parameters. Of the three presses only the second counts.
    tool->keys = EventKeys::none;
    button->Press();
    ASSERT_EQ(w.sink->events.size(), 1u);
    EXPECT_EQ(w.sink->events[0].Text("tool_name"), "Pencil");

    auto* pager = w.e.CreateObject("Pager")->AddComponent<OnPanelChangedAmpEvents>();
    pager->panels = {w.e.CreateObject("Insects"), w.e.CreateObject("Sea_Animals")};
    // The total goes from 1 to 2, so just one of these calls sends. It names the panel at index 1,
    // Sea_Animals; index 2 is past the end of the two panels.
    pager->OnPanelChangedEvent(1);
    pager->OnPanelChangedEvent(2);
    ASSERT_EQ(w.sink->events.size(), 2u);
    EXPECT_EQ(w.sink->events[1].name, "Category_selected");
    EXPECT_EQ(w.sink->events[1].Text("reason"), "arrow");
    EXPECT_EQ(w.sink->events[1].Text("category_name"), "Sea_Animals");
}
