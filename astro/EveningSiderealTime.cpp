// Greenwich mean sidereal time at 12:00 UTC (21:00 JST) of a civil date, IAU 2006.
#include "astro/SiderealTime.h"

#include <erfa.h>

namespace sn {

namespace {
constexpr double kNoonFraction = 0.5;       // 12:00 UTC as a fraction of the day
constexpr double kTtMinusTaiSeconds = 32.184; // TT - TAI, fixed by definition
constexpr double kSecondsPerDay = 86400.0;
} // namespace

double EveningSiderealTime(int year, int month, int day)
{
    double mjd0 = 0, mjd = 0;
    eraCal2jd(year, month, day, &mjd0, &mjd);
    // TAI - UTC from the leap-second table; a year past the table keeps its last value.
    double taiMinusUtc = 0;
    eraDat(year, month, day, kNoonFraction, &taiMinusUtc);
    const double ut = mjd + kNoonFraction; // UT1 taken as UTC
    const double tt = ut + (taiMinusUtc + kTtMinusTaiSeconds) / kSecondsPerDay;
    return eraGmst06(mjd0, ut, mjd0, tt);
}

} // namespace sn
