// Calendar date and Japan Standard Time to dynamical time T (TT) in Julian centuries
// from J2000.0. JST = UT + 9 h; delta T = 58 s + 0.8 s * (year - 1990), the year
// being the calendar year of the date. That strays from the measured delta T by tens
// of seconds at most over 2000-2050, in which no planet moves as much as an
// arcsecond; the rest is exact arithmetic (Gregorian calendar throughout).
//
// References: DayNumber is the Julian Day algorithm of P. Duffett-Smith, Practical
// Astronomy with your Calculator (Cambridge University Press, 3rd ed. 1988), section 4,
// with its 1720994.5 epoch and its correction for years before 0; JulianCenturies is
// T = (JD - 2451545.0) / 36525 of J. Meeus, Astronomical Algorithms (2nd ed. 1998),
// eq. 12.1. The delta T line is this program's own linear fit to the measured values
// of the IERS (USNO table deltat.data: 56.9 s at 1990.0, 63.8 s at 2000.0); it runs
// ahead of them since (69.4 s measured at 2020.0 against the line's 82 s).
#pragma once

namespace sn {

// Julian Day (days) at 0 h UT of a Gregorian date (the Gregorian correction always
// applied, no Julian calendar before 1582-10-15).
double DayNumber(int year, int month, int day);
// Dynamical time (TT) of a JST clock time, in hours from 0 h UT of the same date.
double EphemerisHours(int hour, int minute, int second, int year);
// T = (jd - 2451545.0) / 36525 + hours / 876600, Julian centuries.
double JulianCenturies(double jd, double hours);
// T of a JST date and clock time.
double DateToCenturies(int year, int month, int day, int hour, int minute, int second);

} // namespace sn
