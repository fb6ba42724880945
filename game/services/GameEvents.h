// The event components scenes put on their controls. GameEvents on a button sends its
// configured event on each tap (no parameter, or one placement, reason or result); on a
// toggle it sends on every change, with the reason and the category name.
// SendEventOnToolSelection sends "tool_name" when its tool button is tapped.
// OnPanelChangedAmpEvents sends "Category_selected" when the category pager turns a page.
// OnClickToggleEvents sends the toggle event of its object's GameEvents on a click.
// Global namespace, like the vocabulary they speak.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "game/flow/ServiceManager.h"
#include "game/services/EventVocabulary.h"

class GameEvents : public engine::ComponentOf<GameEvents> {
public:
    EventName event_Name = EventName::Session_start;
    EventKeys keys = EventKeys::none;
    Placement placement = Placement::none;
    EventReason reason = EventReason::none;
    EventResult result = EventResult::none;
    std::string categoryName;

    void SendEvent();
    void SendEventToggle();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::ListenerId clickListener = 0, toggleListener = 0;
};

class SendEventOnToolSelection : public engine::ComponentOf<SendEventOnToolSelection> {
public:
    EventName event_Name = EventName::Session_start;
    EventKeys keys = EventKeys::none;
    std::string toolName;

    void OnToolSelection();

protected:
    void Start() override;
};

class OnPanelChangedAmpEvents : public engine::ComponentOf<OnPanelChangedAmpEvents> {
public:
    std::vector<engine::Ref<engine::Object>> panels;  // the category pages in pager order

    void OnPanelChangedEvent(int panel);  // out of range: nothing
};

class OnClickToggleEvents : public engine::ComponentOf<OnClickToggleEvents>, public engine::PointerHandler {
public:
    void OnPointerClick(const engine::PointerEventData& e) override;
};
