/*
 * Scales projected catalogue records to disc offsets, which layers such as the figures then turn
 * into page points with ToPage.
 */
#include "disc/DiscPoints.h"

namespace sn {

DiscPointArray ProjectRecords(bool isAllSky, std::int32_t discRadius, const SkyArray& records)
{
    DiscPointArray points;
    points.reserve(records.size());
    const double r = static_cast<double>(discRadius);
    const double sign = isAllSky ? 1.0 : -1.0;
    // Faint records stay in too: figure lines look points up by record number, so skipping one
    // would shift all later ones.
    for (const SkyRecord& rec : records)
        points.push_back({r * ProjectX(sign * rec.ra, sign * rec.dec), r * ProjectY(sign * rec.ra, sign * rec.dec),
                          rec.magnitude});
    return points;
}

// With the centre at (500, 500), offset (100, 50) gives (400, 450).
PagePoint ToPage(const RenderContext& ctx, double x, double y) { return {ctx.centerX - x, ctx.centerY - y}; }

} // namespace sn
