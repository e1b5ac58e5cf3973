// The label placer on hand-made fields: labels are single boxes reading to the right
// (top up the page), so every place it picks can be checked with plain arithmetic.
#include "disc/LabelPlacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>

namespace sn::test {
namespace {

constexpr double kClearance = 3;
constexpr double kHeight = 10;

// A label of one box w by kHeight whose top-left corner is at `at`, naming `mark`.
LabelRequest Box(PixelPoint at, double w, PagePoint mark, bool keep = true, double importance = 0)
{
    LabelRequest l;
    const double x = at.x, y = at.y;
    InkGlyph g;
    g.box = {InkCorner{x, y}, InkCorner{x + w, y}, InkCorner{x + w, y + kHeight}, InkCorner{x, y + kHeight}};
    g.contours = {{g.box.begin(), g.box.end()}};
    l.ink = {g};
    l.at = at;
    l.mark = mark;
    l.markReach = 2;
    l.along = {1, 0};
    l.top = {0, -1};
    l.height = kHeight;
    l.rings = 8;
    l.keep = keep;
    l.importance = importance;
    return l;
}

LabelField Field()
{
    LabelField f;
    f.centre = {500, 500};
    f.edgeRadius = 400;
    f.clearance = kClearance;
    return f;
}

// The box of label `l` placed at `p`.
struct Rect {
    double x0, y0, x1, y1;
};
Rect Placed(const LabelRequest& l, const LabelPlace& p)
{
    const double dx = p.at.x - l.at.x, dy = p.at.y - l.at.y;
    return {l.ink[0].box[0].x + dx, l.ink[0].box[0].y + dy, l.ink[0].box[2].x + dx, l.ink[0].box[2].y + dy};
}
double Gap(const Rect& a, const Rect& b)
{
    const double gx = std::max({0.0, b.x0 - a.x1, a.x0 - b.x1}), gy = std::max({0.0, b.y0 - a.y1, a.y0 - b.y1});
    return std::hypot(gx, gy);
}
double GapToDisc(const Rect& a, const InkDisc& d)
{
    const double gx = std::max({0.0, a.x0 - d.c.x, d.c.x - a.x1}), gy = std::max({0.0, a.y0 - d.c.y, d.c.y - a.y1});
    return std::hypot(gx, gy) - d.r;
}

TEST(LabelPlacer, ClearLabelsKeepTheirPlaceAndCollidingOnesPartByTheClearance)
{
    // Two clear labels; then a third laid half over the first, of lower importance.
    std::vector<LabelRequest> labels = {Box({300, 300}, 40, {295, 305}, true, 2), Box({300, 400}, 40, {295, 405}),
                                        Box({320, 305}, 40, {315, 310}, true, 1)};
    const std::vector<LabelPlace> p = PlaceLabels(labels, Field());
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].at.x, 300);
    EXPECT_EQ(p[1].at.y, 400);
    // Of the colliding pair the more important stays, the other moves the least that
    // clears it.
    EXPECT_EQ(p[0].at.x, 300);
    EXPECT_EQ(p[0].at.y, 300);
    EXPECT_TRUE(p[2].shown);
    EXPECT_FALSE(p[2].at.x == 320 && p[2].at.y == 305);
    EXPECT_GE(Gap(Placed(labels[0], p[0]), Placed(labels[2], p[2])), kClearance);
    EXPECT_LT(std::hypot(p[2].at.x - 320, p[2].at.y - 305), 3 * kHeight) << "stays near its mark";
}

TEST(LabelPlacer, MarksAndTheEdgeAreNeverCoveredAndFaintDotsAvoidedWhereTheyCanBe)
{
    LabelField f = Field();
    f.marks = {{{320, 305}, 6}};       // a bright star under the rule's place
    f.faintDots = {{{330, 290}, 2}};   // a faint one just above it
    std::vector<LabelRequest> labels = {Box({300, 300}, 40, {295, 305}), Box({860, 500}, 60, {855, 505})};
    const std::vector<LabelPlace> p = PlaceLabels(labels, f);
    const Rect a = Placed(labels[0], p[0]);
    EXPECT_GE(GapToDisc(a, f.marks[0]), kClearance);
    EXPECT_GE(GapToDisc(a, f.faintDots[0]), kClearance);
    // The second stood across the edge at x 900: it comes inside by the clearance.
    const Rect b = Placed(labels[1], p[1]);
    for (const auto& [x, y] : {std::pair{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}})
        EXPECT_LE(std::hypot(x - 500, y - 500), f.edgeRadius - kClearance);
}

