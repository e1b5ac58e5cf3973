#include "disc/LabelPlacer.h"

#include "core/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <queue>

namespace sn {

namespace {

using P = PagePoint;
P Sub(P a, P b) { return {a.x - b.x, a.y - b.y}; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double Len(P a) { return std::hypot(a.x, a.y); }

struct Quad {
    std::array<P, 4> p;
    double minX, maxX, minY, maxY;
};

Quad MakeQuad(const InkBox& b, double dx, double dy)
{
    Quad q{};
    q.minX = q.minY = std::numeric_limits<double>::infinity();
    q.maxX = q.maxY = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        q.p[i] = {b[i].x + dx, b[i].y + dy};
        q.minX = std::min(q.minX, q.p[i].x), q.maxX = std::max(q.maxX, q.p[i].x);
        q.minY = std::min(q.minY, q.p[i].y), q.maxY = std::max(q.maxY, q.p[i].y);
    }
    return q;
}

// Points on an edge count as inside: the tests err towards "too near".
bool Inside(const Quad& q, P p)
{
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const double c = Cross(Sub(q.p[(i + 1) % 4], q.p[i]), Sub(p, q.p[i]));
        if (c == 0)
            continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

double PointSegment(P p, P a, P b)
{
    const P d = Sub(b, a);
    const double l2 = Dot(d, d);
    const double t = l2 > 0 ? std::clamp(Dot(Sub(p, a), d) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * d.x), p.y - (a.y + t * d.y));
}

bool Crosses(P a, P b, P c, P d)
{
    const double d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
    const double d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

double SegmentSegment(P a, P b, P c, P d)
{
    if (Crosses(a, b, c, d))
        return 0;
    return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

double QuadPoint(const Quad& q, P p)
{
    if (Inside(q, p))
        return 0;
    double d = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i)
        d = std::min(d, PointSegment(p, q.p[i], q.p[(i + 1) % 4]));
    return d;
}

double QuadSegment(const Quad& q, P a, P b)
{
    if (Inside(q, a) || Inside(q, b))
        return 0;
    double d = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i)
        d = std::min(d, SegmentSegment(a, b, q.p[i], q.p[(i + 1) % 4]));
    return d;
}

bool BoundsApart(const Quad& u, const Quad& v, double gap)
{
    return u.maxX + gap < v.minX || v.maxX + gap < u.minX || u.maxY + gap < v.minY || v.maxY + gap < u.minY;
}

bool QuadsWithin(const Quad& u, const Quad& v, double gap)
{
    if (BoundsApart(u, v, gap))
        return false;
    if (Inside(u, v.p[0]) || Inside(v, u.p[0]))
        return true;
    for (int i = 0; i < 4; ++i)
        if (QuadSegment(v, u.p[i], u.p[(i + 1) % 4]) < gap)
            return true;
    return false;
}

bool QuadNearDisc(const Quad& q, const InkDisc& d, double gap)
{
    const double reach = d.r + gap;
    if (d.c.x + reach < q.minX || d.c.x - reach > q.maxX || d.c.y + reach < q.minY || d.c.y - reach > q.maxY)
        return false;
    return QuadPoint(q, d.c) < reach;
}

bool QuadNearSegment(const Quad& q, const InkSegment& s, double gap)
{
    const double reach = s.halfWidth + gap;
    if (std::max(s.a.x, s.b.x) + reach < q.minX || std::min(s.a.x, s.b.x) - reach > q.maxX ||
        std::max(s.a.y, s.b.y) + reach < q.minY || std::min(s.a.y, s.b.y) - reach > q.maxY)
        return false;
    return QuadSegment(q, s.a, s.b) < reach;
}

// Items by the square cells their bounds meet, so that a candidate looks only at its
// neighbourhood. Items outside the grid go to its border cells.
class Grid {
public:
    Grid(double x0, double y0, double side, int cells) : x0_(x0), y0_(y0), n_(cells), cell_(side / cells), lists_(cells * cells) {}

