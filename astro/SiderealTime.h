// Mean sidereal time for the precise date ring. Each civil date of the ring is read at
// 21:00 Japan Standard Time (12:00 UTC), the middle of an evening's observing, on the
// 135 deg E meridian of that time.
//
// Units: radians. Frame: mean equinox of date (IAU 2006 precession), Greenwich mean
// sidereal time from ERFA's eraGmst06. UT1 is taken as UTC (|UT1 - UTC| < 0.9 s, i.e.
// under 0.004 deg); TT = UTC + (TAI - UTC) + 32.184 s from ERFA's leap-second table.
// Accuracy: 0.004 deg, from UT1 = UTC alone.
//
// Reference: ERFA eraGmst06 (SOFA iauGmst06), the IAU 2006 GMST of Capitaine,
// Wallace & Chapront 2005 (A&A 432, 355), consistent with the IAU 2006 precession;
// eraCal2jd (Explanatory Supplement to the Astronomical Almanac, 1992, 12.92); eraDat,
// the IERS leap-second table as shipped with ERFA.
#pragma once

#include <stdexcept>

namespace sn {

// A date ERFA refuses (a month or day out of range); the message names the routine,
// the date and ERFA's status. The panel's dates never are.
class SiderealTimeError : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// Greenwich mean sidereal time at 12:00 UTC of a Gregorian date, in [0, 2 pi).
// Throws SiderealTimeError for a date ERFA refuses.
double EveningSiderealTime(int year, int month, int day);

// The ring angle of a date on the precise date ring, in [0, 2 pi), in the convention of
// the date ring (the point (cx - r cos theta, cy - r sin theta), growing clockwise).
// It is the angle that, set against 21:00 on the hour ring, gives the local mean
// sidereal time GMST + lambda at 21:00 JST:
//   all-sky:  theta = GMST (the hour ring gives pi + theta + 21 pi/12 + L = GMST + 3 pi/4 + L)
//   southern: theta = pi - GMST (the hour ring gives 21 pi/12 + L - theta)
// with L = (lambda - 135 deg) in radians and 3 pi/4 the 135 deg of the meridian.
double PreciseDateRingAngle(bool isAllSky, int year, int month, int day);

} // namespace sn
