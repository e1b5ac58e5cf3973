// Planet directions from coefficient series: geocentric rectangular equatorial
// components U, V, W (J2000 mean equator and equinox), each a sum of
// A * T^B * cos(C * T + D). T is in Julian centuries of dynamical time from J2000.0
// (TimeScales.h); C in degrees per Julian century, D in degrees; A in the unit of the
// component (the shipped series: au).
//
// Accuracy is that of the series given: the shipped ones (tools/planets,
// docs/planets.md) give geometric geocentric directions within 0.04 arcminute of the
// reference theory over 2000-01-01 .. 2050-12-31 and quickly go wrong outside it.
// The functions here are exact arithmetic on the terms (IEEE double, the program's
// 15-digit pi).
//
// Reference: the series are this program's fit (tools/planets) to ERFA's eraPlan94
// (SOFA iauPlan94: Simon et al. 1994, A&A 282, 663) for the planets and eraEpv00
// (SOFA iauEpv00) for the Earth, with the frame bias of eraBp00 (IAU 2000).
#pragma once

#include <span>

namespace sn {

struct SeriesTerm {
    double a; // amplitude, unit of the component
    double b; // power of T: exactly 1 multiplies by T, anything else does not
    double c; // degrees per Julian century
    double d; // degrees

    bool operator==(const SeriesTerm&) const = default;
};

// One component at T: the sum of its terms, the last term first so that the small
// terms are added before the large ones.
double EvaluateSeries(std::span<const SeriesTerm> terms, double T);

struct EquatorialDirection {
    double ra;  // radians, (-pi, pi]
    double dec; // radians, [-pi/2, pi/2]
};
// Right ascension Atan2(V, U), declination Atan2(W, sqrt(U^2 + V^2)) of the three
// components at T.
EquatorialDirection PlanetPosition(std::span<const SeriesTerm> u, std::span<const SeriesTerm> v,
                                   std::span<const SeriesTerm> w, double T);

// Arc tangent of y/x in (-pi, pi] radians, with the quadrant rules of the series and
// the program's 15-digit pi (so right ascensions agree to the last bit with the rest
// of the sheets' angles).
double Atan2(double y, double x);

} // namespace sn
