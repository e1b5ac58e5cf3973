#include "cover/HorizonWindow.h"

#include "core/Numeric.h"
#include "cover/WindowOutline.h"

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

PagePoint WindowOutlinePoint(const RenderContext& ctx, bool isAllSky, double phi, int i)
{
    auto rad = [](double deg) { return deg * kPi / 180; };
    if (isAllSky) // the horizon from the south point through west, north and east
        return WindowPoint(ctx, true, phi, ((i + 180) % 360) * kPi / 180, 0.0);
    if (i <= 90) // eastern prime vertical, zenith down to the east point
        return WindowPoint(ctx, false, phi, rad(90), rad(90 - i));
    if (i <= 270) // horizon through the south point to the west point
        return WindowPoint(ctx, false, phi, rad(i), 0.0);
    return WindowPoint(ctx, false, phi, rad(270), rad(i - 270)); // western prime vertical
}

std::vector<PagePoint> WindowOpening(const RenderContext& ctx, bool isAllSky, double phi)
{
    std::vector<PagePoint> out;
    out.reserve(kWindowPoints);
    for (int i = 0; i < kWindowPoints; ++i)
        out.push_back(WindowOutlinePoint(ctx, isAllSky, phi, i));
    return out;
}

} // namespace sn
