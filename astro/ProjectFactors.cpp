// The two factors of the azimuthal equidistant projection about the north pole:
// radial distance (0.5 - dec/pi) of the unit disc, direction ra.
#include "astro/Projection.h"

#include "core/Numeric.h"

#include <cmath>

namespace sn {

static double RadialFraction(double dec) { return 0.5 - dec / kPi; }

double ProjectX(double ra, double dec) { return RadialFraction(dec) * std::cos(ra); }

double ProjectY(double ra, double dec) { return RadialFraction(dec) * std::sin(ra); }

} // namespace sn
