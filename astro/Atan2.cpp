/*
 * Extends std::atan, whose results lie between -pi/2 and pi/2, to the full circle by adding or
 * subtracting pi where x is negative.
 */
#include "astro/PlanetSeries.h"

#include "core/Numeric.h"

#include <cmath>

namespace sn {

double Atan2(double y, double x)
{
    // Handled before the division by x; the origin gives 0.
    if (x == 0) {
        if (y > 0)
            return kPi / 2;
        if (y < 0)
            return -kPi / 2;
        return 0;
    }
    const double a = std::atan(y / x);
    if (x < 0 && y > 0)
        return a + kPi;
    // For y = x = -1, a is pi/4 and the result is -3 pi/4.
    if (x < 0 && y < 0)
        return -(kPi - a);
    if (x < 0 && y == 0)
        return kPi;
    return a;
}

} // namespace sn
