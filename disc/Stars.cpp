// Stars: one circle per catalogue star down to the faintest class, radius
// R/400 * (6 - class) pixels. The outline width is inherited from the last layer
// that set one (figures, grid lines or Milky Way), never set here.
#include "disc/DiscLayers.h"

#include "core/Numeric.h"
#include "disc/DiscGeometry.h"

namespace sn {

namespace {
// One class step is 1/400 of the disc radius; class 6 would have radius 0.
constexpr double kStarRadiusDivisor = 400.0;
constexpr int kClassBeyondFaintest = 6;
} // namespace

int StarDotRadius(std::int32_t discRadius, int magnitudeClass)
{
    return RoundToInt32(discRadius / kStarRadiusDivisor * (kClassBeyondFaintest - magnitudeClass));
}

void DrawStars(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& stars)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawStyle(kSolid);
    if (s.fillStars) {
        surf.SetFillColor(s.starColor);
        surf.SetFillStyle(kFillSolid);
    }
    for (const DiscPoint& p : stars) {
        if (p.magnitude > s.faintestMagnitude)
            continue;
        const PagePoint at = ToPage(ctx, p.x, p.y);
        surf.Circle(RoundToInt32(at.x), RoundToInt32(at.y), StarDotRadius(ctx.discRadius, p.magnitude), s.starColor);
    }
}

} // namespace sn
