#include "cover/HorizonWindow.h"

#include "core/Numeric.h"

#include <cmath>

namespace sn {

PagePoint WindowPoint(const RenderContext& ctx, bool isAllSky, double phi, double A, double a)
{
    const double sinDec = std::sin(phi) * std::sin(a) + std::cos(phi) * std::cos(a) * std::cos(A);
    const double dec = std::asin(sinDec);
    // Hour angle from the upper meridian towards the west; both arguments carry the
    // same positive factor cos(dec), so atan2 gives the proper quadrant.
    const double H = std::atan2(-std::cos(a) * std::sin(A),
                                std::cos(phi) * std::sin(a) - std::sin(phi) * std::cos(a) * std::cos(A));
    const double R = ctx.discRadius;
    if (isAllSky) {
        const double rho = R * (0.5 - dec / kPi);
        return {ctx.centerX + rho * std::cos(H), ctx.centerY - rho * std::sin(H)};
    }
    const double rho = R * (0.5 + dec / kPi);
    return {ctx.centerX + rho * std::cos(H), ctx.centerY + rho * std::sin(H)};
}

} // namespace sn
