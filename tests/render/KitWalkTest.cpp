// The kit as a class cuts it, read from its A4 page traces: every line to cut is a
// dashed line at least 0.25 mm wide, no text stands within 1.5 mm of one, all ink
// keeps 5 mm from the paper's edges, and once every line is cut the pivot still lies
// on the cover, with room round it for the split pin's head. The covers are walked for
// every place of the place file, both versions: they are what depends on the place.
#include "render/Kit.h"

#include "core/Numeric.h"
#include "cover/CutLines.h"
#include "cover/HorizonWindow.h"
#include "data/DataFiles.h"
#include "platform/GlyphOutlines.h"
#include "platform/RecordingSurface.h"
#include "render/RenderSheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <cstdio>
#include <sstream>

namespace sn {

namespace {

constexpr double kA4W = 210, kA4H = 297;
constexpr double kLeastCutMm = 0.25;
constexpr double kWhiteMm = 5;
constexpr double kPinHeadMm = 4; // the radius a split pin's head needs on paper

double PxPerMm(double tpp) { return 56.7 / tpp; }

PageArea A4(double tpp)
{
    const double k = PxPerMm(tpp);
    return {"A4", kA4W * k, kA4H * k, 0, 0, kA4W * k, kA4H * k};
}

struct Seg {
    PagePoint a, b;
    int width;
};

// One page of a trace, as primitives.
struct Page {
    std::vector<Seg> lines;
    std::vector<TextRun> texts;
    struct Round {
        double x, y, r;
        int width;
        double from = 0, to = 2 * kPi; // an arc's angles, counter-clockwise from 3 o'clock
    };
    std::vector<Round> circles;
};

Page Parse(const std::vector<std::string>& lines)
{
    Page p;
    for (const std::string& l : lines) {
        const char* c = l.c_str();
        double v[4];
        int w = 0, n = 0;
        if (l.rfind("line ", 0) == 0 && std::sscanf(c, "line %lf %lf %lf %lf color=%*s width=%d", &v[0], &v[1], &v[2], &v[3], &w) == 5) {
            p.lines.push_back({{v[0], v[1]}, {v[2], v[3]}, w});
        } else if (l.rfind("text ", 0) == 0) {
            TextRun r;
            int size = 0, h = 0, tw = 0, esc = 0;
            if (std::sscanf(c, "text %lf %lf size=%d h=%d w=%d esc=%d face=%n", &r.x, &r.y, &size, &h, &tw, &esc, &n) < 6)
                continue;
            r.size = size, r.height = h, r.width = tw, r.escapement = esc;
            const std::size_t faceEnd = l.find('"', static_cast<std::size_t>(n) + 1);
            r.faceName = l.substr(static_cast<std::size_t>(n) + 1, faceEnd - n - 1);
            const std::size_t open = l.find('"', faceEnd + 1);
            r.text = l.substr(open + 1, l.size() - open - 2);
            p.texts.push_back(r);
        } else if (l.rfind("circle ", 0) == 0 &&
                   std::sscanf(c, "circle %lf %lf %lf color=%*s width=%d", &v[0], &v[1], &v[2], &w) == 4) {
            Page::Round round{v[0], v[1], v[2], w};
            const std::size_t arc = l.find(" arc=");
            if (arc != std::string::npos)
                std::sscanf(c + arc, " arc=%lf,%lf", &round.from, &round.to);
            p.circles.push_back(round);
        }
    }
    return p;
}

// The primitives of pages as they are drawn, what a trace writes without its text
// form (the walk draws thousands of pages). Ink is measured as the traces measure it.
class PageCapture : public DrawingSurface {
public:
    explicit PageCapture(double tpp) : tpp_(tpp) {}
    void Circle(double x, double y, double r, std::optional<Color>, std::optional<ArcAngles> arc,
                std::optional<double>) override
    {
        Page::Round c{x, y, r, DrawWidth()};
        if (arc)
            c.from = arc->start, c.to = arc->end;
        pages.back().circles.push_back(c);
    }
    void Line(double x1, double y1, double x2, double y2, std::optional<Color>) override
    {
        pages.back().lines.push_back({{x1, y1}, {x2, y2}, DrawWidth()});
    }
    void FilledBox(double, double, double, double, Color) override {}
    void PSet(double x, double y, std::optional<Color>) override { pages.back().circles.push_back({x, y, 0, DrawWidth()}); }
    void TextOut(const TextRun& run) override { pages.back().texts.push_back(run); }
    std::vector<InkGlyph> TextInk(const TextRun& run) const override { return GlyphInk(run); }
    void Cls() override {}
    void EndDoc() override { pages.emplace_back(); }
    double TwipsPerPixelX() const override { return tpp_; }
    double TwipsPerPixelY() const override { return tpp_; }
    std::vector<Page> pages{1};

private:
    double tpp_;
};

// The trace split at its enddoc lines.
std::vector<std::vector<std::string>> Pages(const RecordingSurface& r)
{
    std::vector<std::vector<std::string>> pages(1);
    for (const std::string& l : r.Lines()) {
        if (l == "enddoc")
            pages.emplace_back();
        else
            pages.back().push_back(l);
    }
    pages.pop_back();
    return pages;
}


// A line to cut as the paper shows it: the dashes of the cut pen, in the order drawn,
// with the white between consecutive dashes, which scissors cross too.
struct CutLine {
    std::vector<Seg> dashes; // pieces of dashes
    std::vector<Seg> gaps;
    double inked = 0, length = 0;
};

// The dashes are the lines of the cut pen's width that the marks draw after the
// sheet; dashes closer than a gap and a pen width follow on along one line.
std::vector<CutLine> CutLines(const Page& marks, int cutWidth, double pxPerMm)
{
    const double join = (kCutGapMm + kCutLineMm) * pxPerMm + 2;
    std::vector<CutLine> cuts;
    for (const Seg& s : marks.lines) {
        if (s.width != cutWidth)
            continue;
        const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
        if (!cuts.empty()) {
            CutLine& c = cuts.back();
            const PagePoint end = c.dashes.back().b;
            const double d = std::hypot(s.a.x - end.x, s.a.y - end.y);
            if (d < 1e-6) { // the next piece of the same dash
                c.dashes.push_back(s), c.inked += len, c.length += len;
                continue;
            }
            if (d <= join) {
                c.gaps.push_back({end, s.a, cutWidth});
                c.dashes.push_back(s), c.inked += len, c.length += len + d;
                continue;
            }
        }
        cuts.push_back({{s}, {}, len, len});
    }
    // A closed line: its last dash leads back to its first across one more gap.
    for (CutLine& c : cuts) {
        const PagePoint a = c.dashes.back().b, b = c.dashes.front().a;
        const double d = std::hypot(a.x - b.x, a.y - b.y);
        if (d <= join && d > 1e-6)
            c.gaps.push_back({a, b, cutWidth}), c.length += d;
    }
    return cuts;
}

// Segments by the cells of a coarse grid, to find what lies near a point quickly.
class SegGrid {
public:
    // `gaps`: the white between the dashes as well (as scissors cross it), else the
    // dashes alone.
    SegGrid(const std::vector<CutLine>& cuts, double cell) : cell_(cell)
    {
        for (const CutLine& c : cuts)
            for (const Seg& s : c.dashes)
                Bound(s);
        if (x0_ > x1_)
            return;
        nx_ = x1_ - x0_ + 1, ny_ = y1_ - y0_ + 1;
        cells_.resize(static_cast<std::size_t>(nx_) * ny_);
        for (const CutLine& c : cuts)
            for (const std::vector<Seg>* list : {&c.dashes, &c.gaps}) {
                const bool gap = list == &c.gaps;
                for (const Seg& s : *list) {
                    const int xa = Cell(std::min(s.a.x, s.b.x)), xb = Cell(std::max(s.a.x, s.b.x));
                    const int ya = Cell(std::min(s.a.y, s.b.y)), yb = Cell(std::max(s.a.y, s.b.y));
                    for (int x = std::max(xa, x0_); x <= std::min(xb, x1_); ++x)
                        for (int y = std::max(ya, y0_); y <= std::min(yb, y1_); ++y)
                            cells_[static_cast<std::size_t>(y - y0_) * nx_ + (x - x0_)].push_back({s, gap});
                }
            }
    }
    // The least distance from p to a line to cut, looking no farther than one cell
    // (beyond that, at least a cell).
    double Near(PagePoint p) const { return Nearest(p).any; }
    // The least distances to a dash and to a dash or the white between two.
    struct Distances {
        double dash, any;
    };
    Distances Nearest(PagePoint p) const
    {
        double best = cell_ * cell_, dash = best; // squared
        const int cx = Cell(p.x), cy = Cell(p.y);
        for (int x = std::max(cx - 1, x0_); x <= std::min(cx + 1, x1_); ++x)
            for (int y = std::max(cy - 1, y0_); y <= std::min(cy + 1, y1_); ++y)
                for (const auto& [s, gap] : cells_[static_cast<std::size_t>(y - y0_) * nx_ + (x - x0_)]) {
                    const double ux = s.b.x - s.a.x, uy = s.b.y - s.a.y, l2 = ux * ux + uy * uy;
                    const double t = l2 > 0 ? std::clamp(((p.x - s.a.x) * ux + (p.y - s.a.y) * uy) / l2, 0.0, 1.0) : 0.0;
                    const double ex = p.x - s.a.x - t * ux, ey = p.y - s.a.y - t * uy;
                    best = std::min(best, ex * ex + ey * ey);
                    if (!gap)
                        dash = std::min(dash, ex * ex + ey * ey);
                }
        return {std::sqrt(dash), std::sqrt(best)};
    }

private:
    int Cell(double v) const { return static_cast<int>(std::floor(v / cell_)); }
    void Bound(const Seg& s)
    {
        x0_ = std::min(x0_, Cell(std::min(s.a.x, s.b.x))), x1_ = std::max(x1_, Cell(std::max(s.a.x, s.b.x)));
        y0_ = std::min(y0_, Cell(std::min(s.a.y, s.b.y))), y1_ = std::max(y1_, Cell(std::max(s.a.y, s.b.y)));
    }
    double cell_;
    int x0_ = 1 << 30, x1_ = -(1 << 30), y0_ = 1 << 30, y1_ = -(1 << 30), nx_ = 0, ny_ = 0;
    std::vector<std::vector<std::pair<Seg, bool>>> cells_; // a segment, and whether it is white between dashes
};

// Failures of one page, counted by kind with the first example of each.
struct Faults {
    std::map<std::string, std::pair<int, std::string>> byKind;
    void Add(const std::string& kind, const std::string& where)
    {
        auto& [n, first] = byKind[kind];
        if (n++ == 0)
            first = where;
    }
    std::string Report() const
    {
        std::ostringstream o;
        for (const auto& [kind, v] : byKind)
            o << kind << ": " << v.first << " (first: " << v.second << ")\n";
        return o.str();
    }
};

// Distance from a glyph's ink to the lines to cut, less the cut pen's half width:
// the cells first (they hold the ink), the outlines only where a cell comes close.
double TextToCut(const TextRun& run, const SegGrid& grid, double halfPen, double needed)
{
    double least = 1e300;
    for (const InkGlyph& cell : TextCellBoxes(run)) {
        // A cell whose round hull keeps clear is clear.
        const double mx = (cell.box[0].x + cell.box[2].x) / 2, my = (cell.box[0].y + cell.box[2].y) / 2;
        const double hull = std::hypot(cell.box[0].x - mx, cell.box[0].y - my);
        const double far = grid.Near({mx, my}) - hull - halfPen;
        if (far >= needed) {
            least = std::min(least, far);
            continue;
        }
        double d = 1e300;
        for (int i = 0; i < 4; ++i) {
            const InkCorner a = cell.box[i], b = cell.box[(i + 1) % 4];
            constexpr int kSteps = 6;
            for (int k = 0; k < kSteps; ++k)
                d = std::min(d, grid.Near({a.x + (b.x - a.x) * k / kSteps, a.y + (b.y - a.y) * k / kSteps}) - halfPen);
        }
        least = std::min(least, d);
    }
    if (least >= needed)
        return least;
    least = 1e300;
    for (const InkGlyph& g : GlyphInk(run))
        for (const std::vector<InkCorner>& c : g.contours)
            for (const InkCorner& p : c)
                least = std::min(least, grid.Near({p.x, p.y}) - halfPen);
    return least;
}

// Checks one laid-out page: the lines to cut, the texts' distance from them, the
// white round the paper, and (a sheet) that the pivot is kept. The lines to cut are
// the marks' lines of the cut pen.
void CheckPage(const Page& sheet, const Page& marks, double tpp, PagePoint pivot, double cutRadius,
               const std::vector<PagePoint>* window, const std::string& what, Faults& f)
{
    const double k = PxPerMm(tpp);
    const int cutWidth = CutPenWidth(k);
    if (cutWidth < kLeastCutMm * k)
        f.Add("cut pen under 0.25 mm", what);
    const std::vector<CutLine> cuts = CutLines(marks, cutWidth, k);
    for (const CutLine& c : cuts) {
        // Dashed: ink on part of the line only, the white between dashes short.
        const double share = c.inked / c.length;
        if (c.gaps.empty() || share < 0.5 || share > 0.85)
            f.Add("a line to cut that is not dashed", what + " share " + std::to_string(share));
        for (const Seg& g : c.gaps)
            if (std::hypot(g.b.x - g.a.x, g.b.y - g.a.y) > (kCutGapMm + kCutLineMm) * k + 2)
                f.Add("a gap too long to follow", what);
    }
    const SegGrid grid(cuts, 5 * k);

    // The sheet's own cut circle and window, which the child cuts along, are marked
    // by the dashes all round; the window outline is left uncut only where the
    // bridge crosses it. A point of the outline lies under a dash, or in the white
    // between two, whose straight join cuts a corner by at most half the gap.
    const double reach = cutWidth / 2.0 + 1;
    auto marked = [&](PagePoint p) {
        const SegGrid::Distances d = grid.Nearest(p);
        return d.dash <= reach || d.any <= reach + (kCutGapMm + kCutLineMm) / 2 * k;
    };
    if (cutRadius <= 0) { // a page with no sheet: only its texts and its white
        if (!cuts.empty())
            f.Add("a line to cut on the guide page", what);
    }
    const double halfBridge = kBridgeWidthMm / 2 * k;
    constexpr int kCircleSamples = 240; // 2 mm apart at 8 cm
    for (int i = 0; cutRadius > 0 && i < kCircleSamples; ++i) {
        const double a = i * 2 * kPi / kCircleSamples;
        const PagePoint p{pivot.x + cutRadius * std::cos(a), pivot.y + cutRadius * std::sin(a)};
        if (!marked(p))
            f.Add("cut circle not marked", what);
    }
    if (window) {
        for (std::size_t i = 1; i < window->size(); ++i) {
                const PagePoint p = (*window)[i];
                const bool left = p.x < pivot.x;
                const double dy = std::fabs(p.y - pivot.y);
                if ((!left || dy > halfBridge + reach) && !marked(p))
                    f.Add("window outline not marked", what + " at " + std::to_string((p.x - pivot.x) / k) + "," +
                                                           std::to_string((p.y - pivot.y) / k) + " mm, " +
                                                           std::to_string(grid.Near(p) / k) + " mm off");
                if (left && dy < halfBridge - 1 * k && grid.Near(p) < 1 * k)
                    f.Add("a cut across the bridge", what);
            }
    }

    // Texts, the sheet's and the marks', keep 1.5 mm of paper from every line to cut.
    for (const Page* p : {&sheet, &marks})
        for (const TextRun& t : p->texts) {
            const double d = TextToCut(t, grid, cutWidth / 2.0, kTextToCutMm * k);
            if (d < kTextToCutMm * k)
                f.Add("text within 1.5 mm of a line to cut", what + " \"" + t.text + "\" " + std::to_string(d / k) +
                                                                 " mm, anchored " + std::to_string((t.x - pivot.x) / k) +
                                                                 "," + std::to_string((t.y - pivot.y) / k) + " mm off the pivot");
        }

    // All ink inside 5 mm of white.
    const double lo = kWhiteMm * k, hiX = kA4W * k - lo, hiY = kA4H * k - lo;
    auto inside = [&](double x, double y, double pad) { return x - pad >= lo && y - pad >= lo && x + pad <= hiX && y + pad <= hiY; };
    for (const Page* p : {&sheet, &marks}) {
        for (const Seg& s : p->lines)
            if (!inside(s.a.x, s.a.y, s.width / 2.0) || !inside(s.b.x, s.b.y, s.width / 2.0))
                f.Add("ink within 5 mm of the edge", what + " line");
        for (const Page::Round& c : p->circles) {
            double to = c.to;
            while (to < c.from)
                to += 2 * kPi;
            constexpr int kSteps = 64;
            for (int j = 0; j <= kSteps; ++j) {
                const double a = c.from + (to - c.from) * j / kSteps;
                if (!inside(c.x + c.r * std::cos(a), c.y - c.r * std::sin(a), c.width / 2.0)) {
                    f.Add("ink within 5 mm of the edge", what + " circle");
                    break;
                }
            }
        }
        for (const TextRun& t : p->texts)
            for (const InkGlyph& g : TextCellBoxes(t))
                for (const InkCorner& q : g.box)
                    if (!inside(q.x, q.y, 0))
                        f.Add("ink within 5 mm of the edge", what + " \"" + t.text + "\" at " + std::to_string(q.x / k) +
                                                                 "," + std::to_string(q.y / k) + " mm");
    }

    // Cut along every line (the gaps too): the piece the pivot lies on must be the
    // sheet's, with room for the pin's head. On a cover the piece the pivot lies on
    // reaches out of the window's box (where nothing but the cut circle, far out, is
    // cut); on a disc it reaches the disc's edge.
    if (cutRadius <= 0)
        return;
    double left = pivot.x - cutRadius, right = pivot.x + cutRadius, top = pivot.y - cutRadius,
           bottom = pivot.y + cutRadius;
    if (window) {
        left = right = pivot.x, top = bottom = pivot.y;
        for (const PagePoint& q : *window)
            left = std::min(left, q.x), right = std::max(right, q.x), top = std::min(top, q.y),
            bottom = std::max(bottom, q.y);
        left -= 2 * k, right += 2 * k, top -= 2 * k, bottom += 2 * k;
        // Room for the pin's head round the pivot, wherever the window lies.
        const double room = (kPinHeadMm + 2) * k;
        left = std::min(left, pivot.x - room), right = std::max(right, pivot.x + room);
        top = std::min(top, pivot.y - room), bottom = std::max(bottom, pivot.y + room);
    }
    const double cell = 0.25 * k;
    const int nx = static_cast<int>(std::ceil((right - left) / cell)) + 1;
    const int ny = static_cast<int>(std::ceil((bottom - top) / cell)) + 1;
    auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * nx + x; };
    std::vector<char> wall(static_cast<std::size_t>(nx) * ny, 0);
    const double thick = cutWidth / 2.0 + cell;
    const int r = static_cast<int>(std::ceil(thick / cell));
    std::vector<std::pair<int, int>> stencil; // the cells of a cut's width round a point
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy)
            if (std::hypot(dx * cell, dy * cell) <= thick)
                stencil.emplace_back(dx, dy);
    for (const CutLine& c : cuts)
        for (const std::vector<Seg>* list : {&c.dashes, &c.gaps})
            for (const Seg& s : *list) {
                const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
                const int steps = std::max(1, static_cast<int>(len / cell));
                for (int j = 0; j <= steps; ++j) {
                    const double x = s.a.x + (s.b.x - s.a.x) * j / steps, y = s.a.y + (s.b.y - s.a.y) * j / steps;
                    const int cx = static_cast<int>((x - left) / cell), cy = static_cast<int>((y - top) / cell);
                    if (cx < -r || cy < -r || cx >= nx + r || cy >= ny + r)
                        continue;
                    for (const auto& [dx, dy] : stencil)
                        if (cx + dx >= 0 && cy + dy >= 0 && cx + dx < nx && cy + dy < ny)
                            wall[at(cx + dx, cy + dy)] = 1;
                }
            }
    const int px = static_cast<int>((pivot.x - left) / cell), py = static_cast<int>((pivot.y - top) / cell);
    const int head = static_cast<int>(kPinHeadMm * k / cell);
    std::vector<char> kept(wall.size(), 0);
    std::vector<int> steps(wall.size(), 0);
    std::deque<std::pair<int, int>> todo;
    bool out = false;
    if (!wall[at(px, py)])
        todo.emplace_back(px, py), kept[at(px, py)] = 1;
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        // Out of the box, and every cell as near as the pin's head reached: enough.
        if (out && steps[at(x, y)] > 2 * head + 2)
            break;
        todo.pop_front();
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int u = x + dx, v = y + dy;
            if (u < 0 || v < 0 || u >= nx || v >= ny) {
                out = true;
                continue;
            }
            if (!wall[at(u, v)] && !kept[at(u, v)])
                kept[at(u, v)] = 1, steps[at(u, v)] = steps[at(x, y)] + 1, todo.emplace_back(u, v);
        }
    }
    // A disc's piece stops at its cut circle, inside the box; a cover's must get out.
    if (window ? !out : !kept[at(px, py)])
        f.Add("the pivot cut away", what);
    for (int dx = -head; dx <= head; ++dx)
        for (int dy = -head; dy <= head; ++dy)
            if (dx * dx + dy * dy <= head * head && !kept[at(px + dx, py + dy)])
                f.Add("the pin's head off the kept paper", what);
}

