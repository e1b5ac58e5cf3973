// Planet directions from the shipped coefficient series DATA/<PLANET><U|V|W>.DAT:
// geocentric rectangular equatorial components (J2000 mean equator and equinox),
// each a sum of A * T^B * cos(C * T + D), C in degrees per Julian century, D in degrees.
#pragma once

#include <string>

namespace sn {

inline constexpr int kMaxSeriesTerms = 100;

// One component ("U", "V" or "W") of a planet ("VENUS", "MARS", "JUPITER", "SATURN")
// at T. Reads its file at every call; throws DataError for a missing file, more than
// 100 terms or a number field that does not read as a number.
double EvaluateSeries(const std::string& planet, const std::string& component, double T);

struct EquatorialDirection {
    double ra;  // radians, (-pi, pi]
    double dec; // radians, [-pi/2, pi/2]
};
EquatorialDirection PlanetPosition(const std::string& planet, double T);

// Arc tangent of y/x in (-pi, pi], with the quadrant rules of the series.
double Atan2(double y, double x);

} // namespace sn