    void Insert(int id, double minX, double maxX, double minY, double maxY)
    {
        ForCells(minX, maxX, minY, maxY, [&](std::vector<int>& l) { l.push_back(id); });
    }
    template <class F> void Visit(double minX, double maxX, double minY, double maxY, F f) const
    {
        const int i0 = Index(minX - x0_), i1 = Index(maxX - x0_), j0 = Index(minY - y0_), j1 = Index(maxY - y0_);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                for (int id : lists_[j * n_ + i])
                    f(id);
    }

private:
    int Index(double v) const
    {
        if (!(v > 0))
            return 0;
        const double k = v / cell_;
        return k >= n_ - 1 ? n_ - 1 : static_cast<int>(k);
    }
    template <class F> void ForCells(double minX, double maxX, double minY, double maxY, F f)
    {
        const int i0 = Index(minX - x0_), i1 = Index(maxX - x0_), j0 = Index(minY - y0_), j1 = Index(maxY - y0_);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                f(lists_[j * n_ + i]);
    }
    double x0_, y0_;
    int n_;
    double cell_;
    std::vector<std::vector<int>> lists_;
};

constexpr int kGridCells = 48; // a side; a cell holds a few labels' worth of the disc
const double kC45 = std::cos(kPi / 4);

struct Candidate {
    std::int64_t dx, dy;
    double shift; // page distance from the rule's anchor
};

// Candidate anchors around the mark: on each ring the eight sides of the mark (the
// eight placement codes of the name file) and, beside the four straight sides, the box
// slid along that side, so that each keeps the ring's gap from the mark.
std::vector<Candidate> Candidates(const LabelRequest& l, double clearance)
{
    double a0 = 1e300, a1 = -1e300, v0 = 1e300, v1 = -1e300;
    for (const InkGlyph& g : l.ink)
        for (const InkCorner& c : g.box) {
            const P d{c.x - l.mark.x, c.y - l.mark.y};
            const double a = Dot(d, l.along), v = Dot(d, l.top);
            a0 = std::min(a0, a), a1 = std::max(a1, a), v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
    std::vector<Candidate> out{{0, 0, 0}};
    if (l.ink.empty())
        return out;
    const double ac = (a0 + a1) / 2, vc = (v0 + v1) / 2, slideA = (a1 - a0) / 3, slideV = (v1 - v0) / 2;
    auto add = [&](double da, double dv) {
        const std::int64_t dx = RoundHalfEven(da * l.along.x + dv * l.top.x);
        const std::int64_t dy = RoundHalfEven(da * l.along.y + dv * l.top.y);
        out.push_back({dx, dy, std::hypot(static_cast<double>(dx), static_cast<double>(dy))});
    };
    for (int k = 0; k <= l.rings; ++k) {
        const double g = l.markReach + clearance + k * l.height / 2, gk = g * kC45;
        add(g - a0, -vc);           // right
        add(gk - a0, gk - v0);      // upper right
        add(-ac, g - v0);           // above
        add(-gk - a1, gk - v0);     // upper left
        add(-g - a1, -vc);          // left
        add(-gk - a1, -gk - v1);    // lower left
        add(-ac, -g - v1);          // below
        add(gk - a0, -gk - v1);     // lower right
        for (const double s : {-1.0, 1.0}) {
            add(-ac + s * slideA, g - v0);
            add(-ac + s * slideA, -g - v1);
            add(g - a0, -vc + s * slideV);
            add(-g - a1, -vc + s * slideV);
        }
    }
    std::stable_sort(out.begin() + 1, out.end(), [](const Candidate& a, const Candidate& b) { return a.shift < b.shift; });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Candidate& a, const Candidate& b) { return a.dx == b.dx && a.dy == b.dy; }),
              out.end());
    return out;
}

class Placer {
public:
    Placer(const std::vector<LabelRequest>& labels, const LabelField& field)
        : labels_(labels), field_(field), c_(field.clearance),
          grid_(field.centre.x - field.edgeRadius, field.centre.y - field.edgeRadius, 2 * field.edgeRadius, kGridCells),
          placedGrid_(grid_), leaderGrid_(grid_), state_(labels.size())
    {
        for (std::size_t i = 0; i < field.marks.size(); ++i)
            InsertDisc(grid_, Item(kMark, i), field.marks[i]);
        for (std::size_t i = 0; i < field.faintDots.size(); ++i)
            InsertDisc(grid_, Item(kFaint, i), field.faintDots[i]);
        for (std::size_t i = 0; i < field.lines.size(); ++i) {
            const InkSegment& s = field.lines[i];
            grid_.Insert(Item(kLine, i), std::min(s.a.x, s.b.x) - s.halfWidth, std::max(s.a.x, s.b.x) + s.halfWidth,
                         std::min(s.a.y, s.b.y) - s.halfWidth, std::max(s.a.y, s.b.y) + s.halfWidth);
        }
        seen_.assign(field.faintDots.size() + field.lines.size() + labels.size(), 0);
    }

