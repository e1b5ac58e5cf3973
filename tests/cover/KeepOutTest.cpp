// KeepOut against a plain reference written here: every glyph or tick edge measured
// against every outline segment and letter edge, the even-odd test over the whole
// outline, nothing skipped. The cases sit where a short cut would go wrong: a gap just
// short of, at and just past the clearance, a glyph inside the window or a letter with
// no edge near it, a letter inside a glyph.
#include "cover/KeepOut.h"

#include "core/Numeric.h"
#include "tests/Polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sn::test {

namespace {

constexpr double kClearance = 2.5; // a 600 dpi printer: a 2-pixel pen and half a pixel

// ---- the reference ----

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

// Strictly inside a convex quad; a point on an edge is not.
bool InQuad(const Quad& q, PagePoint p)
{
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const double c = Cross(Sub(q.p[(i + 1) % 4], q.p[i]), Sub(p, q.p[i]));
        if (c == 0 || (sign != 0 && (c > 0 ? 1 : -1) != sign))
            return false;
        sign = c > 0 ? 1 : -1;
    }
    return true;
}

double SegmentQuad(PagePoint a, PagePoint b, const Quad& q)
{
    if (InQuad(q, a) || InQuad(q, b))
        return 0;
    double d = 1e300;
    for (int i = 0; i < 4; ++i)
        d = std::min(d, SegmentSegment(a, b, q.p[i], q.p[(i + 1) % 4]));
    return d;
}

bool InWindow(const std::vector<PagePoint>& w, PagePoint p)
{
    std::vector<Pt> poly;
    for (const PagePoint& q : w)
        poly.push_back({q.x, q.y});
    return Inside(poly, p.x, p.y);
}

// Boxes overlap on every edge direction of both (separating axes).
bool BoxesOverlap(const Quad& u, const Quad& v)
{
    for (const Quad* q : {&u, &v})
        for (int i = 0; i < 2; ++i) {
            const PagePoint e = Sub(q->p[i + 1], q->p[i]);
            const double len = std::hypot(e.x, e.y);
            const PagePoint axis{e.x / len, e.y / len};
            double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
            for (const PagePoint& p : u.p)
                u0 = std::min(u0, Dot(p, axis)), u1 = std::max(u1, Dot(p, axis));
            for (const PagePoint& p : v.p)
                v0 = std::min(v0, Dot(p, axis)), v1 = std::max(v1, Dot(p, axis));
            if (std::min(u1, v1) - std::max(u0, v0) <= 0)
                return false;
        }
    return true;
}

struct Scene {
    std::vector<PagePoint> window;
    std::vector<Quad> letters;
    std::vector<InkGlyph> grounded;
    KeepOut Fast() const { return KeepOut(window, letters, grounded, kClearance); }
};

bool RefHitsWindow(const Scene& s, PagePoint a, PagePoint b)
{
    if (InWindow(s.window, a) || InWindow(s.window, b))
        return true;
    for (std::size_t i = 1; i < s.window.size(); ++i)
        if (SegmentSegment(a, b, s.window[i - 1], s.window[i]) < kClearance)
            return true;
    return false;
}

bool RefHits(const Scene& s, PagePoint a, PagePoint b)
{
    for (const Quad& l : s.letters)
        if (SegmentQuad(a, b, l) < kClearance)
            return true;
    return RefHitsWindow(s, a, b);
}

bool RefHits(const Scene& s, const InkGlyph& g)
{
    const Quad q = QuadOf(g.box);
    for (const Quad& l : s.letters) {
        if (InQuad(q, l.p[0]) || InQuad(l, q.p[0]))
            return true;
        for (int i = 0; i < 4; ++i)
            if (SegmentQuad(q.p[i], q.p[(i + 1) % 4], l) < kClearance)
                return true;
    }
    for (const InkGlyph& l : s.grounded)
        if (BoxesOverlap(q, QuadOf(l.box)) && InkOverlaps(g, l))
            return true;
    for (int i = 0; i < 4; ++i)
        if (RefHitsWindow(s, q.p[i], q.p[(i + 1) % 4]))
            return true;
    return false;
}

