// Japan Standard Time to dynamical time. JST = UT + 9 h. Delta T (TT - UT) is the
// linear model 58 s + 0.8 s per year from 1990; it strays from the measured values
// over 2000-2050 by tens of seconds at most, far below anything the disc can show.
#include "astro/TimeScales.h"

namespace sn {

namespace {
constexpr int kJstOffsetHours = 9;
constexpr double kDeltaT1990Seconds = 58.0;
constexpr double kDeltaTRateSecondsPerYear = 0.8;
constexpr double kJ2000 = 2451545.0;         // JD of J2000.0 (TT)
constexpr double kDaysPerCentury = 36525.0;  // Julian century
constexpr double kHoursPerCentury = 876600.0; // 36525 * 24
} // namespace

double EphemerisHours(int hour, int minute, int second, int year)
{
    const double deltaT = (year - 1990) * kDeltaTRateSecondsPerYear + kDeltaT1990Seconds;
    return (hour - kJstOffsetHours) + minute / 60.0 + (second + deltaT) / 3600.0;
}

double JulianCenturies(double jd, double hours) { return (jd - kJ2000) / kDaysPerCentury + hours / kHoursPerCentury; }

double DateToCenturies(int year, int month, int day, int hour, int minute, int second)
{
    return JulianCenturies(DayNumber(year, month, day), EphemerisHours(hour, minute, second, year));
}

} // namespace sn
