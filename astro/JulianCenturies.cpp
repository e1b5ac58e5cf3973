#include "astro/TimeScales.h"

namespace sn {

namespace {
constexpr double kJ2000 = 2451545.0;          // JD of J2000.0 (TT)
constexpr double kDaysPerCentury = 36525.0;   // Julian century
constexpr double kHoursPerCentury = 876600.0; // 36525 * 24
} // namespace

double JulianCenturies(double jd, double hours) { return (jd - kJ2000) / kDaysPerCentury + hours / kHoursPerCentury; }

} // namespace sn
