/*
 * Gives the analytics enums their text form, with one NameOf overload per enum, chosen by the
 * argument's type. Analytics::LogEvent uses the EventName overload to get the name it checks and
 * sends. The views point at string literals, so they stay valid for the whole run and can be kept
 * without a copy.
 */
#include "game/services/EventVocabulary.h"

#include "game/flow/ServiceManager.h"

// The spelling, mixed capitals included, is what ends up in the record, so renaming a text starts
// a new event there. The longest, "Ads_interstitial_shown", has 22 characters and all use only
// letters and underscores, so ServiceName leaves them unchanged.
std::string_view NameOf(EventName value) {
    switch (value) {
        case EventName::Launch_first_time: return "Launch_first_time";
        case EventName::Session_start: return "Session_start";
        case EventName::Session_end: return "Session_end";
        case EventName::Privacy_popup_shown: return "Privacy_popup_shown";
        case EventName::Privacy_link_tapped: return "Privacy_link_tapped";
        case EventName::Privacy_popup_closed: return "Privacy_popup_closed";
        case EventName::Ads_interstitial_shown: return "Ads_interstitial_shown";
        case EventName::Category_selected: return "Category_selected";
        case EventName::Parents_popup_shown: return "Parents_popup_shown";
        case EventName::Parents_popup_closed: return "Parents_popup_closed";
        case EventName::drawing_started: return "drawing_started";
        case EventName::Step_completed: return "Step_completed";
        case EventName::drawing_completed: return "drawing_completed";
        case EventName::Consumption: return "Consumption";
    }
    // Reached only by a value cast from outside the enum; Analytics::Send drops an event with this
    // empty name.
    return "";
}

// These texts also fit the rule for parameter keys, so ServiceName would pass them unchanged.
std::string_view NameOf(EventKeys value) {
    switch (value) {
        case EventKeys::none: return "none";
        case EventKeys::placement: return "placement";
        case EventKeys::reason: return "reason";
        case EventKeys::result: return "result";
        case EventKeys::drawing_name: return "drawing_name";
        case EventKeys::category_name: return "category_name";
        case EventKeys::tool_name: return "tool_name";
        case EventKeys::drawing_complete: return "drawing_complete";
        case EventKeys::step_number: return "step_number";
        case EventKeys::percentage: return "percentage";
        case EventKeys::button_name: return "button_name";
    }
    return "";
}

// `none` gives the real text "none", while the empty result is kept for values outside the enum; a
// caller can tell the two apart.
std::string_view NameOf(EventReason value) {
    switch (value) {
        case EventReason::none: return "none";
        case EventReason::top_menu: return "top_menu";
        case EventReason::arrow: return "arrow";
        case EventReason::button_menu: return "button_menu";
        case EventReason::settings: return "settings";
        case EventReason::rate: return "rate";
    }
    return "";
}

std::string_view NameOf(EventResult value) {
    switch (value) {
        case EventResult::none: return "none";
        case EventResult::correct: return "correct";
        case EventResult::wrong: return "wrong";
        case EventResult::close: return "close";
    }
    return "";
}

// A new enumerator needs its own case here, or it falls through to the empty text.
std::string_view NameOf(Placement value) {
    switch (value) {
        case Placement::none: return "none";
        case Placement::after_launch: return "after_launch";
        case Placement::main_menu: return "main_menu";
        case Placement::tool: return "tool";
        case Placement::drawing: return "drawing";
        case Placement::drawing_exit: return "drawing_exit";
        case Placement::drawing_enter: return "drawing_enter";
    }
    return "";
}
