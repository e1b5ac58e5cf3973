// Distances between points and segments on the page, device pixels: what the label
// placer and the cover's keep-out judge clearances by.
#pragma once

#include "astro/Projection.h"

#include <algorithm>
#include <cmath>

namespace sn::page {

inline PagePoint Sub(PagePoint a, PagePoint b) { return {a.x - b.x, a.y - b.y}; }
inline double Dot(PagePoint a, PagePoint b) { return a.x * b.x + a.y * b.y; }
inline double Cross(PagePoint a, PagePoint b) { return a.x * b.y - a.y * b.x; }
// sqrt rather than hypot: page coordinates never come near overflow, and hypot's care
// for it costs a fifth of a label placement.
inline double Len(PagePoint a) { return std::sqrt(a.x * a.x + a.y * a.y); }

inline double PointSegment(PagePoint p, PagePoint a, PagePoint b)
{
    const PagePoint d = Sub(b, a);
    const double l2 = Dot(d, d);
    const double t = l2 > 0 ? std::clamp(Dot(Sub(p, a), d) / l2, 0.0, 1.0) : 0.0;
    return Len({p.x - (a.x + t * d.x), p.y - (a.y + t * d.y)});
}

// Whether segments ab and cd cross (ends strictly on both sides of each other).
inline bool Crosses(PagePoint a, PagePoint b, PagePoint c, PagePoint d)
{
    const double d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
    const double d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

inline double SegmentSegment(PagePoint a, PagePoint b, PagePoint c, PagePoint d)
{
    if (Crosses(a, b, c, d))
        return 0;
    return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

} // namespace sn::page
