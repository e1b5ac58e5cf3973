// The reference positions the planet series are fitted to and checked against:
// geometric (no light time, no aberration) geocentric positions of a planet in the
// J2000.0 mean equator and equinox, the frame of the star catalogue.
//
// eraPlan94 gives the planet's heliocentric position in the J2000.0 mean equator and
// equinox (equatorial, not ecliptic). eraEpv00 gives the Earth's heliocentric
// position in the ICRS-aligned frame of its fit to the numerical ephemeris; the frame
// bias (eraBp00, some 0.02 arcseconds) turns it into the J2000.0 mean frame. The
// difference is the geocentric vector, in au.
//
// T is in Julian centuries of TT from J2000.0; TDB - TT (under 2 ms) is ignored.
//
// Every status is checked: a warning of either routine (a date outside the span its
// fit holds, no convergence) would make the reference itself doubtful.
//
// Reference: eraPlan94 (SOFA iauPlan94; Simon et al. 1994, A&A 282, 663), eraEpv00
// (SOFA iauEpv00), eraBp00 (SOFA iauBp00; IAU 2000 frame bias).
#pragma once

#include <erfa.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sn::planets {

// eraPlan94 planet numbers.
inline constexpr int kVenus = 2;
inline constexpr int kMars = 4;
inline constexpr int kJupiter = 5;
inline constexpr int kSaturn = 6;

inline constexpr double kJ2000Jd = 2451545.0;
inline constexpr double kDaysPerCentury = 36525.0;

using Vec3 = std::array<double, 3>;

// ERFA's status 0 or the reason, naming the routine, the planet and T.
inline void RequireEraOk(const char* routine, int status, int eraPlanet, double T)
{
    if (status != 0)
        throw std::runtime_error(std::string(routine) + " の状態が " + std::to_string(status) + " です（惑星 " +
                                 std::to_string(eraPlanet) + "、T = " + std::to_string(T) + " 世紀）");
}

inline Vec3 GeocentricJ2000(int eraPlanet, double T)
{
    const double date2 = T * kDaysPerCentury;
    double planet[2][3];
    RequireEraOk("eraPlan94", eraPlan94(kJ2000Jd, date2, eraPlanet, planet), eraPlanet, T);
    double earthHelio[2][3], earthBary[2][3];
    RequireEraOk("eraEpv00", eraEpv00(kJ2000Jd, date2, earthHelio, earthBary), eraPlanet, T);
    double rb[3][3], rp[3][3], rbp[3][3];
    eraBp00(kJ2000Jd, date2, rb, rp, rbp);
    double earth[3];
    eraRxp(rb, earthHelio[0], earth);
    return {planet[0][0] - earth[0], planet[0][1] - earth[1], planet[0][2] - earth[2]};
}

// Angle between two directions, radians (robust for small angles).
inline double AngleBetween(const Vec3& a, const Vec3& b)
{
    const Vec3 c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double s = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::atan2(s, d);
}

} // namespace sn::planets
