// The dashed great-triangle lines: 8-pixel dashes from 8 to 16, 24 to 32, ...
// pixels along the line, drawn with the surface's current (dotted) pen.
#include "astro/PlanetSeries.h"
#include "core/Numeric.h"
#include "disc/DiscGeometry.h"

#include <cmath>

namespace sn {

namespace {
constexpr int kDashStep = 8;      // dash and gap length, device pixels
constexpr int kDashPairLength = 16; // a dash ends at every multiple of this
} // namespace

void DrawDashedLine(RenderContext& ctx, int x1, int y1, int x2, int y2, Color c)
{
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const std::int64_t n = RoundHalfEven(std::sqrt(dx * dx + dy * dy));
    const double theta = Atan2(dy, dx);
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);
    std::int32_t prevX = x1, prevY = y1;
    for (std::int64_t d = 0; d <= n; d += kDashStep) {
        const std::int32_t X = RoundToInt32(d * cosT + x1);
        const std::int32_t Y = RoundToInt32(d * sinT + y1);
        if (d != 0 && d % kDashPairLength == 0)
            ctx.surface->Line(X, Y, prevX, prevY, c);
        prevX = X;
        prevY = Y;
    }
}

} // namespace sn
