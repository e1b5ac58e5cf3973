/*
 * Lists (month, day) pairs in calendar order: month 0 takes the given day in each flagged month, 1
 * to 12 ignores flags and day.
 */
#include "disc/DiscGeometry.h"

namespace sn {

namespace {
// The planet marks use the full Gregorian rule for February.
int LastDayOfMonth(int year, int month)
{
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2:
        // The century tests must precede the rule of four: 2000 gives 29, 1900 gives 28.
        if (year % 400 == 0) return 29;
        if (year % 100 == 0) return 28;
        return year % 4 == 0 ? 29 : 28;
    default: return 31;
    }
}
} // namespace

std::vector<std::pair<int, int>> PlanetDates(int year, int month, int day, const MonthFlags& flags)
{
    std::vector<std::pair<int, int>> dates;
    for (int i = 1; i <= 12; ++i) {
        if (month == 0 && flags[i])
            dates.emplace_back(i, day);
        else if (i == month) {
            // Month 2 of 2024 gives (2, 1) and (2, 29).
            dates.emplace_back(i, 1);
            dates.emplace_back(i, LastDayOfMonth(year, i));
        }
    }
    return dates;
}

} // namespace sn