// ---- fixtures ----

// A glyph whose ink fills its box, turned by `deg` about its centre.
InkGlyph Glyph(double x0, double y0, double x1, double y1, double deg = 0)
{
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
    const auto turn = [&](double x, double y) {
        return InkCorner{cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c};
    };
    InkGlyph g;
    g.box = {turn(x0, y0), turn(x1, y0), turn(x1, y1), turn(x0, y1)};
    g.contours = {{g.box[0], g.box[1], g.box[2], g.box[3], g.box[0]}};
    return g;
}

// The square 100..300 on both axes walked in 4-pixel steps and closed, like a window
// outline of short segments; a letter box beside it, a letter turned by 45 degrees and
// a grounded glyph whose ink fills only the middle of its box.
Scene SquareScene()
{
    Scene s;
    for (int i = 0; i <= 200; ++i) {
        const double t = 4.0 * (i % 50), side = i / 50;
        s.window.push_back(side == 0   ? PagePoint{100 + t, 100}
                           : side == 1 ? PagePoint{300, 100 + t}
                           : side == 2 ? PagePoint{300 - t, 300}
                           : side == 3 ? PagePoint{100, 300 - t}
                                       : PagePoint{100, 100});
    }
    s.letters = {QuadOf(Glyph(400, 150, 420, 170).box), QuadOf(Glyph(390, 240, 410, 260, 45).box)};
    InkGlyph ground = Glyph(500, 100, 540, 140);
    ground.contours = {{{510, 110}, {530, 110}, {530, 130}, {510, 130}, {510, 110}}};
    s.grounded = {ground};
    return s;
}

} // namespace

