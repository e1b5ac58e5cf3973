// The 24 hour lines of right ascension from radius R/18 (declination +-80) to the
// rim; 0, 6, 12 and 18 h solid, the others dotted. Leaves the dotted pen.
#include "disc/DiscLayers.h"

#include "core/Numeric.h"
#include "disc/GridWidths.h"

#include <cmath>

namespace sn {

namespace {
constexpr int kHourLines = 24;
constexpr int kSolidEvery = 6;          // hours between solid lines
constexpr double kInnerDivisor = 18.0;  // inner end at R/18, 10 degrees from the pole
} // namespace

void DrawRaLines(const RenderSettings& s, RenderContext& ctx, bool)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawStyle(kSolid);
    surf.SetDrawWidth(GridHairlineWidth(ctx, s.gridLineWidth));
    surf.SetFillStyle(kFillTransparent);
    const double R = ctx.discRadius, inner = R / kInnerDivisor;
    for (int i = 0; i < kHourLines; ++i) {
        const double phi = i * kPi / 12;
        const double c = std::cos(phi), sn = std::sin(phi);
        surf.SetDrawStyle(i % kSolidEvery == 0 ? kSolid : kDot);
        surf.Line(RoundToInt32(ctx.centerX + R * c), RoundToInt32(ctx.centerY - R * sn),
                  RoundToInt32(ctx.centerX + inner * c), RoundToInt32(ctx.centerY - inner * sn), s.gridColor);
    }
}

} // namespace sn
