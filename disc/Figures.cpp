// Constellation figures (solid) and great triangles (dashed, dotted pen) joining
// catalogue stars. A star too faint to be drawn breaks the chain, and a segment
// whose ends lie R/3 or more apart horizontally is never drawn: such a pair is a
// wrap across the disc, not a figure edge.
#include "disc/DiscGeometry.h"
#include "disc/DiscLayers.h"

#include "core/Numeric.h"

#include <cmath>
#include <stdexcept>

namespace sn {

namespace {
constexpr double kLongestSpreadDivisor = 3.0;  // horizontal spread limit R/3
constexpr int kPreviewWidthDivisor = 3;        // preview width = w div 3 + 1
constexpr int kNoStar = 0;                     // a break in the chain

// The figure files are checked against the star capacity when read; the catalogue
// drawn with them may hold fewer stars.
const DiscPoint& CatalogueStar(const DiscPointArray& stars, int k)
{
    if (!stars.Holds(k))
        throw std::out_of_range("図形線の星番号 " + std::to_string(k) + " が星表の範囲外です");
    return stars[k];
}
} // namespace

std::vector<FigureSegment> FigureSegments(const RenderSettings& s, const RenderContext& ctx,
                                          const DiscPointArray& stars, const FigureLines& lines)
{
    const double spreadLimit = ctx.discRadius / kLongestSpreadDivisor;
    std::vector<FigureSegment> out;
    for (const FigureLine& line : lines) {
        if (!(line.greatTriangle ? s.showGreatTriangles : s.showConstellationLines))
            continue;
        const DiscPoint* previous = nullptr;
        for (const int k : line.stars) {
            const DiscPoint* star = k == kNoStar ? nullptr : &CatalogueStar(stars, k);
            if (star && star->magnitude > s.faintestMagnitude)
                star = nullptr;
            if (star && previous && std::abs(star->x - previous->x) < spreadLimit)
                out.push_back({ToPage(ctx, star->x, star->y), ToPage(ctx, previous->x, previous->y), line.greatTriangle});
            previous = star;
        }
    }
    return out;
}

void DrawFigures(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& stars, const FigureLines& lines)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawStyle(kSolid);
    surf.SetDrawWidth(ctx.toPrinter ? s.constellationLineWidth
                                    : s.constellationLineWidth / kPreviewWidthDivisor + 1);
    for (const FigureSegment& f : FigureSegments(s, ctx, stars, lines)) {
        if (f.greatTriangle) {
            surf.SetDrawStyle(kDot);
            DrawDashedLine(ctx, RoundToInt32(f.a.x), RoundToInt32(f.a.y), RoundToInt32(f.b.x), RoundToInt32(f.b.y),
                           s.constellationLineColor);
            surf.SetDrawStyle(kSolid);
        } else {
            surf.Line(f.a.x, f.a.y, f.b.x, f.b.y, s.constellationLineColor);
        }
    }
}

} // namespace sn
