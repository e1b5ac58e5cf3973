#include "disc/LabelPlacer.h"

#include "core/AvailableMemory.h"
#include "core/Numeric.h"
#include "disc/PageGeometry.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <deque>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <queue>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <type_traits>

namespace sn {

namespace {

using P = PagePoint;
using page::Cross;
using page::Dot;
using page::Len;
using page::PointSegment;
using page::SegmentSegment;
using page::Sub;

// A glyph box with the circles that bound it from outside (round its corners' mean)
// and from inside: most pairs are decided by those, before any edge is looked at.
struct Quad {
    std::array<P, 4> p;
    double minX, maxX, minY, maxY;
    P centre;
    double outer, inner; // radii
};

bool Inside(const Quad& q, P p);

Quad MakeQuad(const InkBox& b)
{
    Quad q{};
    q.minX = q.minY = std::numeric_limits<double>::infinity();
    q.maxX = q.maxY = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        q.p[i] = {b[i].x, b[i].y};
        q.minX = std::min(q.minX, q.p[i].x), q.maxX = std::max(q.maxX, q.p[i].x);
        q.minY = std::min(q.minY, q.p[i].y), q.maxY = std::max(q.maxY, q.p[i].y);
    }
    q.centre = {(q.p[0].x + q.p[1].x + q.p[2].x + q.p[3].x) / 4, (q.p[0].y + q.p[1].y + q.p[2].y + q.p[3].y) / 4};
    q.inner = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        q.outer = std::max(q.outer, Len(Sub(q.p[i], q.centre)));
        // The centre's distance from each edge's line; none for a box of no area.
        const P d = Sub(q.p[(i + 1) % 4], q.p[i]);
        q.inner = Len(d) > 0 ? std::min(q.inner, std::abs(Cross(d, Sub(q.centre, q.p[i]))) / Len(d)) : 0;
    }
    // The circle is inside only when the centre is: a degenerate or crossed box can
    // have its centre on or outside an edge.
    if (!(q.inner > 0) || !Inside(q, q.centre))
        q.inner = 0;
    return q;
}

// The quad moved by (dx, dy), its circles with it.
inline void MoveInto(Quad& m, const Quad& q, double dx, double dy)
{
    for (int c = 0; c < 4; ++c)
        m.p[c] = {q.p[c].x + dx, q.p[c].y + dy};
    m.minX = q.minX + dx, m.maxX = q.maxX + dx, m.minY = q.minY + dy, m.maxY = q.maxY + dy;
    m.centre = {q.centre.x + dx, q.centre.y + dy};
    m.outer = q.outer, m.inner = q.inner;
}
inline Quad Moved(const Quad& q, double dx, double dy)
{
    Quad m;
    MoveInto(m, q, dx, dy);
    return m;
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

// Whether some edge's normal parts the two quads by at least `gap`: the projections'
// distance never exceeds the true one, so this proves them apart cheaply. Glyph boxes
// are rectangles, whose opposite edges share a normal, so two edges of each are
// tried; for any other quad this proves less, and the exact test decides.
bool ApartAlongAnEdge(const Quad& u, const Quad& v, double gap)
{
    constexpr int kEdgesWithDistinctNormals = 2;
    for (const Quad* q : {&u, &v})
        for (int i = 0; i < kEdgesWithDistinctNormals; ++i) {
            const P d = Sub(q->p[(i + 1) % 4], q->p[i]);
            const double len = Len(d);
            if (!(len > 0))
                continue;
            const P n{-d.y / len, d.x / len};
            double u0 = std::numeric_limits<double>::infinity(), u1 = -u0, v0 = u0, v1 = -u0;
            for (const P& c : u.p)
                u0 = std::min(u0, Dot(c, n)), u1 = std::max(u1, Dot(c, n));
            for (const P& c : v.p)
                v0 = std::min(v0, Dot(c, n)), v1 = std::max(v1, Dot(c, n));
            if (v0 - u1 >= gap || u0 - v1 >= gap)
                return true;
        }
    return false;
}

// What the circles of two shapes decide of their distance being below `gap`, their
// centres `d` apart: apart beyond the outer circles, near within the inner ones (which
// lie inside the shapes); else nothing.
inline std::optional<bool> ByCircles(double d, double outer, double inner, double gap)
{
    if (d >= outer + gap)
        return false;
    if (d - inner < gap)
        return true;
    return std::nullopt;
}

bool QuadsWithin(const Quad& u, const Quad& v, double gap)
{
    if (BoundsApart(u, v, gap))
        return false;
    if (const auto near = ByCircles(Len(Sub(u.centre, v.centre)), u.outer + v.outer, u.inner + v.inner, gap))
        return *near;
    if (ApartAlongAnEdge(u, v, gap))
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
    if (const auto near = ByCircles(Len(Sub(d.c, q.centre)), q.outer, q.inner, reach))
        return *near;
    return QuadPoint(q, d.c) < reach;
}

bool QuadNearSegment(const Quad& q, const InkSegment& s, double gap)
{
    const double reach = s.halfWidth + gap;
    if (std::max(s.a.x, s.b.x) + reach < q.minX || std::min(s.a.x, s.b.x) - reach > q.maxX ||
        std::max(s.a.y, s.b.y) + reach < q.minY || std::min(s.a.y, s.b.y) - reach > q.maxY)
        return false;
    if (const auto near = ByCircles(PointSegment(q.centre, s.a, s.b), q.outer, q.inner, reach))
        return *near;
    return QuadSegment(q, s.a, s.b) < reach;
}

// Items by the square cells their bounds meet, so that a candidate looks only at its
// neighbourhood. Items outside the grid go to its border cells. Each row keeps a bit
// for each cell holding any item, so that the many empty cells cost no look (the
// placed labels and leaders are few, a candidate's bounds meet a dozen cells).
class Grid {
public:
    static constexpr int kMaxCells = 64; // a side: one bit a cell in a row's word

    Grid(double x0, double y0, double side, int cells)
        : x0_(x0), y0_(y0), n_(std::min(cells, kMaxCells)), cell_(side / n_), lists_(n_ * n_), rows_(n_, 0)
    {
    }

    void Insert(int id, double minX, double maxX, double minY, double maxY)
    {
        const int i0 = Index(minX - x0_), i1 = Index(maxX - x0_), j0 = Index(minY - y0_), j1 = Index(maxY - y0_);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                lists_[j * n_ + i].push_back(id);
                rows_[j] |= std::uint64_t{1} << i;
            }
    }
    // f(id) for the items of the cells the bounds meet, row by row, each row's cells
    // from the left: an item meeting several of them comes once for each.
    template <class F> void Visit(double minX, double maxX, double minY, double maxY, F f) const
    {
        const int i0 = Index(minX - x0_), i1 = Index(maxX - x0_), j0 = Index(minY - y0_), j1 = Index(maxY - y0_);
        if (i1 < i0)
            return; // bounds of nothing (a label without ink)
        const std::uint64_t span = (i1 - i0 + 1 == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (i1 - i0 + 1)) - 1)) << i0;
        for (int j = j0; j <= j1; ++j)
            for (std::uint64_t cells = rows_[j] & span; cells != 0; cells &= cells - 1)
                for (int id : lists_[j * n_ + std::countr_zero(cells)])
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
    double x0_, y0_;
    int n_;
    double cell_;
    std::vector<std::vector<int>> lists_;
    std::vector<std::uint64_t> rows_; // bit i: cell i of the row holds an item
};

