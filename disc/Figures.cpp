// Constellation figures (solid) and great triangles (dashed, dotted pen) joining
// catalogue stars. A star too faint to be drawn breaks the chain, and a segment
// whose ends lie R/3 or more apart horizontally is never drawn: such a pair is a
// wrap across the disc, not a figure edge.
#include "data/FieldReader.h"
#include "disc/DiscGeometry.h"
#include "disc/DiscLayers.h"

#include "core/Numeric.h"

#include <cmath>
#include <stdexcept>

namespace sn {

namespace {
constexpr char kGreatTriangleMark = '=';
constexpr char kStarSeparator = '-';
constexpr double kLongestSpreadDivisor = 3.0;  // horizontal spread limit R/3
constexpr int kPreviewWidthDivisor = 3;        // preview width = w div 3 + 1

int StarNumber(const std::string& token, const DiscPointArray& stars)
{
    const std::int64_t k = RoundHalfEven(LeadingNumber(token));
    if (k < 0 || k >= static_cast<std::int64_t>(stars.size()))
        throw std::out_of_range("図形線の星番号 " + std::to_string(k) + " が星表の範囲外です");
    return static_cast<int>(k);
}
} // namespace

void DrawFigures(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& stars, const FigureLines& lines)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawStyle(kSolid);
    surf.SetDrawWidth(ctx.toPrinter ? s.constellationLineWidth
                                    : s.constellationLineWidth / kPreviewWidthDivisor + 1);
    const int count = lines.empty() ? 0 : static_cast<int>(RoundHalfEven(LeadingNumber(lines[0])));
    const double spreadLimit = ctx.discRadius / kLongestSpreadDivisor;

    for (int i = 1; i <= count && i < static_cast<int>(lines.size()); ++i) {
        std::string line = lines[i];
        const bool triangle = !line.empty() && line[0] == kGreatTriangleMark;
        if (triangle) {
            surf.SetDrawStyle(kDot);
            line.erase(0, 1);
        }
        if (triangle ? s.showGreatTriangles : s.showConstellationLines) {
            int p = 0;
            std::size_t start = 0;
            while (start <= line.size()) {
                std::size_t end = line.find(kStarSeparator, start);
                if (end == std::string::npos)
                    end = line.size();
                int k = StarNumber(line.substr(start, end - start), stars);
                if (stars[k].magnitude > s.faintestMagnitude)
                    k = 0;
                if (k != 0 && p != 0 && std::abs(stars[k].x - stars[p].x) < spreadLimit) {
                    const double kx = ctx.centerX - stars[k].x, ky = ctx.centerY - stars[k].y;
                    const double px = ctx.centerX - stars[p].x, py = ctx.centerY - stars[p].y;
                    if (triangle)
                        DrawDashedLine(ctx, RoundToInt32(kx), RoundToInt32(ky), RoundToInt32(px), RoundToInt32(py),
                                       s.constellationLineColor);
                    else
                        surf.Line(kx, ky, px, py, s.constellationLineColor);
                }
                p = k;
                start = end + 1;
            }
        }
        surf.SetDrawStyle(kSolid);
    }
}

} // namespace sn
