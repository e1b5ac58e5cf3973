// Planet directions from the shipped coefficient series DATA/<PLANET><U|V|W>.DAT:
// geocentric rectangular equatorial components (J2000 mean equator and equinox),
// each a sum of A * T^B * cos(C * T + D), C in degrees per Julian century, D in degrees.
// T is in Julian centuries of dynamical time from J2000.0 (TimeScales.h).
//
// The shipped files (tools/planets, docs/planets.md) hold geometric geocentric
// positions in au, valid 2000-01-01 .. 2050-12-31, within 0.04 arcminute of the
// reference theory there; outside that span they quickly go wrong.
#pragma once

#include <string>

namespace sn {

inline constexpr int kMaxSeriesTerms = 100;

// One component ("U", "V" or "W") of a planet ("VENUS", "MARS", "JUPITER", "SATURN")
// at T. Reads its file at every call; throws DataError (file and line) for a missing
// file, more than 100 terms, a term line without exactly five fields, or a field
// that is not a plain decimal number (blanks, an optional sign, digits with at most
// one decimal point; no exponent, no other text, not empty). A blank last line is
// allowed.
double EvaluateSeries(const std::string& planet, const std::string& component, double T);

struct EquatorialDirection {
    double ra;  // radians, (-pi, pi]
    double dec; // radians, [-pi/2, pi/2]
};
// Right ascension Atan2(V, U), declination Atan2(W, sqrt(U^2 + V^2)).
EquatorialDirection PlanetPosition(const std::string& planet, double T);

// Arc tangent of y/x in (-pi, pi], with the quadrant rules of the series.
double Atan2(double y, double x);

} // namespace sn
