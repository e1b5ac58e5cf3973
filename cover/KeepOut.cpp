#include "cover/KeepOut.h"

#include "core/Numeric.h"
#include "disc/PageGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sn {

namespace {

using page::Cross;
using page::Crosses;
using page::Dot;
using page::PointSegment;
using page::SegmentSegment;
using page::Sub;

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

} // namespace

Quad QuadOf(const InkBox& b) { return {{{{b[0].x, b[0].y}, {b[1].x, b[1].y}, {b[2].x, b[2].y}, {b[3].x, b[3].y}}}}; }

std::vector<Quad> QuadsOf(const std::vector<InkGlyph>& ink)
{
    std::vector<Quad> quads;
    quads.reserve(ink.size());
    for (const InkGlyph& g : ink)
        quads.push_back(QuadOf(g.box));
    return quads;
}

namespace {

PagePoint P(InkCorner c) { return {c.x, c.y}; }

bool InFill(const InkGlyph& g, InkCorner p)
{
    bool in = false; // even-odd over all contours
    for (const std::vector<InkCorner>& c : g.contours)
        for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
            if ((c[i].y > p.y) != (c[j].y > p.y) &&
                p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
                in = !in;
    return in;
}

} // namespace

bool InkOverlaps(const InkGlyph& a, const InkGlyph& b)
{
    for (const std::vector<InkCorner>& ca : a.contours)
        for (std::size_t i = 1; i < ca.size(); ++i)
            for (const std::vector<InkCorner>& cb : b.contours)
                for (std::size_t j = 1; j < cb.size(); ++j)
                    if (Crosses(P(ca[i - 1]), P(ca[i]), P(cb[j - 1]), P(cb[j])))
                        return true;
    // No edges cross: either apart, or one glyph's contours lie wholly in the other's ink.
    for (const std::vector<InkCorner>& c : a.contours)
        if (!c.empty() && InFill(b, c.front()))
            return true;
    for (const std::vector<InkCorner>& c : b.contours)
        if (!c.empty() && InFill(a, c.front()))
            return true;
    return false;
}

namespace {

// How much farther apart than the clearance two things must lie before the tests below
// skip them, in pixels. The distances they would compute carry rounding below 1e-9 px
// on pages of some ten thousand pixels, so a skipped pair is one the exact tests would
// have passed as clear. (Their crossing test, being signs of products, could call
// segments this far apart crossed only if all four ends lay on one line to within
// rounding, as the window's own bounds test has always taken for granted.)
constexpr double kSkipSlack = 1.0;
constexpr std::size_t kRunSegments = 8; // outline segments under one set of bounds
constexpr std::size_t kBands = 64;      // horizontal bands of the inside test

} // namespace

KeepOut::Bounds KeepOut::BoundsOf(const PagePoint* p, std::size_t n)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    Bounds b{inf, -inf, inf, -inf};
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y))
            return {-inf, inf, -inf, inf};
        b.minX = std::min(b.minX, p[i].x), b.maxX = std::max(b.maxX, p[i].x);
        b.minY = std::min(b.minY, p[i].y), b.maxY = std::max(b.maxY, p[i].y);
    }
    return b;
}

bool KeepOut::Apart(const Bounds& u, const Bounds& v, double gap)
{
    return u.maxX + gap < v.minX || v.maxX + gap < u.minX || u.maxY + gap < v.minY || v.maxY + gap < u.minY;
}

