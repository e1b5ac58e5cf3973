// The disc projection: azimuthal equidistant about the north celestial pole, the
// whole sphere inside the disc: the pole at the centre, the equator at half the
// radius, the south pole on the rim. Equatorial coordinates of the catalogue (J2000
// mean equator and equinox) in radians; results are fractions of the disc radius.
// The southern disc, centred on the south pole and mirrored, is the same projection
// of (-ra, -dec). Exact formulas (IEEE double, the program's 15-digit pi).
//
// Reference: the azimuthal equidistant projection, polar aspect, on the sphere:
// J. P. Snyder, Map Projections: A Working Manual (USGS Professional Paper 1395,
// 1987), chapter 25, with rho = (pi/2 - dec) scaled so that rho = pi is the rim.
#pragma once

namespace sn {

// Distance from the centre as a fraction of the radius: 0.5 - dec/pi.
double RadialFraction(double dec);
// x factor on a unit disc: (0.5 - dec/pi) * cos(ra).
double ProjectX(double ra, double dec);
// y factor on a unit disc: (0.5 - dec/pi) * sin(ra).
double ProjectY(double ra, double dec);

// A point on the page, device pixels (x rightward, y downward).
struct PagePoint {
    double x;
    double y;
};

} // namespace sn