// A Grid of items that never change, built in two passes into one array of ids by
// cell (each cell's in the order they were added): a sheet's dots, lines and figure
// stars are thousands of small inserts otherwise.
class StaticGrid {
public:
    StaticGrid(double x0, double y0, double side, int cells) : x0_(x0), y0_(y0), n_(cells), cell_(side / cells) {}

    void Insert(int id, double minX, double maxX, double minY, double maxY)
    {
        items_.push_back({id, Index(minX - x0_), Index(maxX - x0_), Index(minY - y0_), Index(maxY - y0_)});
    }
    void Build()
    {
        offsets_.assign(static_cast<std::size_t>(n_) * n_ + 1, 0);
        for (const Item& it : items_)
            for (int j = it.j0; j <= it.j1; ++j)
                for (int i = it.i0; i <= it.i1; ++i)
                    ++offsets_[j * n_ + i + 1];
        for (std::size_t c = 1; c < offsets_.size(); ++c)
            offsets_[c] += offsets_[c - 1];
        ids_.resize(offsets_.back());
        std::vector<std::uint32_t> at(offsets_.begin(), offsets_.end() - 1);
        for (const Item& it : items_)
            for (int j = it.j0; j <= it.j1; ++j)
                for (int i = it.i0; i <= it.i1; ++i)
                    ids_[at[j * n_ + i]++] = it.id;
        items_.clear();
        items_.shrink_to_fit();
    }
    template <class F> void Visit(double minX, double maxX, double minY, double maxY, F f) const
    {
        const int i0 = Index(minX - x0_), i1 = Index(maxX - x0_), j0 = Index(minY - y0_), j1 = Index(maxY - y0_);
        for (int j = j0; j <= j1; ++j)
            for (std::uint32_t k = offsets_[j * n_ + i0], e = offsets_[j * n_ + i1 + 1]; k < e; ++k)
                f(ids_[k]);
    }

private:
    struct Item {
        int id, i0, i1, j0, j1;
    };
    int Index(double v) const
    {
        if (!(v > 0))
            return 0;
        const double k = v / cell_;
        return k >= n_ - 1 ? n_ - 1 : static_cast<int>(k);
    }
    double x0_, y0_;
    int n_;
    double cell_;
    std::vector<Item> items_;
    std::vector<std::uint32_t> offsets_; // of each cell's ids, row by row
    std::vector<int> ids_;
};

constexpr int kGridCells = 48; // a side; a cell holds a few labels' worth of the disc
static_assert(kGridCells <= Grid::kMaxCells);
constexpr int kRingSteps = 2;  // rings a half cell height apart
constexpr int kSlides = 3;     // slides each way along a side
const double kC45 = std::cos(kPi / 4);

struct Candidate {
    std::int64_t dx, dy;
    double shift; // page distance from the rule's anchor
};

// Candidate anchors around the mark: on each ring the four corners of the mark (the
// diagonal placement codes of the name file) and the four straight sides with the box
// slid along each by steps of a sixth of its length, so that each keeps the ring's gap
// from the mark. Rings are made one at a time, as a search reaches them.
class CandidateRings {
public:
    CandidateRings(const LabelRequest& l, double clearance) : l_(l), clearance_(clearance)
    {
        for (const InkGlyph& g : l.ink)
            for (const InkCorner& c : g.box) {
                const P d{c.x - l.mark.x, c.y - l.mark.y};
                const double a = Dot(d, l.along), v = Dot(d, l.top);
                a0_ = std::min(a0_, a), a1_ = std::max(a1_, a), v0_ = std::min(v0_, v), v1_ = std::max(v1_, v);
            }
    }
    int Count() const { return l_.ink.empty() ? 0 : l_.rings + 1; }

    // Ring k, nearest first.
    std::vector<Candidate> Ring(int k) const
    {
        std::vector<Candidate> out;
        const double ac = (a0_ + a1_) / 2, vc = (v0_ + v1_) / 2, halfA = (a1_ - a0_) / 2, halfV = (v1_ - v0_) / 2;
        auto add = [&](double da, double dv) {
            const std::int64_t dx = RoundHalfEven(da * l_.along.x + dv * l_.top.x);
            const std::int64_t dy = RoundHalfEven(da * l_.along.y + dv * l_.top.y);
            out.push_back({dx, dy, Len({static_cast<double>(dx), static_cast<double>(dy)})});
        };
        const double g = l_.markReach + clearance_ + k * l_.height / kRingSteps, gk = g * kC45;
        add(gk - a0_, gk - v0_);   // upper right
        add(-gk - a1_, gk - v0_);  // upper left
        add(-gk - a1_, -gk - v1_); // lower left
        add(gk - a0_, -gk - v1_);  // lower right
        for (int j = -kSlides; j <= kSlides; ++j) {
            const double f = static_cast<double>(j) / kSlides;
            add(g - a0_, -vc + f * halfV);   // right
            add(-ac + f * halfA, g - v0_);   // above
            add(-g - a1_, -vc + f * halfV);  // left
            add(-ac + f * halfA, -g - v1_);  // below
        }
        Sort(out);
        return out;
    }
    // The rule's place, then every ring, nearest first.
    std::vector<Candidate> All() const
    {
        std::vector<Candidate> out;
        for (int k = 0; k < Count(); ++k) {
            const std::vector<Candidate> r = Ring(k);
            out.insert(out.end(), r.begin(), r.end());
        }
        Sort(out);
        out.insert(out.begin(), Candidate{0, 0, 0});
        return out;
    }

private:
    static void Sort(std::vector<Candidate>& c)
    {
        std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) {
            return a.shift != b.shift ? a.shift < b.shift : a.dx != b.dx ? a.dx < b.dx : a.dy < b.dy;
        });
        c.erase(std::unique(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.dx == b.dx && a.dy == b.dy; }),
                c.end());
    }
    const LabelRequest& l_;
    double clearance_;
    double a0_ = 1e300, a1_ = -1e300, v0_ = 1e300, v1_ = -1e300;
};