// Near its rule's place a bright star leaves no room. A name of a figure then goes to
// its own figure's area, though clear paper lies nearer by the star; the same name
// without a figure takes that nearer paper, within its far reach.
TEST(LabelPlacer, ANameWithNoRoomNearGoesIntoItsOwnFigureRatherThanNearerPaper)
{
    LabelField f = Field();
    f.marks = {{{320, 305}, 25}};
    const PagePoint ownStar{320, 470}, otherStar{320, 250};
    f.figureStars = {{ownStar, 0}, {otherStar, 1}};
    for (const bool namesFigure : {true, false}) {
        LabelRequest l = Box({300, 300}, 40, {295, 305});
        l.rings = 40;
        l.reach = 1.5 * kHeight;
        l.farReach = 10 * kHeight;
        l.figure = namesFigure ? 0 : -1;
        l.figureMargin = 2 * kHeight;
        const std::vector<LabelPlace> p = PlaceLabels({l}, f);
        ASSERT_TRUE(p[0].shown);
        const Rect r = Placed(l, p[0]);
        const PagePoint centre{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
        EXPECT_GE(GapToDisc(r, f.marks[0]), kClearance);
        const double moved = std::hypot(p[0].at.x - l.at.x, p[0].at.y - l.at.y);
        if (namesFigure) {
            const double own = std::hypot(centre.x - ownStar.x, centre.y - ownStar.y);
            EXPECT_LE(own, l.figureMargin) << "in its figure's area";
            EXPECT_LE(own, std::hypot(centre.x - otherStar.x, centre.y - otherStar.y));
        } else {
            EXPECT_LE(moved, l.farReach);
            EXPECT_LT(moved, 6 * kHeight) << "the nearest clear paper, beside the star";
        }
    }
}

TEST(LabelPlacer, WhereNothingIsClearTheLabelThatMayGoIsLeftOutAndOneThatMustStayIsNot)
{
    // A mark fills the whole neighbourhood of both labels' own mark.
    LabelField f = Field();
    f.marks = {{{500, 500}, 150}};
    for (const bool keep : {false, true}) {
        std::vector<LabelRequest> labels = {Box({480, 495}, 40, {500, 500}, keep, -3)};
        labels[0].rings = 2;
        const std::vector<LabelPlace> p = PlaceLabels(labels, f);
        EXPECT_EQ(p[0].shown, keep) << keep;
    }
    // Only places over a faint dot: the same.
    f.marks.clear();
    f.faintDots = {{{500, 500}, 150}};
    for (const bool keep : {false, true}) {
        std::vector<LabelRequest> labels = {Box({480, 495}, 40, {500, 500}, keep, -3)};
        labels[0].rings = 2;
        EXPECT_EQ(PlaceLabels(labels, f)[0].shown, keep) << keep;
    }
    f.faintDots.clear();
    // Two labels on one spot hemmed in by marks: the one that must stay moves the
    // other out, which is then left out for want of room.
    f.marks = {{{250, 305}, 45}, {{400, 305}, 45}, {{325, 250}, 40}, {{325, 360}, 40}};
    std::vector<LabelRequest> labels = {Box({305, 300}, 40, {325, 305}, false, -3),
                                        Box({305, 300}, 40, {325, 305}, true, -4)};
    for (LabelRequest& l : labels)
        l.rings = 0;
    const std::vector<LabelPlace> p = PlaceLabels(labels, f);
    EXPECT_FALSE(p[0].shown);
    EXPECT_TRUE(p[1].shown);
}

TEST(LabelPlacer, ALabelMovedFartherThanItsHeightIsJoinedToItsMark)
{
    // A planet date whose near rings are covered by a mark 1 px left of its planet
    // (reaching x 305, 308 with the clearance): the first clear ring has the gap
    // 4 + 3 + 3 * 5 = 22, right of the planet at x 312.
    LabelField f = Field();
    f.marks = {{{289, 305}, 16}};
    std::vector<LabelRequest> labels = {Box({300, 300}, 60, {290, 305})};
    labels[0].leader = true;
    labels[0].markReach = 4;
    const LabelPlace date = PlaceLabels(labels, f)[0];
    EXPECT_EQ(date.at.x, 312);
    EXPECT_EQ(date.at.y, 300);
    ASSERT_TRUE(date.leader);
    // From the mark's edge and the clearance, straight towards the label, ending the
    // clearance short of its ink.
    EXPECT_NEAR(date.leaderFrom.x, 290 + 4 + kClearance, 1e-9);
    EXPECT_NEAR(date.leaderFrom.y, 305, 1e-9);
    EXPECT_NEAR(date.leaderTo.x, 312 - kClearance, 1e-9);
    EXPECT_NEAR(date.leaderTo.y, 305, 1e-9);

    // Moved no farther than its height, it goes without.
    f.marks = {{{289, 305}, 6}};
    EXPECT_FALSE(PlaceLabels(labels, f)[0].leader);
}

// The distance tests the placer is built of, on turned glyph boxes, against distances
// worked out in each box's own frame, where it is an upright rectangle: the quick
// circle and bounds tests must never decide otherwise than the exact distance.
struct Turned {
    double cx, cy, hw, hh, a; // centre, half sides, turn
    InkBox Box() const
    {
        InkBox b;
        const double c = std::cos(a), s = std::sin(a);
        const double us[4] = {-hw, hw, hw, -hw}, vs[4] = {-hh, -hh, hh, hh};
        for (int i = 0; i < 4; ++i)
            b[i] = {cx + us[i] * c - vs[i] * s, cy + us[i] * s + vs[i] * c};
        return b;
    }
    PagePoint Local(PagePoint p) const
    {
        const double c = std::cos(a), s = std::sin(a), x = p.x - cx, y = p.y - cy;
        return {x * c + y * s, -x * s + y * c};
    }
    double To(PagePoint p) const
    {
        const PagePoint q = Local(p);
        return std::hypot(std::max(std::abs(q.x) - hw, 0.0), std::max(std::abs(q.y) - hh, 0.0));
    }
    bool Holds(PagePoint p) const { return To(p) == 0; }
};
// The distance from a convex set along a segment is convex in its parameter: a
// ternary search finds its least.
double SegmentTo(const Turned& t, PagePoint a, PagePoint b)
{
    auto at = [&](double f) { return t.To({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)}); };
    double lo = 0, hi = 1;
    for (int k = 0; k < 200; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        (at(m1) < at(m2) ? hi : lo) = at(m1) < at(m2) ? m2 : m1;
    }
    return std::min({at(lo), at(0), at(1)});
}
// Two rectangles meet unless one of their four edge directions parts them; apart, the
// nearest points include a corner of one of them.
double BoxesApart(const Turned& u, const Turned& v)
{
    const InkBox bu = u.Box(), bv = v.Box();
    bool parted = false;
    for (const Turned* t : {&u, &v})
        for (const double a : {t->a, t->a + 1.5707963267948966}) {
            const double c = std::cos(a), s = std::sin(a);
            double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
            for (const InkCorner& p : bu)
                u0 = std::min(u0, p.x * c + p.y * s), u1 = std::max(u1, p.x * c + p.y * s);
            for (const InkCorner& p : bv)
                v0 = std::min(v0, p.x * c + p.y * s), v1 = std::max(v1, p.x * c + p.y * s);
            parted = parted || u1 < v0 || v1 < u0;
        }
    if (!parted)
        return 0;
    double d = 1e300;
    for (int i = 0; i < 4; ++i)
        d = std::min({d, u.To({bv[i].x, bv[i].y}), v.To({bu[i].x, bu[i].y})});
    return d;
}

