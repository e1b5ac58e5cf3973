// The celestial equator at radius R/2.
//
// Drawn solid always, not in whatever pen the grid layers left: the equator and
// the ecliptic are the two lines a user follows across the disc, and dotting them
// at one pixel (only when the grid happens to be on) would make them look like
// grid lines and, for the already dashed ecliptic, nearly vanish. Solid also
// covers the grid's own equator circle cleanly in the equator colour.
#include "disc/DiscLayers.h"

#include "disc/GridWidths.h"

namespace sn {

void DrawEquator(const RenderSettings& s, RenderContext& ctx, bool)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawWidth(ScaledLineWidth(ctx, s.gridLineWidth));
    surf.SetFillStyle(kFillTransparent);
    surf.SetDrawStyle(kSolid);
    surf.Circle(ctx.centerX, ctx.centerY, ctx.discRadius / 2.0, s.equatorColor);
}

} // namespace sn
