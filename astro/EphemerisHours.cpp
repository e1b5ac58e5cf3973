#include "astro/TimeScales.h"

namespace sn {

namespace {
constexpr int kJstOffsetHours = 9; // JST = UT + 9 h
// Delta T (TT - UT) = 58 s + 0.8 s per year from 1990: this program's linear fit to
// the IERS's measured values near 2000 (USNO deltat.data, see TimeScales.h), which
// strays from them by tens of seconds at most over 2000-2050.
constexpr double kDeltaT1990Seconds = 58.0;
constexpr double kDeltaTRateSecondsPerYear = 0.8;
constexpr int kDeltaTEpochYear = 1990;
} // namespace

double EphemerisHours(int hour, int minute, int second, int year)
{
    const double deltaT = (year - kDeltaTEpochYear) * kDeltaTRateSecondsPerYear + kDeltaT1990Seconds;
    return (hour - kJstOffsetHours) + minute / 60.0 + (second + deltaT) / 3600.0;
}

} // namespace sn