TEST(LabelPlacer, QuickTestsOfTurnedBoxesAgreeWithTheirExactDistances)
{
    std::mt19937 rng(20261220);
    std::uniform_real_distribution<double> pos(0, 60), side(0.5, 12), turn(0, 6.3), gapOf(0, 6);
    constexpr double kTie = 1e-6; // cases this near the gap are ties either way
    int boxes = 0, discs = 0, segments = 0, within = 0;
    for (int n = 0; n < 3000; ++n) {
        const Turned u{pos(rng), pos(rng), side(rng), side(rng) / 2, turn(rng)};
        const Turned v{pos(rng), pos(rng), side(rng), side(rng) / 2, n % 3 == 0 ? u.a : turn(rng)};
        const double gap = gapOf(rng);
        InkGlyph gu, gv;
        gu.box = u.Box(), gv.box = v.Box();
        if (const double d = BoxesApart(u, v); std::abs(d - gap) > kTie) {
            ++boxes, within += d < gap;
            EXPECT_EQ(BoxesWithin(gu.box, gv.box, gap), d < gap) << n << " distance " << d << " gap " << gap;
            EXPECT_EQ(InkWithin({gu}, {gv}, gap), d < gap) << n;
        }
        const InkDisc disc{{pos(rng), pos(rng)}, side(rng) / 4};
        if (const double d = u.To(disc.c) - disc.r; std::abs(d - gap) > kTie) {
            ++discs;
            EXPECT_EQ(BoxNearDisc(gu.box, disc, gap), d < gap) << n << " distance " << d << " gap " << gap;
        }
        const InkSegment seg{{pos(rng), pos(rng)}, {pos(rng), pos(rng)}, side(rng) / 8};
        if (const double d = SegmentTo(u, seg.a, seg.b) - seg.halfWidth; std::abs(d - gap) > kTie) {
            ++segments;
            EXPECT_EQ(BoxNearSegment(gu.box, seg, gap), d < gap) << n << " distance " << d << " gap " << gap;
        }
    }
    // The cases reach both answers in numbers.
    EXPECT_GT(within, boxes / 10);
    EXPECT_LT(within, boxes * 9 / 10);
    EXPECT_GT(discs, 1000);
    EXPECT_GT(segments, 1000);
}

