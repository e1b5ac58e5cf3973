// Declination circles every 30 degrees (radii 0, R/6 ... 5R/6), dotted except the
// equator circle. They draw in ForeColor, set to the grid colour and left so, which
// colours the ecliptic's first dot.
#include "disc/DiscLayers.h"

#include "disc/GridWidths.h"

namespace sn {

namespace {
constexpr int kStepsOf10Degrees = 3;  // every third R/18 step: 30 degrees
constexpr int kLastStep = 15;         // 5R/6, declination -60 on the all-sky disc
constexpr int kEquatorStep = 9;       // R/2
constexpr double kTenDegreeDivisor = 18.0;
} // namespace

void DrawDecCircles(const RenderSettings& s, RenderContext& ctx, bool)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawWidth(GridHairlineWidth(ctx, s.gridLineWidth));
    surf.SetFillStyle(kFillTransparent);
    surf.SetForeColor(s.gridColor);
    for (int i = 0; i <= kLastStep; i += kStepsOf10Degrees) {
        surf.SetDrawStyle(i == kEquatorStep ? kSolid : kDot);
        surf.Circle(ctx.centerX, ctx.centerY, i * (ctx.discRadius / kTenDegreeDivisor));
    }
}

} // namespace sn
