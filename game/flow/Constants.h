// Process-wide values of the scene flow: the install day kept in the preference store and
// the drawing-completed flag the painting scene sets when the last body part is done.
// The flag is cleared each time a painting scene opens, so a later home press does not
// report an unfinished drawing as finished. `crossPromoTime` is raised when the child
// goes home from the painting or animation scene (the settings panel reads it).
#pragma once
#include <cstdint>
#include <string>

class Constants {
public:
    // The preference "INSTALL_DAY" (default "00000"); writing stores the text.
    static std::string InstallDay();
    static void SetInstallDay(const std::string& value);

    static inline bool isDrawingCompleted = false;
    static inline bool crossPromoTime = false;
};

// Date stamps as the install day stores them: the decimal text of a signed 64-bit count
// of 100-nanosecond ticks since 1 January of year 1, local time. Text that is not a
// number reads as 0 (the earliest date).
struct CivilDate {
    int year = 1;
    int dayOfYear = 1;  // 1 to 366
    int64_t days = 0;   // days since 1 January of year 1
};
int64_t DateStampOf(int year, int month, int day, int hour, int minute, int second);
CivilDate CivilDateOf(const std::string& stamp);
// The local date and time now, as a stamp.
int64_t LocalDateStampNow();
