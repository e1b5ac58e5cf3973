/*
 * Falls linearly with dec: pi/2 gives 0 and -pi/2 gives 1.
 */
#include "astro/Projection.h"

#include "core/Numeric.h"

namespace sn {

double RadialFraction(double dec) { return 0.5 - dec / kPi; }

} // namespace sn
