#include "cover/CutLines.h"

#include "core/Numeric.h"
#include "core/Units.h"

#include <algorithm>
#include <cmath>

namespace sn {

namespace {

constexpr double kChordDeviationMm = 0.01; // a circle's polyline keeps this close

PagePoint Lerp(PagePoint a, PagePoint b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// Where segment a-b crosses the level y, as a fraction along it, or a negative value.
double CrossingAt(PagePoint a, PagePoint b, double y)
{
    if ((a.y - y) * (b.y - y) > 0 || a.y == b.y)
        return -1;
    return (y - a.y) / (b.y - a.y);
}

} // namespace

int CutPenWidth(double pxPerMm) { return std::max(1, static_cast<int>(std::ceil(kCutLineMm * pxPerMm))); }

std::vector<PagePoint> CirclePath(PagePoint c, double r, double pxPerMm)
{
    // A chord of angle a strays r (1 - cos(a/2)) from its arc.
    const double maxAngle = 2 * std::acos(std::max(-1.0, 1 - kChordDeviationMm * pxPerMm / std::max(r, 1.0)));
    const int n = std::max(16, static_cast<int>(std::ceil(2 * kPi / maxAngle)));
    std::vector<PagePoint> path;
    path.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * kPi * (i % n) / n;
        path.push_back({c.x + r * std::cos(a), c.y - r * std::sin(a)});
    }
    return path;
}

std::vector<PagePoint> BridgedWindow(const std::vector<PagePoint>& outline, PagePoint pivot, double pxPerMm)
{
    const double half = kBridgeWidthMm / 2 * pxPerMm, pad = kPadRadiusMm * pxPerMm;
    const double join = std::sqrt(pad * pad - half * half); // the pad's edge meets the strip's, left of the pivot
    // The outline runs south, west (top), north (left of the pivot), east (bottom).
    // Find where it crosses the strip's upper edge on the way to north and its lower
    // edge after it, both left of the pad.
    const std::size_t n = outline.size();
    std::size_t upper = n, lower = n;
    double tUpper = 0, tLower = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const PagePoint a = outline[i - 1], b = outline[i];
        const bool left = std::min(a.x, b.x) < pivot.x - join;
        if (!left)
            continue;
        if (upper == n) {
            const double t = CrossingAt(a, b, pivot.y - half);
            if (t >= 0 && b.y > a.y) {
                upper = i, tUpper = t;
                continue;
            }
        } else if (lower == n) {
            const double t = CrossingAt(a, b, pivot.y + half);
            if (t >= 0 && b.y > a.y)
                lower = i, tLower = t;
        }
    }
    if (upper == n || lower == n)
        return outline;
    const PagePoint u = Lerp(outline[upper - 1], outline[upper], tUpper);
    const PagePoint l = Lerp(outline[lower - 1], outline[lower], tLower);
    if (u.x >= pivot.x - join || l.x >= pivot.x - join)
        return outline; // no room for the pad between the pivot and the north edge

    std::vector<PagePoint> path(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(upper));
    path.push_back(u);
    // Round the pad the long way, over the top, the right and the bottom.
    const double from = kPi - std::asin(half / pad); // the upper join, counter-clockwise from 3 o'clock
    const double to = -kPi + std::asin(half / pad);  // the lower join
    const std::vector<PagePoint> circle = CirclePath(pivot, pad, pxPerMm);
    const int steps = std::max(8, static_cast<int>(circle.size()) - 1);
    for (int k = 0; k <= steps; ++k) {
        const double a = from + (to - from) * k / steps;
        path.push_back({pivot.x + pad * std::cos(a), pivot.y - pad * std::sin(a)});
    }
    path.push_back(l);
    path.insert(path.end(), outline.begin() + static_cast<std::ptrdiff_t>(lower), outline.end());
    return path;
}

std::optional<MouthBox> BridgeMouth(const std::vector<PagePoint>& outline, PagePoint pivot, double pxPerMm)
{
    if (BridgedWindow(outline, pivot, pxPerMm).size() == outline.size())
        return std::nullopt;
    const double half = kBridgeWidthMm / 2 * pxPerMm;
    MouthBox box{1e300, pivot.y - half, -1e300, pivot.y + half};
    for (const PagePoint& p : outline)
        if (p.x < pivot.x && std::fabs(p.y - pivot.y) <= half)
            box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
    if (box.left > box.right)
        return std::nullopt;
    return box;
}

void DrawCutLine(RenderContext& page, const std::vector<PagePoint>& path, Color ink, int pen)
{
    DrawingSurface& surf = *page.surface;
    const double pxPerMm = PixelsPerMm(surf.TwipsPerPixelX());
    const int width = pen > 0 ? pen : CutPenWidth(pxPerMm);
    surf.SetDrawWidth(width);
    surf.SetDrawStyle(kSolid);
    surf.SetForeColor(ink);
    // The round ends add half the pen at each end of a drawn dash.
    const double dash = std::max(0.0, kCutDashMm * pxPerMm - width), period = (kCutDashMm + kCutGapMm) * pxPerMm;
    double along = 0; // distance walked along the path
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PagePoint a = path[i - 1], b = path[i];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len <= 0)
            continue;
        // Every dash [k period, k period + dash] that meets this piece [along, along + len].
        for (double k = std::floor(along / period); k * period < along + len; ++k) {
            const double s0 = std::max(k * period, along), s1 = std::min(k * period + dash, along + len);
            if (s1 < s0 || (s1 == s0 && dash > 0))
                continue;
            const PagePoint p = Lerp(a, b, (s0 - along) / len), q = Lerp(a, b, (s1 - along) / len);
            surf.Line(p.x, p.y, q.x, q.y);
        }
        along += len;
    }
}

bool InsidePath(const std::vector<PagePoint>& path, PagePoint p)
{
    bool in = false;
    for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++)
        if ((path[i].y > p.y) != (path[j].y > p.y) &&
            p.x < (path[j].x - path[i].x) * (p.y - path[i].y) / (path[j].y - path[i].y) + path[i].x)
            in = !in;
    return in;
}

double DistanceToPath(const std::vector<PagePoint>& path, PagePoint p)
{
    double best = 1e300;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PagePoint a = path[i - 1], b = path[i];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

} // namespace sn
