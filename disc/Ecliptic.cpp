// The ecliptic as 90 dashes (chords 2-4, 6-8, ... 358-360 degrees of longitude),
// obliquity 23.5 degrees. The point of longitude 0 gets a single dot in the pen's
// current colour (the grid colour after the declination circles, else black from
// the date ring). Solid pen always, for the reason given with the equator.
#include "disc/DiscLayers.h"

#include "astro/Projection.h"
#include "core/Numeric.h"
#include "disc/GridWidths.h"

#include <cmath>

namespace sn {

namespace {
// -66.5 degrees in radians (90 minus an obliquity of 23.5); the numerator is
// 66.5 * kPi written out, which gives the same double as -66.5 * kPi / 180.
constexpr double kE = -208.91591146372105 / 180;
constexpr int kStepDeg = 2;
constexpr int kDashEveryDeg = 4;
} // namespace

void DrawEcliptic(const RenderSettings& s, RenderContext& ctx, bool isAllSky)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawWidth(ScaledLineWidth(ctx, s.gridLineWidth));
    surf.SetDrawStyle(kSolid);
    const double R = ctx.discRadius;
    const double sinE = std::sin(kE), tanE = std::tan(kE);
    double qx = 0, qy = 0;
    for (int lambda = 0; lambda <= 360; lambda += kStepDeg) {
        const double lr = kPi * lambda / 180;
        double alpha = std::atan(-std::tan(lr) * sinE);
        if (lambda > 90 && lambda <= 270)
            alpha += kPi;
        const double delta = std::atan(-std::sin(alpha) / tanE);
        const double a = isAllSky ? alpha : -alpha, d = isAllSky ? delta : -delta;
        const double px = ctx.centerX - R * ProjectX(a, d);
        const double py = ctx.centerY - R * ProjectY(a, d);
        if (lambda == 0)
            surf.PSet(px, py);
        else if (lambda % kDashEveryDeg == 0)
            surf.Line(px, py, qx, qy, s.eclipticColor);
        qx = px;
        qy = static_cast<double>(RoundHalfEven(py));
    }
    surf.SetDrawStyle(kSolid);
}

} // namespace sn
