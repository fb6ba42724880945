// The words analytics events are made of: event names, parameter keys and parameter
// values. Every value is sent as its name (EventReason::rate as "rate"). A few names the
// scenes send are not enumerated here and are sent as plain text, exactly as written:
// the events "rate_us_stars" (key "starscount"), "Home_button_tapped" (key "Placement",
// capitalised, value "Animation"), the composed progression, consumption and advertising
// names, and the user properties "drawing_completed", "install_day", "install_year",
// "days_after_install" and "config". They are collected in EventTexts below.
#pragma once
#include <string_view>

enum class EventName {
    Launch_first_time = 1,
    Session_start = 2,
    Session_end = 3,
    Privacy_popup_shown = 7,
    Privacy_link_tapped = 8,
    Privacy_popup_closed = 9,
    Ads_interstitial_shown = 10,
    Category_selected = 12,
    Parents_popup_shown = 13,
    Parents_popup_closed = 14,
    drawing_started = 15,
    Step_completed = 16,
    drawing_completed = 17,
    Consumption = 22,
};

enum class EventKeys {
    none = 0,
    placement = 1,
    reason = 2,
    result = 3,
    drawing_name = 4,
    category_name = 5,
    tool_name = 6,
    drawing_complete = 7,
    step_number = 8,
    percentage = 9,
    button_name = 10,
};

enum class EventReason { none = 0, top_menu = 1, arrow = 2, button_menu = 3, settings = 4, rate = 5 };

enum class EventResult { none = 0, correct = 1, wrong = 2, close = 3 };

enum class Placement;  // the scene flow's, sent by name like the others

// The name each value is sent as; "" for a value outside its enumeration.
std::string_view NameOf(EventName value);
std::string_view NameOf(EventKeys value);
std::string_view NameOf(EventReason value);
std::string_view NameOf(EventResult value);
std::string_view NameOf(Placement value);

// The names sent outside the enumerations, kept in one place so their spelling is checked once.
namespace EventTexts {
inline constexpr const char* RateUsStars = "rate_us_stars";
inline constexpr const char* StarsCount = "starscount";
inline constexpr const char* HomeButtonTapped = "Home_button_tapped";
inline constexpr const char* PlacementKey = "Placement";  // capitalised, unlike EventKeys::placement
inline constexpr const char* AnimationPlacement = "Animation";
inline constexpr const char* DrawingCompletedProperty = "drawing_completed";
inline constexpr const char* InstallDayProperty = "install_day";
inline constexpr const char* InstallYearProperty = "install_year";
inline constexpr const char* DaysAfterInstallProperty = "days_after_install";
inline constexpr const char* ConfigProperty = "config";
}  // namespace EventTexts