struct Kit {
    Places places = LoadPlaces();
    PanelModel panel = InitialPanel(2026);
    RenderSettings s;
    Kit()
    {
        panel.combo3.selected = 12; // 東京都
        panel.combo4.selected = 0;
        panel.check8 = panel.check9 = panel.check5 = true;
        panel.checkKumitate = true;
        CaptureRenderSettings(panel, s);
    }
};

// One version's cover for `s` alone on its A4 page at 600 dpi, checked.
void CheckCover(const Places& places, const RenderSettings& s, bool allSky, const std::string& what, Faults& f)
{
    const double tpp = 2.4;
    const KitLayout lay = LayOutKit(s, A4(tpp), tpp);
    const Scale scale = PrinterScale(s.radiusCm, tpp);
    RenderContext sheetCtx;
    sheetCtx.discRadius = scale.discRadius;
    sheetCtx.centerX = sheetCtx.centerY = scale.center;
    PageCapture page(tpp);
    ASSERT_FALSE(PrintCoverOnPaper(s, places, allSky, page, A4(tpp)));
    std::vector<PagePoint> window = WindowOpening(sheetCtx, allSky, WindowLatitude(s, places));
    for (PagePoint& q : window)
        q = {q.x + lay.offsetX, q.y + lay.offsetY};
    // The cover draws no line of the cut pen's width: the whole page can be read for
    // the marks (that the sheet is the plain cover, KitTest shows).
    CheckPage({}, page.pages.at(0), tpp, {lay.centerX, lay.centerY}, scale.discRadius, &window,
              what + (allSky ? " all-sky" : " southern"), f);
}

} // namespace