KeepOut::KeepOut(std::vector<PagePoint> window, std::vector<Quad> letters, std::vector<InkGlyph> groundedLetters,
                 double clearance, double labelClearance)
    : window_(std::move(window)), letters_(std::move(letters)), grounded_(std::move(groundedLetters)),
      clearance_(clearance), labelClearance_(labelClearance < 0 ? clearance : labelClearance)
{
    minX_ = minY_ = 1e300;
    maxX_ = maxY_ = -1e300;
    for (const PagePoint& p : window_) {
        minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y), maxY_ = std::max(maxY_, p.y);
    }

    // Nothing closer than the clearance can meet it, and a point inside a letter's
    // box or the window lies within their bounds; a clearance that is not a number
    // skips nothing.
    reach_ = std::max({clearance_, labelClearance_, 0.0}) + kSkipSlack;
    for (const Quad& q : letters_)
        letterBounds_.push_back(BoundsOf(q.p.data(), q.p.size()));

    const std::size_t n = window_.size();
    segmentBounds_.resize(n);
    for (std::size_t i = 1; i < n; ++i)
        segmentBounds_[i] = BoundsOf(&window_[i - 1], 2);
    for (std::size_t first = 1; first < n; first += kRunSegments) {
        const std::size_t last = std::min(n, first + kRunSegments);
        runs_.push_back({BoundsOf(&window_[first - 1], last - first + 1), first, last});
    }

    // An edge takes part in the inside test at height y exactly when one end lies above
    // y and the other at or below it, so its band range holds every y it can count at;
    // a level edge, or one with an end that is not a number, never counts.
    const Bounds all = BoundsOf(window_.data(), n);
    bandHeight_ = std::isfinite(all.maxY - all.minY) ? (all.maxY - all.minY) / kBands : 0;
    const std::size_t bands = bandHeight_ > 0 ? kBands : 1;
    std::vector<std::vector<std::size_t>> lists(bands);
    for (std::size_t i = 0; i < n; ++i) {
        const double y0 = window_[i].y, y1 = window_[i == 0 ? n - 1 : i - 1].y;
        if (!(y0 < y1 || y1 < y0))
            continue;
        const std::size_t hi = bandHeight_ > 0 ? Band(std::max(y0, y1)) : 0;
        for (std::size_t k = bandHeight_ > 0 ? Band(std::min(y0, y1)) : 0; k <= hi; ++k)
            lists[k].push_back(i);
    }
    bandStart_.push_back(0);
    for (const std::vector<std::size_t>& l : lists) {
        bandEdges_.insert(bandEdges_.end(), l.begin(), l.end());
        bandStart_.push_back(bandEdges_.size());
    }
}

// Rounds down, so it never decreases as y grows. Only for heights within the window's.
std::size_t KeepOut::Band(double y) const
{
    return std::min(kBands - 1, static_cast<std::size_t>((y - minY_) / bandHeight_));
}

bool KeepOut::InsideWindow(PagePoint p) const
{
    std::size_t k = 0;
    if (bandHeight_ > 0) {
        if (!(p.y >= minY_ && p.y < maxY_))
            return false; // no edge has an end above p and one at or below it
        k = Band(p.y);
    }
    const std::size_t n = window_.size();
    bool in = false;
    for (std::size_t e = bandStart_[k]; e < bandStart_[k + 1]; ++e) {
        const std::size_t i = bandEdges_[e], j = i == 0 ? n - 1 : i - 1;
        if ((window_[i].y > p.y) != (window_[j].y > p.y) &&
            p.x < (window_[j].x - window_[i].x) * (p.y - window_[i].y) / (window_[j].y - window_[i].y) + window_[i].x)
            in = !in;
    }
    return in;
}

bool KeepOut::Hits(PagePoint a, PagePoint b) const
{
    const PagePoint ends[2] = {a, b};
    const Bounds tick = BoundsOf(ends, 2);
    for (std::size_t k = 0; k < letters_.size(); ++k)
        if (!Apart(tick, letterBounds_[k], reach_) && SegmentQuad(a, b, letters_[k]) < clearance_)
            return true;
    return HitsWindow(a, b, clearance_);
}

bool KeepOut::HitsWindow(PagePoint a, PagePoint b, double c) const
{
    if (std::max(a.x, b.x) < minX_ - c || std::min(a.x, b.x) > maxX_ + c || std::max(a.y, b.y) < minY_ - c ||
        std::min(a.y, b.y) > maxY_ + c)
        return false;
    if (InsideWindow(a) || InsideWindow(b))
        return true;
    const PagePoint ends[2] = {a, b};
    const Bounds seg = BoundsOf(ends, 2);
    for (const Run& r : runs_) {
        if (Apart(seg, r.bounds, reach_))
            continue;
        for (std::size_t i = r.first; i < r.last; ++i)
            if (!Apart(seg, segmentBounds_[i], reach_) && SegmentSegment(a, b, window_[i - 1], window_[i]) < c)
                return true;
    }
    return false;
}

bool KeepOut::Hits(const InkGlyph& g) const
{
    const Quad q = QuadOf(g.box);
    const Bounds box = BoundsOf(q.p.data(), q.p.size());
    for (std::size_t k = 0; k < letters_.size(); ++k)
        if (!Apart(box, letterBounds_[k], reach_) && QuadsWithin(q, letters_[k], clearance_))
            return true;
    for (const InkGlyph& l : grounded_)
        if (OverlapDepth(q, QuadOf(l.box)) > 0 && InkOverlaps(g, l))
            return true;
    for (int i = 0; i < 4; ++i)
        if (HitsWindow(q.p[i], q.p[(i + 1) % 4], labelClearance_))
            return true;
    return false;
}

} // namespace sn