// Placements are kept for an input seen again (a window's previews), and only for
// exactly that input: each change the placer reads, made so that the first place no
// longer does, gives a place of its own that does.
TEST(LabelPlacer, APlacementIsKeptOnlyForItsOwnInput)
{
    const auto input = [] {
        LabelField f = Field();
        f.marks = {{{320, 305}, 6}}; // under the rule's place: the label moves
        return std::pair{std::vector<LabelRequest>{Box({300, 300}, 40, {295, 305})}, f};
    };
    const auto [labels, field] = input();
    const LabelPlace first = PlaceLabels(labels, field)[0];
    ASSERT_FALSE(first.at.x == labels[0].at.x && first.at.y == labels[0].at.y);
    const Rect went = Placed(labels[0], first);
    const PagePoint middle{(went.x0 + went.x1) / 2, (went.y0 + went.y1) / 2};
    // Where the mark lies from the label's anchor when the label stands where it went.
    const double markX = 320 - (first.at.x - labels[0].at.x), markY = 305 - (first.at.y - labels[0].at.y);

    const std::vector<std::pair<const char*, std::function<void(std::vector<LabelRequest>&, LabelField&)>>> changes = {
        {"a mark where it went", [&](auto&, LabelField& f) { f.marks.push_back({middle, 2}); }},
        {"a faint dot where it went", [&](auto&, LabelField& f) { f.faintDots = {{middle, 2}}; }},
        {"a clearance wider than its gap", [&](auto&, LabelField& f) {
             f.clearance = GapToDisc(went, f.marks[0]) + 1;
         }},
        {"a glyph reaching the mark", [&](std::vector<LabelRequest>& l, LabelField&) {
             InkBox& b = l[0].ink[0].box;
             const double x0 = std::min(b[0].x, markX), x1 = std::max(b[2].x, markX);
             const double y0 = std::min(b[0].y, markY), y1 = std::max(b[2].y, markY);
             b = {InkCorner{x0, y0}, InkCorner{x1, y0}, InkCorner{x1, y1}, InkCorner{x0, y1}};
         }},
    };
    for (const auto& [what, change] : changes) {
        auto [l, f] = input();
        change(l, f);
        const LabelPlace p = PlaceLabels(l, f)[0];
        EXPECT_FALSE(p.at.x == first.at.x && p.at.y == first.at.y) << what;
        const Rect r = Placed(l[0], p);
        for (const InkDisc& d : f.marks)
            EXPECT_GE(GapToDisc(r, d), f.clearance) << what;
        for (const InkDisc& d : f.faintDots)
            EXPECT_GE(GapToDisc(r, d), f.clearance) << what;
    }
    const LabelPlace again = PlaceLabels(labels, field)[0];
    EXPECT_EQ(again.at.x, first.at.x);
    EXPECT_EQ(again.at.y, first.at.y);
}

} // namespace
} // namespace sn::test