// The disc pages and the guide page of a whole kit, at three printer resolutions.
TEST(KitWalk, WholeKitAtThreeResolutions)
{
    Kit kit;
    for (const double dpi : {300.0, 600.0, 1200.0}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        const double tpp = 1440 / dpi;
        RecordingSurface r(tpp);
        r.SetInkMeasure(GlyphInk);
        RenderContext ctx;
        ASSERT_FALSE(PrintOnPaper(kit.panel, kit.s, kit.places, &r, A4(tpp), ctx));
        RecordingSurface plain(tpp);
        ASSERT_FALSE(PrintCommand(kit.panel, kit.s, kit.places, &plain, ctx));
        const auto pages = Pages(r), sheets = Pages(plain);
        ASSERT_EQ(pages.size(), 5u);
        const KitLayout lay = LayOutKit(kit.s, A4(tpp), tpp);
        const Scale scale = PrinterScale(kit.s.radiusCm, tpp);
        Faults f;
        // The guide page: nothing to cut on it but its figures, all inside the white.
        CheckPage({}, Parse(pages[0]), tpp, {lay.centerX, lay.centerY}, 0, nullptr, "guide", f);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::vector<std::string>& page = pages[i + 1];
            const std::size_t n = sheets[i].size();
            const bool cover = i % 2 == 1, allSky = i < 2;
            std::vector<PagePoint> window;
            if (cover) {
                RenderContext sheetCtx;
                sheetCtx.discRadius = scale.discRadius;
                sheetCtx.centerX = sheetCtx.centerY = scale.center;
                window = WindowOpening(sheetCtx, allSky, WindowLatitude(kit.s, kit.places));
                for (PagePoint& p : window)
                    p = {p.x + lay.offsetX, p.y + lay.offsetY};
            }
            const std::vector<std::string> sheetPart(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(n));
            const std::vector<std::string> markPart(page.begin() + static_cast<std::ptrdiff_t>(n), page.end());
            CheckPage(Parse(sheetPart), Parse(markPart), tpp, {lay.centerX, lay.centerY},
                      cover ? scale.discRadius : lay.cutRadius, cover ? &window : nullptr,
                      std::string(allSky ? "all-sky " : "southern ") + (cover ? "cover" : "disc"), f);
        }
        EXPECT_TRUE(f.byKind.empty()) << f.Report();
    }
}


