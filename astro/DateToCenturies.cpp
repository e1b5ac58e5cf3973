/*
 * Chains the day count at 0 h and the hours of dynamical time into one value of T.
 */
#include "astro/TimeScales.h"

namespace sn {

double DateToCenturies(int year, int month, int day, int hour, int minute, int second)
{
    return JulianCenturies(DayNumber(year, month, day), EphemerisHours(hour, minute, second, year));
}

} // namespace sn