TEST(KeepOut, GlyphsAtTheEdgesOfTheClearance)
{
    const Scene scene = SquareScene();
    const KeepOut fast = scene.Fast();
    const double c = kClearance;
    const double justInside = std::nextafter(300 + c, 0.0); // one step of the double short of c
    const double diag = std::sqrt(2.0);                    // corner to corner, diagonally
    struct Case {
        const char* what;
        InkGlyph g;
        bool hits;
    };
    const Case cases[] = {
        {"far from everything", Glyph(700, 700, 710, 710), false},
        {"across the outline", Glyph(295, 190, 305, 210), true},
        {"inside the window, far from its outline", Glyph(190, 190, 210, 210), true},
        {"outside, 0.01 short of the clearance", Glyph(300 + c - 0.01, 190, 310, 210), true},
        {"outside, one step short of the clearance", Glyph(justInside, 190, 310, 210), true},
        {"outside, exactly at the clearance", Glyph(300 + c, 190, 310, 210), false},
        {"outside, a pixel past the clearance", Glyph(300 + c + 1, 190, 310, 210), false},
        {"off a corner, diagonally within", Glyph(300 + 1.7, 300 + 1.7, 310, 310), true},
        {"off a corner, each axis within but diagonally clear", Glyph(300 + c / diag + 0.1, 300 + c / diag + 0.1, 310, 310),
         false},
        {"short of a letter's clearance", Glyph(420 + c - 0.01, 150, 430, 160), true},
        {"at a letter's clearance", Glyph(420 + c, 150, 430, 160), false},
        {"inside a letter's box", Glyph(405, 155, 410, 160), true},
        {"around a letter's box", Glyph(395, 145, 425, 175), true},
        {"off a turned letter's corner, within", Glyph(400 + 10 * diag + 2, 245, 420, 255), true},
        {"off a turned letter's corner, clear", Glyph(400 + 10 * diag + c + 0.01, 245, 420, 255), false},
        {"in the grounded box, clear of its ink", Glyph(531, 131, 539, 139), false},
        {"ink across the grounded ink", Glyph(525, 125, 535, 135), true},
        {"ink inside the grounded ink", Glyph(515, 115, 520, 120), true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(RefHits(scene, k.g), k.hits) << "reference: " << k.what;
        EXPECT_EQ(fast.Hits(k.g), k.hits) << k.what;
    }
}

TEST(KeepOut, TicksAtTheEdgesOfTheClearance)
{
    const Scene scene = SquareScene();
    const KeepOut fast = scene.Fast();
    const double c = kClearance;
    struct Case {
        const char* what;
        PagePoint a, b;
        bool hits;
    };
    const Case cases[] = {
        {"far from everything", {700, 700}, {720, 700}, false},
        {"across the outline", {290, 200}, {310, 200}, true},
        {"inside the window, far from its outline", {150, 150}, {160, 160}, true},
        {"outside, 0.01 short of the clearance", {300 + c - 0.01, 200}, {320, 200}, true},
        {"outside, exactly at the clearance", {300 + c, 200}, {320, 200}, false},
        {"along the outline at the clearance", {300 + c, 150}, {300 + c, 250}, false},
        {"through a letter", {390, 160}, {430, 160}, true},
        {"inside a letter's box", {405, 160}, {410, 160}, true},
        {"short of a letter's clearance", {420 + c - 0.01, 140}, {420 + c - 0.01, 180}, true},
        {"at a letter's clearance", {420 + c, 140}, {420 + c, 180}, false},
        {"under the grounded letter, whose box blanks it", {505, 120}, {535, 120}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(RefHits(scene, k.a, k.b), k.hits) << "reference: " << k.what;
        EXPECT_EQ(fast.Hits(k.a, k.b), k.hits) << k.what;
    }
}

// A horizon-like outline of 361 points and letters beside it, probed at every other
// point from well inside to well outside: turned glyphs, ticks across and along the
// outline, and ticks at exactly the height of an outline point (where the inside test
// counts a crossing or not).
TEST(KeepOut, AgreesWithTheReferenceAllAroundAWindow)
{
    Scene s;
    const double cx = 1000, cy = 800;
    for (int i = 0; i <= 360; ++i)
        s.window.push_back({cx + 600 * std::cos(i * kPi / 180), cy + 350 * std::sin(i * kPi / 180)});
    for (int k = 0; k < 4; ++k) {
        const PagePoint p = s.window[static_cast<std::size_t>(45 + 90 * k)];
        s.letters.push_back(QuadOf(Glyph(p.x - 12, p.y - 12, p.x + 12, p.y + 12, 30.0 * k).box));
    }
    const KeepOut fast = s.Fast();
    const double c = kClearance;
    const double offsets[] = {-60, -c - 1, -c - 0.01, -c + 0.01, 0, c - 0.01, c, c + 0.01, c + 1, 14, 60};
    int hits = 0, misses = 0;
    const auto check = [&](bool ref, bool got, const std::string& what) {
        EXPECT_EQ(got, ref) << what;
        (ref ? hits : misses)++;
    };
    for (std::size_t i = 0; i < 360; i += 2) {
        const PagePoint p = s.window[i];
        const double len = std::hypot(p.x - cx, p.y - cy);
        const PagePoint n{(p.x - cx) / len, (p.y - cy) / len}, t{-n.y, n.x};
        for (double d : offsets) {
            const PagePoint q{p.x + d * n.x, p.y + d * n.y};
            const std::string at = "point " + std::to_string(i) + " offset " + std::to_string(d);
            const InkGlyph g = Glyph(q.x, q.y, q.x + 6, q.y + 9, 7.0 * static_cast<double>(i));
            check(RefHits(s, g), fast.Hits(g), "glyph at " + at);
            const PagePoint out{q.x + 20 * n.x, q.y + 20 * n.y};
            check(RefHits(s, q, out), fast.Hits(q, out), "radial tick at " + at);
            const PagePoint along{q.x + 8 * t.x, q.y + 8 * t.y};
            check(RefHits(s, q, along), fast.Hits(q, along), "tangent tick at " + at);
        }
        const PagePoint level{cx + 0.5, p.y}, level2{cx + 1.5, p.y};
        check(RefHits(s, level, level2), fast.Hits(level, level2), "tick level with point " + std::to_string(i));
    }
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

} // namespace sn::test