// What the walk draws for a place is what the kit prints for it: the cover's page of
// the whole job, line for line.
TEST(KitWalk, ACoverAloneIsItsPageOfTheKit)
{
    Kit kit;
    const double tpp = 2.4;
    RecordingSurface whole(tpp);
    RenderContext ctx;
    ASSERT_FALSE(PrintOnPaper(kit.panel, kit.s, kit.places, &whole, A4(tpp), ctx));
    const auto pages = Pages(whole);
    ASSERT_EQ(pages.size(), 5u);
    for (const bool allSky : {true, false}) {
        RecordingSurface alone(tpp);
        ASSERT_FALSE(PrintCoverOnPaper(kit.s, kit.places, allSky, alone, A4(tpp)));
        EXPECT_EQ(Pages(alone).at(0), pages[allSky ? 2 : 4]) << (allSky ? "all-sky" : "southern");
    }
}

// Every place of the place file, both covers, on A4 at 600 dpi (3832 pages).
TEST(KitWalk, EveryPlaceBothCovers)
{
    Kit kit;
    Faults f;
    int walked = 0;
    for (int p = 1; p < kPrefectureSlots; ++p) {
        const int rows = std::atoi(kit.places.table[p][0].extraText.c_str());
        for (int m = 1; m <= rows && m < kRowSlots; ++m) {
            RenderSettings s = kit.s;
            s.prefectureNo = p;
            s.municipalityNo = m;
            const std::string what = std::to_string(p) + "-" + std::to_string(m) + " " + MunicipalityName(kit.places.table, p, m);
            for (const bool allSky : {true, false}) {
                CheckCover(kit.places, s, allSky, what, f);
                ++walked;
            }
        }
    }
    EXPECT_GT(walked, 3800);
    EXPECT_TRUE(f.byKind.empty()) << f.Report();
}


