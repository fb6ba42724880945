// The install day and the date stamps it is written in.
#include "game/flow/Constants.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "engine/core/Engine.h"

namespace {
// Converts between calendar dates and tick counts, and reads and writes the install day in the
// preferences. DateStampOf turns a date into days since year 1 and adds the time of day;
// CivilDateOf divides the days back out and drops the time. Both count from the same origin, so a
// stamp read back gives the same day.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;

// Days from 1 January of year 1 (proleptic Gregorian) to the given date.
int64_t DaysFromYearOne(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days d = year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))};
    const sys_days origin = year_month_day{std::chrono::year(1), January, std::chrono::day(1)};
    return (d - origin).count();
}
}  // namespace

std::string Constants::InstallDay() {
    // With no current engine there are no preferences to ask, so the default is returned.
    if (!engine::Engine::HasCurrent()) return "00000";
    return engine::Engine::Current().Prefs().GetString("INSTALL_DAY", "00000");
}

void Constants::SetInstallDay(const std::string& value) {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().Prefs().SetString("INSTALL_DAY", value);
}

int64_t DateStampOf(int year, int month, int day, int hour, int minute, int second) {
    // 2 January of year 1 at 01:00:00 is one day plus 3600 seconds: 864000000000 + 36000000000 =
    // 900000000000 ticks.
    return DaysFromYearOne(year, month, day) * kTicksPerDay + (int64_t(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

CivilDate CivilDateOf(const std::string& stamp) {
    int64_t ticks = 0;
    auto [end, ec] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), ticks);
    // Partly numeric, overflowing or negative text becomes 0 as well, which gives year 1, day 1.
    if (ec != std::errc() || end != stamp.data() + stamp.size() || ticks < 0) ticks = 0;
    using namespace std::chrono;
    CivilDate out;
    out.days = ticks / kTicksPerDay;
    const sys_days origin = year_month_day{std::chrono::year(1), January, std::chrono::day(1)};
    const year_month_day ymd{origin + days(out.days)};
    out.year = int(ymd.year());
    out.dayOfYear = int((sys_days(ymd) - sys_days(year_month_day{ymd.year(), January, std::chrono::day(1)})).count()) + 1;
    return out;
}

int64_t LocalDateStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return DateStampOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}
