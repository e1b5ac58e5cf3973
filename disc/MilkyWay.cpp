// The Milky Way: a spray of single dots round every outline point, more and wider
// where the projection stretches the sky (g = z / (2 sin z), z the polar distance).
// Dots on or beyond the rim are dropped but still use up their random numbers.
#include "disc/DiscLayers.h"

#include "core/Numeric.h"
#include "disc/MilkyWayRandom.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace sn {

namespace {
constexpr double kPreviewDensity = 50;  // dots per point at g = 1, preview
constexpr double kPrinterDensity = 500; // the same on the printer
constexpr double kDensityExponent = 1.5;
constexpr double kScatterScale = 5.0;   // largest scatter 5 * R/80 * g
constexpr double kScatterDivisor = 80.0;
constexpr double kCentreStretch = 0.5;  // limit of g at the disc centre
// The dot count is a 16-bit field; a point next to the opposite pole would ask for
// more, and the cap keeps such a point from stalling the render.
constexpr std::int64_t kMaxDotsPerPoint = std::numeric_limits<std::int16_t>::max();
} // namespace

namespace {

// The spray round one outline point: its rounded place, stretch and dot count.
struct Spray {
    std::int32_t c, e;
    double g;
    std::int64_t n;
};

double DotsPerPoint(const RenderContext& ctx) { return ctx.toPrinter ? kPrinterDensity : kPreviewDensity; }

// None for a point at or beyond the rim: nothing of it lies on the disc.
std::optional<Spray> SprayOf(const DiscPoint& point, std::int32_t R, double a)
{
    const std::int32_t c = RoundToInt32(point.x);
    const std::int32_t e = RoundToInt32(point.y);
    const std::int64_t f = RoundHalfEven(std::sqrt(static_cast<double>(c) * c + static_cast<double>(e) * e));
    double g = kCentreStretch;
    if (f != 0) {
        const double sz = std::sin(f / static_cast<double>(R) * kPi);
        g = f / (static_cast<double>(2 * static_cast<std::int64_t>(R)) * sz / kPi);
    }
    if (!(g > 0) || !std::isfinite(g))
        return std::nullopt;
    const double dots = std::floor(std::pow(g, kDensityExponent) * a);
    const std::int64_t n = dots > kMaxDotsPerPoint ? kMaxDotsPerPoint : static_cast<std::int64_t>(dots);
    return Spray{c, e, g, n};
}

// Each dot takes two numbers, an angle and a distance.
constexpr std::uint64_t kNumbersPerDot = 2;

} // namespace

std::uint64_t MilkyWayNumbersTaken(const RenderContext& ctx, const DiscPointArray& points)
{
    std::uint64_t taken = 0;
    for (const DiscPoint& point : points)
        if (const auto spray = SprayOf(point, ctx.discRadius, DotsPerPoint(ctx)))
            taken += kNumbersPerDot * static_cast<std::uint64_t>(spray->n);
    return taken;
}

void DrawMilkyWay(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& points)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawWidth(ctx.toPrinter ? s.milkyWayDotWidth : 1);
    const std::int32_t R = ctx.discRadius;
    const std::int64_t R2 = static_cast<std::int64_t>(R) * R;

    for (const DiscPoint& point : points) {
        const auto spray = SprayOf(point, R, DotsPerPoint(ctx));
        if (!spray)
            continue;
        const auto [c, e, g, n] = *spray;
        for (std::int64_t k = 0; k < n; ++k) {
            const double u1 = MilkyWayRandom();
            const double u2 = MilkyWayRandom();
            const float theta = static_cast<float>(2 * u1 * kPi);
            const float rho = static_cast<float>(std::fabs(kScatterScale * u2) * R / kScatterDivisor * g);
            const double mx = rho * std::cos(static_cast<double>(theta)) + c;
            const double oy = e - rho * std::sin(static_cast<double>(theta));
            // Next to the opposite pole the spray is wider than any integer: such a dot
            // lies far off the disc, so it is dropped before it is rounded or squared.
            if (!(std::fabs(mx) <= R + 1.0 && std::fabs(oy) <= R + 1.0))
                continue;
            const std::int64_t m = RoundHalfEven(mx);
            const std::int64_t o = RoundHalfEven(oy);
            if (m * m + o * o < R2)
                surf.PSet(static_cast<double>(ctx.centerX - m), static_cast<double>(ctx.centerY - o), s.milkyWayColor);
        }
    }
}

} // namespace sn
