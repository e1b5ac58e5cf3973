// The four planet symbols, built from circles, arcs, ellipses and lines. Each
// element uses the surface's current DrawWidth and FillStyle; the callers set the
// fill transparent so every element is an outline. Page pixels, angles in radians
// counter-clockwise from 3 o'clock.
#include "disc/PlanetSymbols.h"

#include "core/Numeric.h"

#include <cmath>

namespace sn {

namespace {
// Venus's inner half ellipse is a fifth flatter than the disc, leaving a crescent.
constexpr double kVenusCrescentAspect = 0.8;
// Mars: the small tall ellipse sits s/1.8 right of centre, semi-axes 0.4 s by 0.2 s.
constexpr double kMarsEllipseOffset = 1.8;
constexpr double kMarsEllipseRadius = 0.4;
constexpr double kMarsEllipseAspect = 2.0;
constexpr double kMarsUpperArcRadius = 1.2;
constexpr double kMarsLowerArcRadius = 0.8;
// Jupiter: the band ellipse, vertical semi-axis s/2.2, horizontal s/3.96.
constexpr double kJupiterEllipseDivisor = 2.2;
constexpr double kJupiterEllipseAspect = 1.8;
// Saturn is drawn a fifth smaller, so its ring (1.5 s' tall) stays near the others' size.
constexpr double kSaturnShrink = 0.8;
constexpr double kSaturnRingRadius = 1.5;
constexpr double kSaturnRingAspect = 2.0;
} // namespace

int DrawVenusSymbol(RenderContext& ctx, int x, int y, Color c, int size)
{
    DrawingSurface& surf = *ctx.surface;
    surf.Circle(x, y, size, c);
    // The lower half: from 9 o'clock through 6 o'clock to 3 o'clock.
    surf.Circle(x, y, size, c, ArcAngles{kPi, 0}, kVenusCrescentAspect);
    return size;
}

int DrawMarsSymbol(RenderContext& ctx, int x, int y, Color c, int size)
{
    DrawingSurface& surf = *ctx.surface;
    const double s = size;
    const std::int32_t d = RoundToInt32(s * std::cos(kPi / 6));
    const std::int32_t g = RoundToInt32(s * std::sin(kPi / 6));
    surf.Circle(x, y, s, c);
    surf.Circle(x + s / kMarsEllipseOffset, y, kMarsEllipseRadius * s, c, std::nullopt, kMarsEllipseAspect);
    surf.Circle(x + d, y - g, kMarsUpperArcRadius * s, c, ArcAngles{0.9 * kPi, 1.4 * kPi});
    surf.Circle(x, y + s, kMarsLowerArcRadius * s, c, ArcAngles{0.2 * kPi, 0.8 * kPi});
    return size;
}

int DrawJupiterSymbol(RenderContext& ctx, int x, int y, Color c, int size)
{
    DrawingSurface& surf = *ctx.surface;
    const double s = size;
    const std::int32_t cc = RoundToInt32(s * std::sin(kPi / 10));
    const std::int32_t f = RoundToInt32(s * std::cos(kPi / 10));
    surf.Circle(x, y, s, c);
    surf.Line(x + cc, y - f, x + cc, y + f, c);
    surf.Line(x - cc, y - f, x - cc, y + f, c);
    surf.Circle(x - cc, y + f / 3.0, s / kJupiterEllipseDivisor, c, std::nullopt, kJupiterEllipseAspect);
    return size;
}

int DrawSaturnSymbol(RenderContext& ctx, int x, int y, Color c, int size)
{
    DrawingSurface& surf = *ctx.surface;
    const int drawn = SymbolDrawnSize(kSaturn, size);
    const double s = drawn;
    surf.Circle(x, y, s, c);
    // Open on the right between -0.2 pi and 0.2 pi.
    surf.Circle(x, y, kSaturnRingRadius * s, c, ArcAngles{0.2 * kPi, 1.8 * kPi}, kSaturnRingAspect);
    return drawn;
}

} // namespace sn

namespace sn {

int SymbolDrawnSize(Planet planet, int size) { return planet == kSaturn ? RoundToInt32(kSaturnShrink * size) : size; }

// Venus, Mars and Jupiter stay inside their circle; Saturn's ring stands 1.5 s tall.
double SymbolReach(Planet planet, int drawnSize)
{
    return planet == kSaturn ? kSaturnRingRadius * drawnSize : drawnSize;
}

} // namespace sn