    std::vector<LabelPlace> Run()
    {
        const std::size_t n = labels_.size();
        std::vector<LabelPlace> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            out[i].at = labels_[i].at;
            out[i].shown = false;
        }
        // A label clear where the rules put it, of everything and of every other
        // label there too, stays: a sheet without collisions is drawn as ever.
        std::vector<std::vector<Quad>> rule(n);
        for (std::size_t i = 0; i < n; ++i)
            rule[i] = Quads(i, {0, 0, 0});
        for (std::size_t i = 0; i < n; ++i) {
            bool clear = true;
            for (std::size_t j = 0; j < n && clear; ++j)
                if (j != i && AnyWithin(rule[i], rule[j]))
                    clear = false;
            if (clear) {
                const Eval e = Evaluate(i, {0, 0, 0}, false);
                clear = !e.hard && e.faintNear == 0;
            }
            if (clear)
                Place(i, {0, 0, 0}, {});
        }
        auto later = [&](std::size_t a, std::size_t b) { return Rank(a) < Rank(b); };
        std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> queue(later);
        for (std::size_t i = 0; i < n; ++i)
            if (!state_[i].placed)
                queue.push(i);
        while (!queue.empty()) {
            const std::size_t i = queue.top();
            queue.pop();
            for (std::size_t j : PlaceOne(i))
                queue.push(j);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const State& st = state_[i];
            if (!st.placed)
                continue;
            out[i].shown = true;
            out[i].at = {static_cast<int>(labels_[i].at.x + st.at.dx), static_cast<int>(labels_[i].at.y + st.at.dy)};
            if (st.leader) {
                out[i].leader = true;
                out[i].leaderFrom = st.leaderFrom;
                out[i].leaderTo = st.leaderTo;
            }
        }
        return out;
    }

