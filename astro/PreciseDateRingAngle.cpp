// Ring angle of a date on the precise date ring: the hour ring's relation solved for
// the date tick at 21:00 JST on 135 deg E.
#include "astro/SiderealTime.h"

#include <erfa.h>
#include <erfam.h>

namespace sn {

double PreciseDateRingAngle(bool isAllSky, int year, int month, int day)
{
    const double gmst = EveningSiderealTime(year, month, day);
    return isAllSky ? gmst : eraAnp(ERFA_DPI - gmst);
}

} // namespace sn