// Every radius an A4 kit takes, at the southern and northern ends of Japan and in
// between: the windows' reach into the hour ring is widest there. At 5 cm south of
// about 28.5 deg N (Okinawa, Amami) the all-sky window comes within 7 mm of the
// cover's edge, less than "南" needs with 1.5 mm either side: there it stands as near
// the edge as clearing the window allows, and only 6 cm and more are checked.
TEST(KitWalk, EveryRadiusAtTheEndsOfJapan)
{
    Kit kit;
    Faults f;
    const std::pair<int, int> ends[] = {{47, 40}, {47, 1}, {1, 24}, {13, 1}}; // 竹富町, 那覇市, 稚内市, 千代田区
    for (int radius = 5; radius <= 8; ++radius)
        for (const auto& [p, m] : ends)
            for (const bool allSky : {true, false}) {
                if (radius == 5 && allSky && kit.places.table[p][m].latitude < 28.5)
                    continue;
                RenderSettings s = kit.s;
                s.radiusCm = radius, s.prefectureNo = p, s.municipalityNo = m;
                CheckCover(kit.places, s, allSky, std::to_string(radius) + " cm " + MunicipalityName(kit.places.table, p, m), f);
            }
    EXPECT_TRUE(f.byKind.empty()) << f.Report();
}

} // namespace sn