private:
    enum Kind { kMark, kFaint, kLine };
    static int Item(Kind k, std::size_t i) { return static_cast<int>(i) * 3 + k; }

    struct State {
        bool placed = false;
        int version = 0;
        Candidate at{0, 0, 0};
        bool leader = false;
        P leaderFrom{}, leaderTo{};
    };
    struct Eval {
        bool hard = false;           // a mark, the edge, a leader, or a label it may not move
        std::vector<std::size_t> in; // labels in the way (collected only when asked)
        int faint = 0, faintNear = 0; // faint dots under the ink, and within the clearance
        int lines = 0;
        bool leader = false;
        P from{}, to{};
    };

    static void InsertDisc(Grid& g, int id, const InkDisc& d)
    {
        g.Insert(id, d.c.x - d.r, d.c.x + d.r, d.c.y - d.r, d.c.y + d.r);
    }

    std::pair<int, double> Rank(std::size_t i) const
    {
        const LabelRequest& l = labels_[i];
        return {l.keep ? 1 : 0, l.importance};
    }

    std::vector<Quad> Quads(std::size_t i, const Candidate& c) const
    {
        std::vector<Quad> q;
        for (const InkGlyph& g : labels_[i].ink)
            q.push_back(MakeQuad(g.box, static_cast<double>(c.dx), static_cast<double>(c.dy)));
        return q;
    }

    bool AnyWithin(const std::vector<Quad>& a, const std::vector<Quad>& b) const
    {
        for (const Quad& u : a)
            for (const Quad& v : b)
                if (QuadsWithin(u, v, c_))
                    return true;
        return false;
    }

    bool NewItem(std::size_t k)
    {
        if (seen_[k] == stamp_)
            return false;
        seen_[k] = stamp_;
        return true;
    }

    Eval Evaluate(std::size_t i, const Candidate& cand, bool collect)
    {
        const LabelRequest& l = labels_[i];
        const std::vector<Quad> quads = Quads(i, cand);
        Eval e;
        if (quads.empty())
            return e;
        ++stamp_;
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        const double inner = field_.edgeRadius - c_;
        for (const Quad& q : quads) {
            minX = std::min(minX, q.minX), maxX = std::max(maxX, q.maxX);
            minY = std::min(minY, q.minY), maxY = std::max(maxY, q.maxY);
            for (const P& p : q.p)
                if (Len(Sub(p, field_.centre)) > inner)
                    e.hard = true;
        }
        if (e.hard && !collect)
            return e;
        const double pad = c_;
        grid_.Visit(minX - pad, maxX + pad, minY - pad, maxY + pad, [&](int id) {
            if (e.hard && !collect)
                return;
            const std::size_t k = static_cast<std::size_t>(id / 3);
            switch (id % 3) {
            case kMark:
                for (const Quad& q : quads)
                    if (QuadNearDisc(q, field_.marks[k], c_)) {
                        e.hard = true;
                        break;
                    }
                break;
            case kFaint:
                if (!NewItem(k))
                    break;
                for (const Quad& q : quads)
                    if (QuadNearDisc(q, field_.faintDots[k], c_)) {
                        ++e.faintNear;
                        for (const Quad& r : quads)
                            if (QuadNearDisc(r, field_.faintDots[k], 0)) {
                                ++e.faint;
                                break;
                            }
                        break;
                    }
                break;
            default:
                if (!NewItem(field_.faintDots.size() + k))
                    break;
                for (const Quad& q : quads)
                    if (QuadNearSegment(q, field_.lines[k], 0)) {
                        ++e.lines;
                        break;
                    }
            }
        });
        leaderGrid_.Visit(minX - pad, maxX + pad, minY - pad, maxY + pad, [&](int j) {
            if (e.hard && !collect)
                return;
            const State& st = state_[j];
            if (!st.placed || !st.leader || static_cast<std::size_t>(j) == i)
                return;
            const InkSegment s{st.leaderFrom, st.leaderTo, 0.5};
            for (const Quad& q : quads)
                if (QuadNearSegment(q, s, c_)) {
                    e.hard = true;
                    return;
                }
        });
        const std::size_t labelBase = field_.faintDots.size() + field_.lines.size();
        placedGrid_.Visit(minX - pad, maxX + pad, minY - pad, maxY + pad, [&](int id) {
            if (e.hard && !collect)
                return;
            const std::size_t j = static_cast<std::size_t>(id) >> 8;
            const int version = id & 0xFF;
            const State& st = state_[j];
            if (j == i || !st.placed || version != (st.version & 0xFF) || !NewItem(labelBase + j))
                return;
            if (!AnyWithin(quads, Quads(j, st.at)))
                return;
            if (collect && !labels_[j].keep && labels_[j].importance < l.importance)
                e.in.push_back(j);
            else
                e.hard = true;
        });
        if (e.hard && !collect)
            return e;
        if (l.leader && cand.shift > l.height && !Leader(i, quads, e))
            e.hard = true;
        return e;
    }

    // The leader from the mark's edge to the ink's nearest side, a clearance short of
    // both; false when it would run through another label's ink.
    bool Leader(std::size_t i, const std::vector<Quad>& quads, Eval& e) const
    {
        const LabelRequest& l = labels_[i];
        double best = 1e300;
        P to{};
        for (const Quad& q : quads)
            for (int k = 0; k < 4; ++k) {
                const P a = q.p[k], b = q.p[(k + 1) % 4], d = Sub(b, a);
                const double l2 = Dot(d, d);
                const double t = l2 > 0 ? std::clamp(Dot(Sub(l.mark, a), d) / l2, 0.0, 1.0) : 0.0;
                const P p{a.x + t * d.x, a.y + t * d.y};
                const double dist = Len(Sub(p, l.mark));
                if (dist < best)
                    best = dist, to = p;
            }
        const double start = l.markReach + c_, end = best - c_;
        if (end <= start)
            return true; // the ink is next to the mark after all
        const P u{(to.x - l.mark.x) / best, (to.y - l.mark.y) / best};
        e.leader = true;
        e.from = {l.mark.x + start * u.x, l.mark.y + start * u.y};
        e.to = {l.mark.x + end * u.x, l.mark.y + end * u.y};
        const InkSegment s{e.from, e.to, 0.5};
        for (std::size_t j = 0; j < labels_.size(); ++j) {
            const State& st = state_[j];
            if (j == i || !st.placed)
                continue;
            for (const Quad& q : Quads(j, st.at))
                if (QuadNearSegment(q, s, c_))
                    return false;
        }
        return true;
    }

    void Place(std::size_t i, const Candidate& c, const Eval& e)
    {
        State& st = state_[i];
        st.placed = true;
        ++st.version;
        st.at = c;
        st.leader = e.leader;
        st.leaderFrom = e.from;
        st.leaderTo = e.to;
        for (const Quad& q : Quads(i, c))
            placedGrid_.Insert(static_cast<int>(i << 8) | (st.version & 0xFF), q.minX, q.maxX, q.minY, q.maxY);
        if (e.leader)
            leaderGrid_.Insert(static_cast<int>(i), std::min(e.from.x, e.to.x), std::max(e.from.x, e.to.x),
                               std::min(e.from.y, e.to.y), std::max(e.from.y, e.to.y));
    }

    // Places label i; returns the labels it moved out of its way, to be placed again.
    std::vector<std::size_t> PlaceOne(std::size_t i)
    {
        const LabelRequest& l = labels_[i];
        const std::vector<Candidate> cands = Candidates(l, c_);
        // Clear of labels and marks: the fewest faint dots under the ink, then the
        // fewest near it, then the least shift with a figure line counted as half a
        // height more.
        struct Cost {
            int over, near;
            double shift;
            bool operator<(const Cost& o) const
            {
                return over != o.over ? over < o.over : near != o.near ? near < o.near : shift < o.shift;
            }
        };
        Cost bestCost{std::numeric_limits<int>::max(), 0, 0};
        std::size_t best = cands.size();
        Eval bestEval;
        for (std::size_t k = 0; k < cands.size(); ++k) {
            if (bestCost.over == 0 && bestCost.near == 0 && cands[k].shift > bestCost.shift)
                break; // sorted by shift: nothing later costs less
            Eval e = Evaluate(i, cands[k], false);
            if (e.hard)
                continue;
            const Cost cost{e.faint, e.faintNear, cands[k].shift + e.lines * l.height / 2};
            if (cost < bestCost)
                bestCost = cost, best = k, bestEval = std::move(e);
        }
        if (best < cands.size() && (l.keep || bestCost.over == 0)) {
            Place(i, cands[best], bestEval);
            return {};
        }
        if (!l.keep)
            return {}; // left out
        // A label that must stay moves the fewest less important ones out of its way.
        std::size_t fewest = std::numeric_limits<std::size_t>::max();
        for (std::size_t k = 0; k < cands.size(); ++k) {
            Eval e = Evaluate(i, cands[k], true);
            if (e.hard || e.in.size() >= fewest)
                continue;
            fewest = e.in.size(), best = k, bestEval = std::move(e);
        }
        if (fewest != std::numeric_limits<std::size_t>::max()) {
            for (std::size_t j : bestEval.in)
                state_[j].placed = false;
            std::vector<std::size_t> moved = bestEval.in;
            bestEval.in.clear();
            Place(i, cands[best], bestEval);
            return moved;
        }
        Place(i, cands[0], {}); // nowhere clear at all: where the rules put it
        return {};
    }

    const std::vector<LabelRequest>& labels_;
    const LabelField& field_;
    double c_;
    Grid grid_, placedGrid_, leaderGrid_;
    std::vector<State> state_;
    std::vector<unsigned> seen_;
    unsigned stamp_ = 0;
};

} // namespace

std::vector<LabelPlace> PlaceLabels(const std::vector<LabelRequest>& labels, const LabelField& field)
{
    return Placer(labels, field).Run();
}

bool BoxesWithin(const InkBox& a, const InkBox& b, double gap) { return QuadsWithin(MakeQuad(a, 0, 0), MakeQuad(b, 0, 0), gap); }
bool BoxNearDisc(const InkBox& a, const InkDisc& d, double gap) { return QuadNearDisc(MakeQuad(a, 0, 0), d, gap); }
bool BoxNearSegment(const InkBox& a, const InkSegment& s, double gap) { return QuadNearSegment(MakeQuad(a, 0, 0), s, gap); }

bool InkWithin(const std::vector<InkGlyph>& a, const std::vector<InkGlyph>& b, double gap)
{
    for (const InkGlyph& u : a)
        for (const InkGlyph& v : b)
            if (BoxesWithin(u.box, v.box, gap))
                return true;
    return false;
}

} // namespace sn
