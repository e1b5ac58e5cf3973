// Julian Day at 0 h UT of a Gregorian calendar date, by the algorithm of
// Duffett-Smith, Practical Astronomy with your Calculator (3rd ed. 1988), section 4
// (the reference in TimeScales.h). The Gregorian correction is applied to every date (no Julian calendar
// before 1582-10-15), which suits the program's years 2000-2050.
#include "astro/TimeScales.h"

#include <cmath>

namespace sn {

double DayNumber(int year, int month, int day)
{
    // January and February count as months 13 and 14 of the year before.
    double y = year;
    double m = month;
    if (month <= 2) {
        y -= 1;
        m += 12;
    }
    const double a = std::floor(y / 100);
    const double b = 2 - a + std::floor(a / 4);
    const double e = y > 0 ? std::floor(365.25 * y) : std::floor(365.25 * y - 0.75);
    const double f = std::floor(30.6001 * (m + 1));
    // 1720994.5 is the Julian Day of the formula's epoch (day 0 of year 0, 0 h UT).
    return f + 1720994.5 + b + e + day;
}

} // namespace sn
