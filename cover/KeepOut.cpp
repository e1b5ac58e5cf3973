#include "cover/KeepOut.h"

#include "core/Numeric.h"

#include <algorithm>
#include <cmath>

namespace sn {

namespace {

PagePoint Sub(PagePoint a, PagePoint b) { return {a.x - b.x, a.y - b.y}; }
double Dot(PagePoint a, PagePoint b) { return a.x * b.x + a.y * b.y; }
double Cross(PagePoint a, PagePoint b) { return a.x * b.y - a.y * b.x; }

double PointSegment(PagePoint p, PagePoint a, PagePoint b)
{
    const PagePoint d = Sub(b, a);
    const double l2 = Dot(d, d);
    const double t = l2 > 0 ? std::clamp(Dot(Sub(p, a), d) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * d.x), p.y - (a.y + t * d.y));
}

double SegmentSegment(PagePoint a, PagePoint b, PagePoint c, PagePoint d)
{
    const double d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
    const double d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)))
        return 0;
    return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

bool InsideQuad(const Quad& q, PagePoint p)
{
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const double c = Cross(Sub(q.p[(i + 1) % 4], q.p[i]), Sub(p, q.p[i]));
        if (c == 0)
            return false; // on an edge, or an empty cell
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

double SegmentQuad(PagePoint a, PagePoint b, const Quad& q)
{
    if (InsideQuad(q, a) || InsideQuad(q, b))
        return 0;
    double d = SegmentSegment(a, b, q.p[0], q.p[1]);
    for (int i = 1; i < 4; ++i)
        d = std::min(d, SegmentSegment(a, b, q.p[i], q.p[(i + 1) % 4]));
    return d;
}

bool QuadsWithin(const Quad& u, const Quad& v, double gap)
{
    if (InsideQuad(u, v.p[0]) || InsideQuad(v, u.p[0]))
        return true;
    for (int i = 0; i < 4; ++i)
        if (SegmentQuad(u.p[i], u.p[(i + 1) % 4], v) < gap)
            return true;
    return false;
}

// How deep two convex boxes overlap: the least overlap of their projections on the
// directions of their edges; 0 or less when they are apart.
double OverlapDepth(const Quad& u, const Quad& v)
{
    double depth = 1e300;
    for (const Quad* q : {&u, &v})
        for (int i = 0; i < 2; ++i) {
            const PagePoint e = Sub(q->p[i + 1], q->p[i]);
            const double len = std::hypot(e.x, e.y);
            if (len == 0)
                return 0;
            const PagePoint axis{e.x / len, e.y / len};
            double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
            for (const PagePoint& p : u.p)
                u0 = std::min(u0, Dot(p, axis)), u1 = std::max(u1, Dot(p, axis));
            for (const PagePoint& p : v.p)
                v0 = std::min(v0, Dot(p, axis)), v1 = std::max(v1, Dot(p, axis));
            depth = std::min(depth, std::min(u1, v1) - std::max(u0, v0));
        }
    return depth;
}

double Height(const Quad& q) { return std::hypot(q.p[3].x - q.p[0].x, q.p[3].y - q.p[0].y); }

bool IsHalfWidth(char32_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F); }

} // namespace

std::vector<Quad> TextCells(double x, double y, int escapement, int h, int w, const std::string& text)
{
    // Counter-clockwise on the page, y down: along the baseline (cos, -sin), and the
    // cell's height at right angles to it, towards the bottoms of the characters.
    const double a = escapement / 10.0 * kPi / 180.0;
    const PagePoint u{std::cos(a), -std::sin(a)}, v{std::sin(a), std::cos(a)};
    auto at = [&](double s, double t) { return PagePoint{x + s * u.x + t * v.x, y + s * u.y + t * v.y}; };
    std::vector<Quad> cells;
    double along = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n); // the lead byte's payload
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        const double advance = IsHalfWidth(cp) ? w : 2.0 * w;
        if (cp != U' ' && cp != U'\u3000') {
            const double s0 = along + kInkSide * h, s1 = along + advance - kInkSide * h;
            const double t0 = (IsHalfWidth(cp) ? kInkTopHalfWidth : kInkTop) * h, t1 = h - kInkBottom * h;
            cells.push_back({{at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)}});
        }
        along += advance;
    }
    return cells;
}

Quad BoxCell(double x1, double y1, double x2, double y2) { return {{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}}; }

KeepOut::KeepOut(std::vector<PagePoint> window, std::vector<Quad> letters, std::vector<Quad> groundedLetters,
                 double clearance)
    : window_(std::move(window)), letters_(std::move(letters)), grounded_(std::move(groundedLetters)),
      clearance_(clearance)
{
    minX_ = minY_ = 1e300;
    maxX_ = maxY_ = -1e300;
    for (const PagePoint& p : window_) {
        minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y), maxY_ = std::max(maxY_, p.y);
    }
}

bool KeepOut::InsideWindow(PagePoint p) const
{
    bool in = false;
    for (std::size_t i = 0, j = window_.size() - 1; i < window_.size(); j = i++)
        if ((window_[i].y > p.y) != (window_[j].y > p.y) &&
            p.x < (window_[j].x - window_[i].x) * (p.y - window_[i].y) / (window_[j].y - window_[i].y) + window_[i].x)
            in = !in;
    return in;
}

bool KeepOut::Hits(PagePoint a, PagePoint b) const
{
    for (const Quad& q : letters_)
        if (SegmentQuad(a, b, q) < clearance_)
            return true;
    return HitsWindow(a, b);
}

bool KeepOut::HitsWindow(PagePoint a, PagePoint b) const
{
    const double c = clearance_;
    if (std::max(a.x, b.x) < minX_ - c || std::min(a.x, b.x) > maxX_ + c || std::max(a.y, b.y) < minY_ - c ||
        std::min(a.y, b.y) > maxY_ + c)
        return false;
    if (InsideWindow(a) || InsideWindow(b))
        return true;
    for (std::size_t i = 1; i < window_.size(); ++i)
        if (SegmentSegment(a, b, window_[i - 1], window_[i]) < c)
            return true;
    return false;
}

bool KeepOut::Hits(const Quad& q) const
{
    for (const Quad& l : letters_)
        if (QuadsWithin(q, l, clearance_))
            return true;
    for (const Quad& l : grounded_)
        if (OverlapDepth(q, l) > kInkSlack * Height(l))
            return true;
    for (int i = 0; i < 4; ++i)
        if (HitsWindow(q.p[i], q.p[(i + 1) % 4]))
            return true;
    return false;
}

} // namespace sn
