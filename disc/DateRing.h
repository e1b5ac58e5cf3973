// Where the date ring puts a day. The ring draws its ticks and labels at these angles,
// and anything that turns the disc to a date (the assembled view) asks the same
// function, so both follow the precise-dates switch together.
#pragma once

#include "core/RenderSettings.h"

namespace sn {

// Ring angle in radians of day `day` of month `month` of `year`, in the convention of
// the ring (the point (cx - r cos theta, cy - r sin theta), growing clockwise).
// Classic: 21 March at 0 on the all-sky disc, 365 or 366 equal steps, the southern
// ring 103 days on and reversed. Precise: the day's mean sidereal time at 21:00 JST on
// 135 deg E (astro/SiderealTime.h), given within half a turn of the classic angle so
// that labels keep the classic escapements' range. The classic angle is exact by
// construction; the precise one carries the 0.004 deg of UT1 taken as UTC. `day` must be
// a day of the ring's calendar (year % 4 leap years, which is the Gregorian rule for
// 2000-2050).
double DateRingAngle(int year, bool precise, bool isAllSky, int month, int day);
inline double DateRingAngle(const RenderSettings& s, bool isAllSky, int month, int day)
{
    return DateRingAngle(s.year, s.preciseDates, isAllSky, month, day);
}

} // namespace sn
