/*
 * Turns taps, toggle changes, page turns and clicks on scene controls into analytics calls. The
 * fields set on each component choose the event, and NameOf turns enumeration values into the text
 * sent. Start joins a handler to the control found on the same object; where there is no such
 * control it joins nothing. GameEvents keeps its listener ids from Start so that OnDestroy can
 * take the same handlers off again.
 */
#include "game/services/GameEvents.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/services/Analytics.h"

using Quillby::Sketchory::Analytics;

void GameEvents::Start() {
    if (auto* button = GetObject().GetComponent<engine::Button>()) clickListener = button->onClick.Join([this] { SendEvent(); });
    if (auto* toggle = GetObject().GetComponent<engine::Toggle>()) {
        toggleListener = toggle->onValueChanged.Join([this](bool) { SendEventToggle(); });
        engine::Log::Info("items selected from topbar");
    }
}

void GameEvents::OnDestroy() {
    if (auto* button = GetObject().GetComponent<engine::Button>()) button->onClick.Leave(clickListener);
    if (auto* toggle = GetObject().GetComponent<engine::Toggle>()) toggle->onValueChanged.Leave(toggleListener);
}

// The key decides which one field is read: with keys = reason and reason = rate the call carries
// "reason" = "rate", and placement and result are ignored whatever they hold.
void GameEvents::SendEvent() {
    const std::string name(NameOf(event_Name));
    const std::string key(NameOf(keys));
    switch (keys) {
        case EventKeys::none: Analytics::LogPlainEvent(name); break;
        case EventKeys::placement: Analytics::LogEventWithParameter(name, key, std::string(NameOf(placement))); break;
        case EventKeys::reason: Analytics::LogEventWithParameter(name, key, std::string(NameOf(reason))); break;
        case EventKeys::result: Analytics::LogEventWithParameter(name, key, std::string(NameOf(result))); break;
        default: break;  // other keys carry values this component does not hold
    }
}

// Needs both a category and a reason, otherwise nothing is sent. The reason travels under the
// configured key, the category under the fixed "category_name".
void GameEvents::SendEventToggle() {
    if (categoryName.empty() || reason == EventReason::none) return;
    Analytics::LogEventWithParameters(std::string(NameOf(event_Name)),
                                      {{std::string(NameOf(keys)), std::string(NameOf(reason))},
                                       {std::string(NameOf(EventKeys::category_name)), categoryName}});
}

void SendEventOnToolSelection::Start() {
    if (auto* button = GetObject().GetComponent<engine::Button>()) button->onClick.Join([this] { OnToolSelection(); });
}

void SendEventOnToolSelection::OnToolSelection() {
    // Here keys is only a switch: none silences the component, and any other value still sends
    // under "tool_name".
    if (toolName.empty() || keys == EventKeys::none) return;
    Analytics::LogEventWithParameter(std::string(NameOf(event_Name)), std::string(NameOf(EventKeys::tool_name)), toolName);
}

void OnPanelChangedAmpEvents::OnPanelChangedEvent(int panel) {
    // With three pages, indices 0 to 2 pass. An empty reference is skipped as well, because the
    // page's name is read through it below.
    if (panel < 0 || size_t(panel) >= panels.size() || !panels[size_t(panel)]) return;
    // The category reported is the page object's name, so renaming that object in the scene
    // changes the analytics data.
    Analytics::LogEventWithParameters(std::string(NameOf(EventName::Category_selected)),
                                      {{std::string(NameOf(EventKeys::reason)), std::string(NameOf(EventReason::arrow))},
                                       {std::string(NameOf(EventKeys::category_name)), panels[size_t(panel)]->name}});
}

void OnClickToggleEvents::OnPointerClick(const engine::PointerEventData&) {
    if (auto* events = GetObject().GetComponent<GameEvents>()) events->SendEventToggle();
}