struct Bounds {
    double minX, maxX, minY, maxY;
};
Bounds BoundsOf(const std::vector<Quad>& quads)
{
    Bounds b{1e300, -1e300, 1e300, -1e300};
    for (const Quad& q : quads)
        b = {std::min(b.minX, q.minX), std::max(b.maxX, q.maxX), std::min(b.minY, q.minY), std::max(b.maxY, q.maxY)};
    return b;
}
bool BoundsApart(const Bounds& u, const Bounds& v, double gap)
{
    return u.maxX + gap < v.minX || v.maxX + gap < u.minX || u.maxY + gap < v.minY || v.maxY + gap < u.minY;
}

// A figure's area is searched on a grid of a quarter cell height, coarser on a large
// sheet so that a figure is never more than this many steps across.
constexpr double kAreaStepsPerHeight = 4;
constexpr int kAreaSteps = 48;

class Placer {
public:
    Placer(const std::vector<LabelRequest>& labels, const LabelField& field)
        : labels_(labels), field_(field), c_(field.clearance),
          grid_(field.centre.x - field.edgeRadius, field.centre.y - field.edgeRadius, 2 * field.edgeRadius, kGridCells),
          placedGrid_(field.centre.x - field.edgeRadius, field.centre.y - field.edgeRadius, 2 * field.edgeRadius, kGridCells),
          leaderGrid_(placedGrid_), lineGrid_(grid_), state_(labels.size()), starGrid_(grid_)
    {
        for (std::size_t i = 0; i < field.marks.size(); ++i)
            InsertDisc(grid_, Item(kMark, i), field.marks[i]);
        for (std::size_t i = 0; i < field.faintDots.size(); ++i)
            InsertDisc(grid_, Item(kFaint, i), field.faintDots[i]);
        for (std::size_t i = 0; i < field.lines.size(); ++i) {
            const InkSegment& s = field.lines[i];
            lineGrid_.Insert(Item(kLine, i), std::min(s.a.x, s.b.x) - s.halfWidth, std::max(s.a.x, s.b.x) + s.halfWidth,
                         std::min(s.a.y, s.b.y) - s.halfWidth, std::max(s.a.y, s.b.y) + s.halfWidth);
        }
        markBase_ = field.faintDots.size() + field.lines.size() + labels.size();
        seen_.assign(markBase_ + field.marks.size(), 0);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            ruleQuads_.push_back(RuleQuads(i));
            ruleBoxes_.push_back(BoundsOf(ruleQuads_.back()));
            ruleCaps_.push_back(Caps(i));
            ruleReaches_.push_back(Joined(ruleBoxes_.back(), ruleCaps_.back(), HasCaps(i)));
        }
        for (std::size_t k = 0; k < field.figureStars.size(); ++k) {
            const P& p = field.figureStars[k].at;
            starGrid_.Insert(static_cast<int>(k), p.x, p.x, p.y, p.y);
        }
        grid_.Build();
        lineGrid_.Build();
        starGrid_.Build();
        areas_.resize(labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const LabelRequest& l = labels[i];
            if (l.figure < 0 || l.ink.empty())
                continue;
            Area& a = areas_[i];
            a.x0 = a.y0 = std::numeric_limits<double>::infinity();
            a.x1 = a.y1 = -std::numeric_limits<double>::infinity();
            for (const LabelField::FigureStar& f : field.figureStars)
                if (f.figure == l.figure) {
                    a.any = true;
                    a.x0 = std::min(a.x0, f.at.x), a.x1 = std::max(a.x1, f.at.x);
                    a.y0 = std::min(a.y0, f.at.y), a.y1 = std::max(a.y1, f.at.y);
                }
            const Bounds& b = ruleBoxes_[i];
            a.centre = {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2};
        }
        StartMakingAreas();
    }
    ~Placer()
    {
        making_.stop.store(true, std::memory_order_relaxed);
        for (std::thread& t : making_.threads)
            t.join();
    }
    Placer(const Placer&) = delete;
    Placer& operator=(const Placer&) = delete;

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
        const std::vector<Bounds>& ruleReach = ruleReaches_;
        for (std::size_t i = 0; i < n; ++i) {
            bool clear = true;
            for (std::size_t j = 0; j < n && clear; ++j)
                if (j != i && !BoundsApart(ruleReach[i], ruleReach[j], c_) &&
                    LabelsMeet(ruleQuads_[i], ruleBoxes_[i], HasCaps(i) ? &ruleCaps_[i] : nullptr, ruleQuads_[j],
                               ruleBoxes_[j], HasCaps(j) ? &ruleCaps_[j] : nullptr) != Meet::kApart)
                    clear = false;
            if (clear) {
                const Eval e = Evaluate(i, {0, 0, 0}, false);
                clear = !e.hard && e.faintNear == 0 && e.blanks == 0;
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
        std::vector<Quad> quads; // where it is placed
        Bounds box{};
        std::array<Quad, 2> caps{}; // the blanks before and after it (see Caps)
        Bounds reach{};             // of its glyphs and blanks
        bool leader = false;
        P leaderFrom{}, leaderTo{};
    };
    // The bounds of a figure label's figure and its ink's centre where the rules put it.
    struct Area {
        bool any = false;
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        P centre{};
        const std::vector<Candidate>* list = nullptr; // AreaCandidates, once made: one of
        std::vector<Candidate> candidates;            // made by whoever took it first
        std::vector<Candidate> own;                   // made here while a thread made it
    };
    // The areas' candidates are made beside the placing, on threads of their own, those
    // of the labels placed first first. Each is a grid of up to kAreaSteps² points, and
    // a crowded sheet's long walks need most of them: made one after another they were
    // a quarter of its placing. The placing never waits for a thread: an area a thread
    // has taken and not yet made, it makes itself.
    struct AreaMaking {
        std::vector<std::size_t> order;
        std::unique_ptr<std::atomic<bool>[]> taken, made; // by label
        std::atomic<std::size_t> next{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
    };
    static constexpr std::size_t kAreaThreads = 4;
    static constexpr std::size_t kAreasPerThread = 4; // fewer are made here, without threads

    void StartMakingAreas()
    {
        const std::size_t n = labels_.size();
        making_.taken = std::make_unique<std::atomic<bool>[]>(n);
        making_.made = std::make_unique<std::atomic<bool>[]>(n);
        for (std::size_t i = 0; i < n; ++i)
            if (areas_[i].any)
                making_.order.push_back(i);
        std::stable_sort(making_.order.begin(), making_.order.end(),
                         [&](std::size_t a, std::size_t b) { return Rank(a) > Rank(b); });
        std::size_t threads = std::min(kAreaThreads, making_.order.size() / kAreasPerThread);
        const unsigned cores = std::thread::hardware_concurrency();
        // Each thread reserves a stack and an allocator arena: short of room for them
        // (an address-space limit) the placing makes every area itself.
        if (threads > 0 && !RoomForThreadsBeside(AvailableMemoryBytes()))
            threads = 0;
        threads = std::min(threads, static_cast<std::size_t>(cores > 1 ? cores - 1 : 0));
        try {
            for (std::size_t t = 0; t < threads; ++t)
                making_.threads.emplace_back([this] { MakeAreas(); });
        } catch (const std::system_error&) {
            // fewer threads, or none: the placing makes the rest as it needs them
        }
    }
    void MakeAreas()
    {
        while (!making_.stop.load(std::memory_order_relaxed)) {
            const std::size_t k = making_.next.fetch_add(1, std::memory_order_relaxed);
            if (k >= making_.order.size())
                return;
            const std::size_t i = making_.order[k];
            if (making_.taken[i].exchange(true, std::memory_order_acq_rel))
                continue;
            try {
                areas_[i].candidates = AreaCandidates(i);
            } catch (const std::bad_alloc&) {
                return; // taken and not made: the placing makes it, and tells the want of memory
            }
            making_.made[i].store(true, std::memory_order_release);
        }
    }
    struct Eval {
        bool hard = false;           // a mark, the edge, a leader, or a label it may not move
        bool byLabel = false;        // hard first by another label's ink
        std::vector<std::size_t> in; // labels in the way (collected only when asked)
        int keptIn = 0;              // of them, labels that must stay
        int faint = 0, faintNear = 0; // faint dots under the ink, and within the clearance
        int blanks = 0;               // labels in line with it without a blank between
        bool leader = false;
        P from{}, to{};
    };

    static void InsertDisc(StaticGrid& g, int id, const InkDisc& d)
    {
        g.Insert(id, d.c.x - d.r, d.c.x + d.r, d.c.y - d.r, d.c.y + d.r);
    }

    // Labels that must stay first, the longer first, which have fewer places that fit
    // them; then the more important.
    std::tuple<int, double, std::size_t> Rank(std::size_t i) const
    {
        const LabelRequest& l = labels_[i];
        return {l.keep ? 1 : 0, l.keep ? static_cast<double>(l.ink.size()) : l.importance, l.ink.size()};
    }

    std::vector<Quad> RuleQuads(std::size_t i) const
    {
        std::vector<Quad> q;
        for (const InkGlyph& g : labels_[i].ink)
            q.push_back(MakeQuad(g.box));
        return q;
    }

    // Of two labels whose bounds are `boundsA` and `boundsB`: a glyph apart from the
    // other label's bounds is apart from each of its glyphs, so most pairs are never
    // tested one by one.
    bool AnyWithin(const std::vector<Quad>& a, const Bounds& boundsA, const std::vector<Quad>& b,
                   const Bounds& boundsB) const
    {
        auto apart = [&](const Quad& q, const Bounds& o) {
            return q.maxX + c_ < o.minX || o.maxX + c_ < q.minX || q.maxY + c_ < o.minY || o.maxY + c_ < q.minY;
        };
        for (const Quad& u : a) {
            if (apart(u, boundsB))
                continue;
            for (const Quad& v : b)
                if (!apart(v, boundsA) && QuadsWithin(u, v, c_))
                    return true;
        }
        return false;
    }

    // The blanks kept before the first glyph and after the last along the reading
    // direction, from other labels' glyphs, so that two texts on one line never read
    // as one word: boxes as tall as those glyphs' ends and `wordGap` long (none where
    // the label keeps no gap).
    std::array<Quad, 2> Caps(std::size_t i) const
    {
        const LabelRequest& l = labels_[i];
        std::array<Quad, 2> caps{};
        const std::vector<Quad>& q = ruleQuads_[i];
        if (q.empty() || !(l.wordGap > 0))
            return caps;
        auto t = [&](P p) { return Dot(p, l.along); };
        std::size_t first = 0, last = 0;
        for (std::size_t k = 1; k < q.size(); ++k) {
            if (t(q[k].centre) < t(q[first].centre))
                first = k;
            if (t(q[k].centre) > t(q[last].centre))
                last = k;
        }
        auto cap = [&](const Quad& g, double sign) {
            // The glyph's two corners farthest that way, and those corners moved on.
            std::array<int, 4> order{0, 1, 2, 3};
            std::sort(order.begin(), order.end(), [&](int a, int b) { return sign * t(g.p[a]) > sign * t(g.p[b]); });
            const P a = g.p[order[0]], b = g.p[order[1]];
            const P d{sign * l.wordGap * l.along.x, sign * l.wordGap * l.along.y};
            InkBox box{InkCorner{a.x, a.y}, InkCorner{b.x, b.y}, InkCorner{b.x + d.x, b.y + d.y}, InkCorner{a.x + d.x, a.y + d.y}};
            return MakeQuad(box);
        };
        caps = {cap(q[first], -1), cap(q[last], 1)};
        return caps;
    }
    bool HasCaps(std::size_t i) const { return labels_[i].wordGap > 0 && !labels_[i].ink.empty(); }
    static Bounds Shifted(const Bounds& b, double dx, double dy) { return {b.minX + dx, b.maxX + dx, b.minY + dy, b.maxY + dy}; }
    static Bounds Joined(Bounds b, const std::array<Quad, 2>& caps, bool with)
    {
        if (with)
            for (const Quad& q : caps)
                b = {std::min(b.minX, q.minX), std::max(b.maxX, q.maxX), std::min(b.minY, q.minY), std::max(b.maxY, q.maxY)};
        return b;
    }

    // How two labels come within the clearance: glyph to glyph, or only a glyph to
    // the other's blank (they would read as one word).
    enum class Meet { kApart, kBlank, kGlyphs };
    Meet LabelsMeet(const std::vector<Quad>& a, const Bounds& boundsA, const std::array<Quad, 2>* capsA,
                    const std::vector<Quad>& b, const Bounds& boundsB, const std::array<Quad, 2>* capsB) const
    {
        if (AnyWithin(a, boundsA, b, boundsB))
            return Meet::kGlyphs;
        auto capMeets = [&](const std::array<Quad, 2>* caps, const std::vector<Quad>& glyphs, const Bounds& bounds) {
            if (!caps)
                return false;
            for (const Quad& c : *caps) {
                if (c.maxX + c_ < bounds.minX || bounds.maxX + c_ < c.minX || c.maxY + c_ < bounds.minY ||
                    bounds.maxY + c_ < c.minY)
                    continue;
                for (const Quad& g : glyphs)
                    if (QuadsWithin(c, g, c_))
                        return true;
            }
            return false;
        };
        return capMeets(capsA, b, boundsB) || capMeets(capsB, a, boundsA) ? Meet::kBlank : Meet::kApart;
    }

    // The paper a label keeps from a dot or symbol: none from its own (the rules set
    // a name or date right beside what it names), the clearance from any other.
    static bool Own(const LabelRequest& l, const InkDisc& d) { return d.c.x == l.mark.x && d.c.y == l.mark.y; }
    double Gap(const LabelRequest& l, const InkDisc& d) const { return Own(l, d) ? 0 : c_; }

    // Whether a disc comes within the clearance of a label's bounds.
    bool NearBounds(const InkDisc& d, double minX, double maxX, double minY, double maxY) const
    {
        const double reach = d.r + c_;
        return d.c.x + reach >= minX && d.c.x - reach <= maxX && d.c.y + reach >= minY && d.c.y - reach <= maxY;
    }

    bool NewItem(std::size_t k)
    {
        if (seen_[k] == stamp_)
            return false;
        seen_[k] = stamp_;
        return true;
    }

    // Whether a candidate found hard need not be looked at further: always, but for
    // one whose labels in the way are collected, unless only clear paper made by moving
    // labels that may go will do.
    bool Stops(bool collect) const { return !collect || pushOnly_; }

    Eval Evaluate(std::size_t i, const Candidate& cand, bool collect)
    {
        const LabelRequest& l = labels_[i];
        // The glyph boxes where the rules put them, moved: measured once per label.
        const std::vector<Quad>& at = ruleQuads_[i];
        const Bounds& atBox = ruleBoxes_[i];
        const double dx = static_cast<double>(cand.dx), dy = static_cast<double>(cand.dy);
        std::vector<Quad>& quads = scratch_;
        quads.resize(at.size());
        for (std::size_t k = 0; k < at.size(); ++k)
            MoveInto(quads[k], at[k], dx, dy);
        Eval e;
        if (quads.empty())
            return e;
        ++stamp_;
        const double minX = atBox.minX + dx, maxX = atBox.maxX + dx, minY = atBox.minY + dy, maxY = atBox.maxY + dy;
        // Inside the edge circle: every corner, unless the bounds' farthest corner is.
        const double inner = field_.edgeRadius - c_;
        auto outside = [&](P p) { return Dot(Sub(p, field_.centre), Sub(p, field_.centre)) > inner * inner; };
        const P far{std::abs(minX - field_.centre.x) > std::abs(maxX - field_.centre.x) ? minX : maxX,
                    std::abs(minY - field_.centre.y) > std::abs(maxY - field_.centre.y) ? minY : maxY};
        if (outside(far))
            for (const Quad& q : quads)
                for (const P& p : q.p)
                    e.hard = e.hard || outside(p);
        box_ = {minX, maxX, minY, maxY};
        if (e.hard && Stops(collect))
            return e;
        // Other labels and leaders first: they rule out most candidates.
        const double pad = c_;
        leaderGrid_.Visit(minX - pad, maxX + pad, minY - pad, maxY + pad, [&](int j) {
            if (e.hard && Stops(collect))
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
        const bool capped = HasCaps(i);
        std::array<Quad, 2> caps{};
        if (capped)
            caps = {Moved(ruleCaps_[i][0], dx, dy), Moved(ruleCaps_[i][1], dx, dy)};
        const Bounds reach = Shifted(ruleReaches_[i], dx, dy);
        placedGrid_.Visit(reach.minX - pad, reach.maxX + pad, reach.minY - pad, reach.maxY + pad, [&](int id) {
            if (e.hard && Stops(collect))
                return;
            const std::size_t j = static_cast<std::size_t>(id) >> 8;
            const int version = id & 0xFF;
            const State& st = state_[j];
            if (j == i || !st.placed || version != (st.version & 0xFF) || !NewItem(labelBase + j))
                return;
            if (BoundsApart(reach, st.reach, c_))
                return;
            const Meet meet = LabelsMeet(quads, box_, capped ? &caps : nullptr, st.quads, st.box, HasCaps(j) ? &st.caps : nullptr);
            if (meet == Meet::kApart)
                return;
            if (meet == Meet::kBlank) {
                ++e.blanks; // to be avoided, like a faint dot, where a spot without exists
                return;
            }
            // A label that must stay may move one that may go, and, a bounded number of
            // times, one of its own kind that matters less.
            if (collect && (!labels_[j].keep || (labels_[j].importance < l.importance && keptMovesLeft_ > 0))) {
                e.in.push_back(j);
                e.keptIn += labels_[j].keep;
                e.hard = e.hard || (pushOnly_ && labels_[j].keep);
            } else {
                e.hard = e.byLabel = true;
            }
        });
        if (e.hard && Stops(collect))
            return e;
        grid_.Visit(minX - pad, maxX + pad, minY - pad, maxY + pad, [&](int id) {
            if ((e.hard || e.faint > faintLimit_) && Stops(collect))
                return;
            const std::size_t k = static_cast<std::size_t>(id / 3);
            switch (id % 3) {
            case kMark:
                if (!NewItem(markBase_ + k) || !NearBounds(field_.marks[k], minX, maxX, minY, maxY))
                    break;
                if (l.overOwnMark && Own(l, field_.marks[k]))
                    break;
                for (const Quad& q : quads)
                    if (QuadNearDisc(q, field_.marks[k], Gap(l, field_.marks[k]))) {
                        e.hard = true;
                        break;
                    }
                break;
            case kFaint:
                if (!NewItem(k) || !NearBounds(field_.faintDots[k], minX, maxX, minY, maxY))
                    break;
                for (const Quad& q : quads)
                    if (QuadNearDisc(q, field_.faintDots[k], Gap(l, field_.faintDots[k]))) {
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
                break; // lines are in lineGrid_, counted only for a candidate that could win
            }
        });
        if (e.hard && Stops(collect))
            return e;
        if (l.leader && cand.shift > l.height && !Leader(i, quads, e))
            e.hard = true;
        return e;
    }

    // The figure lines the candidate last evaluated crosses.
    int LinesCrossed()
    {
        ++stamp_;
        int lines = 0;
        const std::vector<Quad>& quads = scratch_;
        lineGrid_.Visit(box_.minX, box_.maxX, box_.minY, box_.maxY, [&](int id) {
            const std::size_t k = static_cast<std::size_t>(id / 3);
            if (!NewItem(field_.faintDots.size() + k))
                return;
            for (const Quad& q : quads)
                if (QuadNearSegment(q, field_.lines[k], 0)) {
                    ++lines;
                    return;
                }
        });
        return lines;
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
        const double pad = s.halfWidth + c_;
        bool clear = true;
        placedGrid_.Visit(std::min(s.a.x, s.b.x) - pad, std::max(s.a.x, s.b.x) + pad, std::min(s.a.y, s.b.y) - pad,
                          std::max(s.a.y, s.b.y) + pad, [&](int id) {
                              const std::size_t j = static_cast<std::size_t>(id) >> 8;
                              const State& st = state_[j];
                              if (!clear || j == i || !st.placed || (id & 0xFF) != (st.version & 0xFF))
                                  return;
                              for (const Quad& q : st.quads)
                                  if (QuadNearSegment(q, s, c_)) {
                                      clear = false;
                                      return;
                                  }
                          });
        return clear;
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
        const double dx = static_cast<double>(c.dx), dy = static_cast<double>(c.dy);
        st.quads.clear();
        for (const Quad& q : ruleQuads_[i])
            st.quads.push_back(Moved(q, dx, dy)); // as Evaluate moved them
        st.box = Shifted(ruleBoxes_[i], dx, dy);
        st.caps = {Moved(ruleCaps_[i][0], dx, dy), Moved(ruleCaps_[i][1], dx, dy)};
        st.reach = Shifted(ruleReaches_[i], dx, dy);
        placedGrid_.Insert(static_cast<int>(i << 8) | (st.version & 0xFF), st.reach.minX, st.reach.maxX, st.reach.minY,
                           st.reach.maxY);
        if (e.leader)
            leaderGrid_.Insert(static_cast<int>(i), std::min(e.from.x, e.to.x), std::max(e.from.x, e.to.x),
                               std::min(e.from.y, e.to.y), std::max(e.from.y, e.to.y));
    }

    // Places label i; returns the labels it moved out of its way, to be placed again.
    // Clear paper near what it names; else, for a label that must stay, clear paper it
    // makes near by moving labels that may go; else clear paper within its far reach
    // (one that may go is otherwise left out); else near it, then within the far reach,
    // over the fewest faint dots; else as far as its rings take it, rather than on
    // another text or a bright star. One walk over the candidates, nearest first,
    // finds all but the last.
    std::vector<std::size_t> PlaceOne(std::size_t i)
    {
        const LabelRequest& l = labels_[i];
        std::vector<std::size_t> moved;
        const double nearReach = l.reach, farReach = std::max(l.reach, l.farReach);
        const CandidateRings rings(l, c_);
        // The area's candidates, made only once the walk leaves the reach: most labels
        // find clear paper nearer.
        static const std::vector<Candidate> kNone;
        const std::vector<Candidate>* areaList = &kNone;
        double areaEnd = areas_[i].any ? std::numeric_limits<double>::infinity() : -1;
        auto enter = [&](double shift) {
            if (shift > nearReach && areas_[i].any && areaList == &kNone) {
                areaList = &AreaCandidatesOf(i);
                areaEnd = areaList->empty() ? -1 : areaList->back().shift;
            }
        };
        // A spot's cost: the faint dots under its ink first, then its shift, with a
        // faint dot within the clearance counted as a height more and a figure line
        // crossed as half a height. Every cost is at least the shift, so the walk ends
        // once the shift passes the best found.
        struct Best {
            bool found = false;
            int over = 0;
            double cost = 0;
            Candidate at{0, 0, 0};
            Eval e;
            bool Beats(int o, double c) const { return !found || o < over || (o == over && c < cost); }
        };
        Best cleanNear, cleanFar, anyNear, anyFar;

        std::vector<Candidate> nearSeen; // near spots other labels' ink rules out
        auto moreNear = [&](double shift) { return shift <= nearReach || shift <= areaEnd; };
        auto finished = [&](double shift) {
            if (cleanNear.found && shift >= cleanNear.cost)
                return true;
            if (moreNear(shift))
                return false;
            return shift > farReach || (cleanFar.found && shift >= cleanFar.cost);
        };
        auto consider = [&](const Candidate& c) {
            const bool near = c.shift <= nearReach || InArea(i, c);
            if (!near && c.shift > farReach)
                return;
            // A label that may go, or one with clear paper in hand, wants only clear
            // paper; else only what beats the fewest faint dots found.
            const Best& any = near ? anyNear : anyFar;
            faintLimit_ = !l.keep || cleanFar.found ? 0 : any.found ? any.over : std::numeric_limits<int>::max();
            Eval e = Evaluate(i, c, false);
            if (near && l.keep && e.byLabel)
                nearSeen.push_back(c); // clear paper, perhaps, once labels that may go move
            if (e.hard)
                return;
            double cost = c.shift + (e.faintNear - e.faint) * l.height + e.blanks * kBlankCostHeights * l.height;
            const bool wanted = (near && (anyNear.Beats(e.faint, cost))) || anyFar.Beats(e.faint, cost);
            if (!wanted || (!l.keep && e.faint > 0))
                return;
            cost += LinesCrossed() * l.height / 2;
            auto take = [&](Best& b) {
                if (b.Beats(e.faint, cost))
                    b.found = true, b.over = e.faint, b.cost = cost, b.at = c, b.e = e;
            };
            if (near) {
                take(anyNear);
                if (e.faint == 0)
                    take(cleanNear);
            }
            take(anyFar);
            if (e.faint == 0)
                take(cleanFar);
        };
        consider({0, 0, 0});
        std::size_t next = 0; // of the area's candidates, merged in by shift
        for (int k = 0; k < rings.Count(); ++k) {
            const std::vector<Candidate> ring = rings.Ring(k);
            // Beyond the far reach only the area's own grid holds candidates.
            if (finished(ring.front().shift) || ring.front().shift > farReach)
                break; // the area's nearer candidates follow below
            for (const Candidate& c : ring) {
                enter(c.shift);
                while (next < areaList->size() && (*areaList)[next].shift <= c.shift && !finished((*areaList)[next].shift))
                    consider((*areaList)[next++]);
                if (finished(c.shift))
                    break;
                consider(c);
            }
        }
        if (!cleanNear.found)
            enter(std::numeric_limits<double>::infinity());
        for (; next < areaList->size() && !finished((*areaList)[next].shift); ++next)
            consider((*areaList)[next]);

        faintLimit_ = std::numeric_limits<int>::max();
        if (cleanNear.found) {
            Place(i, cleanNear.at, cleanNear.e);
            return moved;
        }
        if (l.keep) {
            // Clear paper near it made by moving labels that may go, the fewest.
            std::size_t best = nearSeen.size();
            std::pair<std::size_t, double> least{std::numeric_limits<std::size_t>::max(), 0};
            Eval pushEval;
            pushOnly_ = true, faintLimit_ = 0;
            for (std::size_t k = 0; k < nearSeen.size(); ++k) {
                Eval e = Evaluate(i, nearSeen[k], true);
                if (e.hard || e.keptIn > 0 || e.faint > 0)
                    continue;
                const std::pair<std::size_t, double> cost{e.in.size(), nearSeen[k].shift};
                if (cost < least)
                    least = cost, best = k, pushEval = std::move(e);
            }
            pushOnly_ = false, faintLimit_ = std::numeric_limits<int>::max();
            if (best != nearSeen.size()) {
                for (std::size_t j : pushEval.in)
                    state_[j].placed = false;
                moved = pushEval.in;
                pushEval.in.clear();
                Place(i, nearSeen[best], pushEval);
                return moved;
            }
        }
        if (cleanFar.found) {
            Place(i, cleanFar.at, cleanFar.e);
            return moved;
        }
        if (!l.keep)
            return moved; // left out
        for (Best* b : {&anyNear, &anyFar})
            if (b->found) {
                Place(i, b->at, b->e);
                return moved;
            }
        PlaceMovingOthers(i, moved);
        return moved;
    }

    // The last resort of a label that must stay and finds no spot clear of labels and
    // marks: the spot of its rings that moves the fewest other labels, labels that must
    // stay only where nothing else will do; where even that fails, its rule's place.
    void PlaceMovingOthers(std::size_t i, std::vector<std::size_t>& movedOut)
    {
        const std::vector<Candidate> cands = CandidateRings(labels_[i], c_).All();
        std::size_t best = 0;
        std::pair<int, std::size_t> fewest{std::numeric_limits<int>::max(), 0};
        Eval bestEval;
        for (std::size_t k = 0; k < cands.size(); ++k) {
            Eval e = Evaluate(i, cands[k], true);
            const std::pair<int, std::size_t> count{e.keptIn, e.in.size()};
            if (e.hard || !(count < fewest))
                continue;
            fewest = count, best = k, bestEval = std::move(e);
        }
        if (fewest.first == std::numeric_limits<int>::max()) {
            Place(i, {0, 0, 0}, {}); // nowhere clear at all
            return;
        }
        keptMovesLeft_ -= bestEval.keptIn;
        for (std::size_t j : bestEval.in)
            state_[j].placed = false;
        movedOut = bestEval.in;
        bestEval.in.clear();
        Place(i, cands[best], bestEval);
    }

    // Whether the candidate's ink centre lies in label i's figure's area.
    bool InArea(std::size_t i, const Candidate& c) const
    {
        const Area& a = areas_[i];
        if (!a.any)
            return false;
        const P q{a.centre.x + static_cast<double>(c.dx), a.centre.y + static_cast<double>(c.dy)};
        const double m = labels_[i].figureMargin;
        if (q.x < a.x0 - m || q.x > a.x1 + m || q.y < a.y0 - m || q.y > a.y1 + m)
            return false;
        return InFigure(i, q);
    }
    const std::vector<Candidate>& AreaCandidatesOf(std::size_t i)
    {
        Area& a = areas_[i];
        if (a.list)
            return *a.list;
        if (making_.made[i].load(std::memory_order_acquire)) {
            a.list = &a.candidates;
        } else if (!making_.taken[i].exchange(true, std::memory_order_acq_rel)) {
            a.candidates = AreaCandidates(i);
            a.list = &a.candidates;
        } else {
            a.own = AreaCandidates(i);
            a.list = &a.own;
        }
        return *a.list;
    }
    bool InFigure(std::size_t i, P q) const
    {
        const LabelRequest& l = labels_[i];
        const double m = l.figureMargin;
        double own = std::numeric_limits<double>::infinity(), other = own;
        starGrid_.Visit(q.x - m, q.x + m, q.y - m, q.y + m, [&](int k) {
            const LabelField::FigureStar& f = field_.figureStars[static_cast<std::size_t>(k)];
            const P d = Sub(f.at, q);
            double& best = f.figure == l.figure ? own : other;
            best = std::min(best, Dot(d, d)); // squared
        });
        return own <= m * m && own <= other;
    }

    // Candidates that set label i's ink centre on a grid over its figure, nearest its
    // rule's place first.
    std::vector<Candidate> AreaCandidates(std::size_t i) const
    {
        std::vector<Candidate> out;
        const Area& a = areas_[i];
        if (!a.any)
            return out;
        const LabelRequest& l = labels_[i];
        const double m = l.figureMargin;
        const double x0 = a.x0 - m, x1 = a.x1 + m, y0 = a.y0 - m, y1 = a.y1 + m;
        const double step = std::max(l.height / kAreaStepsPerHeight, std::max(x1 - x0, y1 - y0) / kAreaSteps);
        if (!(step > 0))
            return out;
        // The stars that can decide a point of the grid, gathered once: InFigure's test
        // on them alone.
        std::vector<P> own, other;
        starGrid_.Visit(x0 - m, x1 + m, y0 - m, y1 + m, [&](int k) {
            const LabelField::FigureStar& f = field_.figureStars[static_cast<std::size_t>(k)];
            (f.figure == l.figure ? own : other).push_back(f.at);
        });
        // A point is its figure's when an own star lies within the margin and no other
        // star nearer. The own stars, few, mark the grid points within the margin (and a
        // pixel for rounding) with their least squared distance; only the points so
        // marked look for a nearer other star, along a window of the row's other stars
        // sorted by x, a margin (and a pixel) either side.
        constexpr double kRoundingSlack = 1; // pixels a grid point moves to a whole pixel
        const double reach = m + kRoundingSlack;
        std::vector<double> xs, ys;
        for (double y = y0; y <= y1; y += step)
            ys.push_back(y);
        for (double x = x0; x <= x1; x += step)
            xs.push_back(x);
        std::vector<std::int64_t> dxs(xs.size()), dys(ys.size());
        for (std::size_t k = 0; k < xs.size(); ++k)
            dxs[k] = RoundHalfEven(xs[k] - a.centre.x);
        for (std::size_t k = 0; k < ys.size(); ++k)
            dys[k] = RoundHalfEven(ys[k] - a.centre.y);
        std::vector<double> nearOwn(xs.size() * ys.size(), std::numeric_limits<double>::infinity());
        for (const P& p : own) {
            const auto j0 = std::lower_bound(ys.begin(), ys.end(), p.y - reach) - ys.begin();
            const auto j1 = std::upper_bound(ys.begin(), ys.end(), p.y + reach) - ys.begin();
            const auto i0 = std::lower_bound(xs.begin(), xs.end(), p.x - reach - kRoundingSlack) - xs.begin();
            const auto i1 = std::upper_bound(xs.begin(), xs.end(), p.x + reach + kRoundingSlack) - xs.begin();
            for (auto j = j0; j < j1; ++j)
                for (auto i = i0; i < i1; ++i) {
                    const P q{a.centre.x + static_cast<double>(dxs[i]), a.centre.y + static_cast<double>(dys[j])};
                    double& best = nearOwn[j * xs.size() + i];
                    best = std::min(best, Dot(Sub(p, q), Sub(p, q)));
                }
        }
        std::vector<P> row; // the other stars that can decide a row, by x
        for (std::size_t j = 0; j < ys.size(); ++j) {
            row.clear();
            for (const P& p : other)
                if (std::abs(p.y - ys[j]) <= reach)
                    row.push_back(p);
            std::sort(row.begin(), row.end(), [](const P& u, const P& v) { return u.x < v.x; });
            std::size_t from = 0;
            for (std::size_t i = 0; i < xs.size(); ++i) {
                const double d = nearOwn[j * xs.size() + i];
                if (!(d <= m * m))
                    continue;
                const double fx = static_cast<double>(dxs[i]), fy = static_cast<double>(dys[j]);
                const P q{a.centre.x + fx, a.centre.y + fy};
                while (from < row.size() && row[from].x < q.x - reach)
                    ++from;
                bool nearer = false;
                for (std::size_t k = from; k < row.size() && row[k].x <= q.x + reach && !nearer; ++k)
                    nearer = Dot(Sub(row[k], q), Sub(row[k], q)) < d;
                if (!nearer)
                    out.push_back({dxs[i], dys[j], Len({fx, fy})});
            }
        }
        std::sort(out.begin(), out.end(), [](const Candidate& u, const Candidate& v) { return u.shift < v.shift; });
        return out;
    }

    const std::vector<LabelRequest>& labels_;
    const LabelField& field_;
    double c_;
    StaticGrid grid_;                // marks and faint dots
    Grid placedGrid_, leaderGrid_;
    StaticGrid lineGrid_; // apart from the dots: most candidates never look at lines
    std::vector<State> state_;
    StaticGrid starGrid_;      // the figures' stars
    std::vector<Area> areas_;  // of the labels that name figures
    std::vector<std::vector<Quad>> ruleQuads_; // each label's glyph boxes where the rules put it
    std::vector<Bounds> ruleBoxes_;            // and their bounds
    std::vector<std::array<Quad, 2>> ruleCaps_; // and the blanks before and after
    std::vector<Bounds> ruleReaches_;           // and the bounds of both
    std::vector<unsigned> seen_; // faint dots, lines, labels, marks
    std::size_t markBase_ = 0;
    unsigned stamp_ = 0;
    std::vector<Quad> scratch_; // the candidate's glyph boxes
    Bounds box_{};              // and their bounds
    // Moves of labels that must stay by others, so that the placing ends: a few for
    // each label.
    static constexpr int kKeptMovesPerLabel = 3;
    // A label in line with another without the blank between costs as much as moving
    // this many heights farther: a spot with the blank is taken where one lies near.
    static constexpr double kBlankCostHeights = 3;
    bool pushOnly_ = false; // see Stops
    // Faint dots past which a candidate cannot beat the best found: counting stops.
    int faintLimit_ = std::numeric_limits<int>::max();
    int keptMovesLeft_ = static_cast<int>(labels_.size()) * kKeptMovesPerLabel;
    AreaMaking making_; // its threads are joined in ~Placer, before any member goes
};

} // namespace

namespace {

// Everything of a placement's input the placer reads, as bytes: two inputs with the
// same bytes are placed alike.
class InputBytes {
public:
    template <class T> void Put(const T& v)
    {
        static_assert(std::is_arithmetic_v<T>);
        const char* p = reinterpret_cast<const char*>(&v);
        bytes_.append(p, sizeof v);
    }
    void Put(const PagePoint& p) { Put(p.x), Put(p.y); }
    void Put(const PixelPoint& p) { Put(p.x), Put(p.y); }
    void Put(const InkDisc& d) { Put(d.c), Put(d.r); }
    void Put(const InkSegment& s) { Put(s.a), Put(s.b), Put(s.halfWidth); }
    template <class T> void PutAll(const std::vector<T>& v)
    {
        Put(v.size());
        for (const T& x : v)
            Put(x);
    }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

std::string PlacementInput(const std::vector<LabelRequest>& labels, const LabelField& field)
{
    InputBytes in;
    in.Put(field.centre), in.Put(field.edgeRadius), in.Put(field.clearance);
    in.PutAll(field.marks), in.PutAll(field.faintDots), in.PutAll(field.lines);
    in.Put(field.figureStars.size());
    for (const LabelField::FigureStar& f : field.figureStars)
        in.Put(f.at), in.Put(f.figure);
    in.Put(labels.size());
    for (const LabelRequest& l : labels) {
        in.Put(l.ink.size());
        for (const InkGlyph& g : l.ink) // the placer judges glyphs by their boxes alone
            for (const InkCorner& c : g.box)
                in.Put(c.x), in.Put(c.y);
        in.Put(l.at), in.Put(l.mark), in.Put(l.markReach), in.Put(l.along), in.Put(l.top), in.Put(l.height);
        in.Put(l.rings), in.Put(l.reach), in.Put(l.farReach), in.Put(l.keep), in.Put(l.importance), in.Put(l.leader);
        in.Put(l.overOwnMark), in.Put(l.wordGap), in.Put(l.figure), in.Put(l.figureMargin);
    }
    return in.Take();
}

// The last placements made, with their input: a window's previews place the same
// labels again and again (a colour changed, the picture drawn anew), some tens of
// millions of instructions each, and the placer's answer is wholly its input's. A
// few, for both versions of a kit and the assembled view's sheets.
constexpr std::size_t kKeptPlacements = 4;
struct KeptPlacements {
    std::mutex lock;
    std::deque<std::pair<std::string, std::vector<LabelPlace>>> kept; // the latest first
};
KeptPlacements& Kept()
{
    static KeptPlacements k;
    return k;
}

} // namespace

std::vector<LabelPlace> PlaceLabels(const std::vector<LabelRequest>& labels, const LabelField& field)
{
    std::string input = PlacementInput(labels, field);
    KeptPlacements& k = Kept();
    {
        const std::lock_guard<std::mutex> hold(k.lock);
        for (const auto& [in, places] : k.kept)
            if (in == input)
                return places;
    }
    std::vector<LabelPlace> places = Placer(labels, field).Run();
    const std::lock_guard<std::mutex> hold(k.lock);
    k.kept.emplace_front(std::move(input), places);
    if (k.kept.size() > kKeptPlacements)
        k.kept.pop_back();
    return places;
}


bool BoxesWithin(const InkBox& a, const InkBox& b, double gap) { return QuadsWithin(MakeQuad(a), MakeQuad(b), gap); }
bool BoxNearDisc(const InkBox& a, const InkDisc& d, double gap) { return QuadNearDisc(MakeQuad(a), d, gap); }
bool BoxNearSegment(const InkBox& a, const InkSegment& s, double gap) { return QuadNearSegment(MakeQuad(a), s, gap); }

bool InkWithin(const std::vector<InkGlyph>& a, const std::vector<InkGlyph>& b, double gap)
{
    for (const InkGlyph& u : a)
        for (const InkGlyph& v : b)
            if (BoxesWithin(u.box, v.box, gap))
                return true;
    return false;
}

} // namespace sn
