/*
 * Scales sin(ra) by the radial distance: dec = 0, ra = pi/2 gives 0.5.
 */
#include "astro/Projection.h"

#include <cmath>

namespace sn {

double ProjectY(double ra, double dec) { return RadialFraction(dec) * std::sin(ra); }

} // namespace sn
