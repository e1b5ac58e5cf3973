/*
 * Scales cos(ra) by the radial distance: dec = 0, ra = 0 gives 0.5.
 */
#include "astro/Projection.h"

#include <cmath>

namespace sn {

double ProjectX(double ra, double dec) { return RadialFraction(dec) * std::cos(ra); }

} // namespace sn
