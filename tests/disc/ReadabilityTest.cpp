// Every text readable on every configuration a class meets: whole renders (both
// versions, disc and cover) on 300 and 600 dpi printer traces, measured by the
// glyphs' own outlines (5 cm at 稚内市 added to the list: the caption block's far
// left there, its most cramped place).
// No two texts of a sheet come within 0.3 mm of each other, no text lies over a star
// dot of magnitude class -1 to 2, and texts over any star dot are fewer than a tenth of
// what the renders without a label placer had.
//
// The geometry is this test's own: each glyph's outline as the faces give it (the ink
// the surfaces draw), distances between outline segments.
#include "core/Numeric.h"
#include "core/PanelModel.h"
#include "data/Catalogue.h"
#include "data/Places.h"
#include "disc/DiscLayers.h"
#include "disc/DiscPoints.h"
#include "disc/PlanetTable.h"
#include "platform/GlyphOutlines.h"
#include "platform/RecordingSurface.h"
#include "render/RenderSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace sn::test {
namespace {

constexpr double kClearanceMm = 0.3;
constexpr Color kStarDots = 0x030201; // a colour nothing else uses
constexpr int kBrightestFaintClass = 3;
// The blank two texts in one line keep between them beyond the clearance, in cell
// heights: a half-width character's.
constexpr double kBlankHeights = 0.5;

struct Pt {
    double x, y;
};
double PointSegment(Pt p, Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}
double Cross(Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
bool SegmentsCross(Pt a, Pt b, Pt c, Pt d)
{
    return ((Cross(a, b, c) > 0) != (Cross(a, b, d) > 0)) && ((Cross(c, d, a) > 0) != (Cross(c, d, b) > 0));
}

// One glyph's outline on the page and its bounds.
struct Glyph {
    std::vector<std::vector<Pt>> contours;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    bool InFill(Pt p) const
    {
        bool in = false;
        for (const auto& c : contours)
            for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
                if ((c[i].y > p.y) != (c[j].y > p.y) &&
                    p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
                    in = !in;
        return in;
    }
};
struct InkText {
    std::string text;
    double angle = 0;  // of the reading direction, radians counter-clockwise
    double height = 0; // the cell's
    std::vector<Glyph> glyphs;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
};

InkText InkOf(const TextRun& run)
{
    InkText t;
    t.text = run.text;
    t.angle = run.escapement / 10.0 * kPi / 180;
    t.height = run.height;
    for (const InkGlyph& g : GlyphInk(run)) {
        Glyph out;
        for (const auto& c : g.contours) {
            std::vector<Pt> pts;
            for (const InkCorner& p : c) {
                pts.push_back({p.x, p.y});
                out.minX = std::min(out.minX, p.x), out.maxX = std::max(out.maxX, p.x);
                out.minY = std::min(out.minY, p.y), out.maxY = std::max(out.maxY, p.y);
            }
            out.contours.push_back(std::move(pts));
        }
        t.minX = std::min(t.minX, out.minX), t.maxX = std::max(t.maxX, out.maxX);
        t.minY = std::min(t.minY, out.minY), t.maxY = std::max(t.maxY, out.maxY);
        t.glyphs.push_back(std::move(out));
    }
    return t;
}

template <class A, class B> bool Apart(const A& a, const B& b, double gap)
{
    return a.maxX + gap < b.minX || b.maxX + gap < a.minX || a.maxY + gap < b.minY || b.maxY + gap < a.minY;
}

bool GlyphsWithin(const Glyph& a, const Glyph& b, double gap)
{
    if (Apart(a, b, gap))
        return false;
    for (const auto& ca : a.contours)
        if (!ca.empty() && b.InFill(ca[0]))
            return true;
    for (const auto& cb : b.contours)
        if (!cb.empty() && a.InFill(cb[0]))
            return true;
    for (const auto& ca : a.contours)
        for (std::size_t i = 1; i < ca.size(); ++i) {
            const Pt p = ca[i - 1], q = ca[i];
            if (std::max(p.x, q.x) + gap < b.minX || std::min(p.x, q.x) - gap > b.maxX ||
                std::max(p.y, q.y) + gap < b.minY || std::min(p.y, q.y) - gap > b.maxY)
                continue;
            for (const auto& cb : b.contours)
                for (std::size_t j = 1; j < cb.size(); ++j)
                    if (SegmentsCross(p, q, cb[j - 1], cb[j]) || PointSegment(p, cb[j - 1], cb[j]) < gap ||
                        PointSegment(cb[j], p, q) < gap)
                        return true;
        }
    return false;
}

// Whether two texts run together into one word ("レグルス12月"): a glyph of one
// stands on the other's line, overlapping it across by half the lower cell, with less
// than `blank` of paper between it and that text's ink along the line.
bool RunTogether(const InkText& a, const InkText& b, double blank)
{
    if (Apart(a, b, blank))
        return false;
    auto range = [](const std::vector<const Glyph*>& glyphs, double x, double y) {
        double lo = 1e300, hi = -1e300;
        for (const Glyph* g : glyphs)
            for (const auto& c : g->contours)
                for (const Pt& p : c)
                    lo = std::min(lo, p.x * x + p.y * y), hi = std::max(hi, p.x * x + p.y * y);
        return std::pair{lo, hi};
    };
    auto onLine = [&](const InkText& line, const InkText& other) {
        const double ux = std::cos(line.angle), uy = -std::sin(line.angle); // along, page y down
        std::vector<const Glyph*> all;
        for (const Glyph& g : line.glyphs)
            all.push_back(&g);
        const auto [a0, a1] = range(all, ux, uy);
        const auto [p0, p1] = range(all, -uy, ux);
        for (const Glyph& g : other.glyphs) {
            if (g.contours.empty())
                continue; // a blank
            const auto [b0, b1] = range({&g}, ux, uy);
            const auto [q0, q1] = range({&g}, -uy, ux);
            const double across = std::min(p1, q1) - std::max(p0, q0), gap = std::max(b0 - a1, a0 - b1);
            if (across > std::min(line.height, other.height) / 2 && gap >= 0 && gap < blank)
                return true;
        }
        return false;
    };
    return onLine(a, b) || onLine(b, a);
}

bool TextsWithin(const InkText& a, const InkText& b, double gap)
{
    if (Apart(a, b, gap))
        return false;
    for (const Glyph& u : a.glyphs)
        for (const Glyph& v : b.glyphs)
            if (GlyphsWithin(u, v, gap))
                return true;
    return false;
}

struct Dot {
    Pt c;
    double r;
    int magnitudeClass;
    double minX, maxX, minY, maxY;
};

bool TextOverDot(const InkText& t, const Dot& d)
{
    if (Apart(t, d, 0))
        return false;
    for (const Glyph& g : t.glyphs) {
        if (Apart(g, d, 0))
            continue;
        if (g.InFill(d.c))
            return true;
        for (const auto& c : g.contours)
            for (std::size_t i = 1; i < c.size(); ++i)
                if (PointSegment(d.c, c[i - 1], c[i]) < d.r)
                    return true;
    }
    return false;
}

// The texts and star dots of each sheet of a render.
class SheetRecorder : public RecordingSurface {
public:
    SheetRecorder(double tpp, std::vector<int> classes) : RecordingSurface(tpp), classes_(std::move(classes))
    {
        SetInkMeasure(GlyphInk);
        sheets.emplace_back();
    }
    struct Sheet {
        std::vector<InkText> texts;
        std::vector<Dot> dots;
        int leftOut = 0;
    };
    std::vector<Sheet> sheets;

    void Circle(double x, double y, double r, std::optional<Color> c, std::optional<ArcAngles> arc,
                std::optional<double> aspect) override
    {
        RecordingSurface::Circle(x, y, r, c, arc, aspect);
        if (sheets.size() == 1 && c.value_or(ForeColor()) == kStarDots && !arc) { // the disc's, not the legend's
            const double ink = r + DrawWidth() / 2.0;
            const std::size_t k = sheets.back().dots.size();
            sheets.back().dots.push_back({{x, y}, ink, k < classes_.size() ? classes_[k] : 99, x - ink, x + ink, y - ink, y + ink});
        }
    }
    void TextOut(const TextRun& run) override { sheets.back().texts.push_back(InkOf(run)); }
    void LeaveOutLabel(const std::string& text) override
    {
        RecordingSurface::LeaveOutLabel(text);
        ++sheets.back().leftOut;
    }
    void EndDoc() override { sheets.emplace_back(); }

private:
    std::vector<int> classes_; // of the star dots in the order DrawStars draws them
};

struct Config {
    const char* name;
    int radiusCm;
    int textSize; // names and planet labels; 0 keeps the panel's
    bool edoKanji;
    const char* place; // a municipality; nullptr keeps the panel's
};

const Config kConfigs[] = {
    {"5 cm", 5, 0, false, nullptr},          {"6 cm", 6, 0, false, nullptr},
    {"8 cm", 8, 0, false, nullptr},          {"12 cm", 12, 0, false, nullptr},
    {"20 cm", 20, 0, false, nullptr},        {"50 cm", 50, 0, false, nullptr},
    {"8 cm, size 8", 8, 8, false, nullptr},  {"12 cm, size 8", 12, 8, false, nullptr},
    {"8 cm, Edo kanji", 8, 0, true, nullptr}, {"5 cm 竹富町", 5, 0, false, "竹富町"},
    {"8 cm 稚内市", 8, 0, false, "稚内市"},  {"5 cm 稚内市", 5, 0, false, "稚内市"},
};

struct Counts {
    int textPairs = 0, overDots = 0, overBright = 0, texts = 0, leftOut = 0;
    int runTogether = 0, runTogetherDefault = 0; // all configurations; 8 cm with default sizes
    std::string examples;
};

void Note(Counts& c, const std::string& what)
{
    if (std::count(c.examples.begin(), c.examples.end(), '\n') < 12)
        c.examples += what + "\n";
}

Counts Measure(const Places& places, double tpp)
{
    Counts total;
    for (const Config& cf : kConfigs) {
        RenderSettings s;
        CaptureRenderSettings(InitialPanel(2026), s);
        s.radiusCm = cf.radiusCm;
        s.makeCover = true;
        s.starColor = kStarDots;
        if (cf.textSize)
            s.nameFontSize = s.planetFontSize = cf.textSize;
        s.edoEra = s.kanjiDateTime = cf.edoKanji;
        if (cf.place)
            for (int p = 1; p <= kPrefectureCount; ++p)
                for (int m = 1; m <= MunicipalityCount(places.table, p); ++m)
                    if (MunicipalityName(places.table, p, m) == cf.place)
                        s.prefectureNo = p, s.municipalityNo = m;
        std::vector<int> classes;
        for (const SkyRecord& r : ParseSkyRecords(ReadStarFile()))
            if (r.magnitude <= s.faintestMagnitude)
                classes.push_back(r.magnitude);
        for (bool allSky : {true, false}) {
            SheetRecorder rec(tpp, classes);
            RenderContext ctx = SheetContext(rec, PrinterScale(s.radiusCm, tpp), true, allSky);
            RenderSheets(s, places, ctx);
            const double gap = kClearanceMm * ctx.discRadius / (s.radiusCm * 10.0) - 1e-9;
            for (std::size_t k = 0; k < 2; ++k) {
                const SheetRecorder::Sheet& sh = rec.sheets[k];
                const std::string where =
                    std::string(cf.name) + (allSky ? " 全天用" : " 南天用") + (k == 0 ? " 星図盤" : " 窓盤");
                total.texts += static_cast<int>(sh.texts.size());
                total.leftOut += sh.leftOut;
                for (std::size_t i = 0; i < sh.texts.size(); ++i)
                    for (std::size_t j = i + 1; j < sh.texts.size(); ++j)
                        if (TextsWithin(sh.texts[i], sh.texts[j], gap)) {
                            ++total.textPairs;
                            Note(total, where + ": \"" + sh.texts[i].text + "\" / \"" + sh.texts[j].text + "\"");
                        } else if (k == 0 && RunTogether(sh.texts[i], sh.texts[j],
                                                         gap + kBlankHeights * std::min(sh.texts[i].height, sh.texts[j].height))) {
                            ++total.runTogether;
                            if (cf.radiusCm == 8 && !cf.textSize && !cf.edoKanji && !cf.place) {
                                ++total.runTogetherDefault;
                                Note(total, where + ": \"" + sh.texts[i].text + "\" and \"" + sh.texts[j].text + "\" in one line");
                            }
                        }
                for (const InkText& t : sh.texts) {
                    bool over = false, bright = false;
                    for (const Dot& d : sh.dots)
                        if (TextOverDot(t, d)) {
                            over = true;
                            bright = bright || d.magnitudeClass < kBrightestFaintClass;
                        }
                    total.overDots += over;
                    total.overBright += bright;
                    if (bright)
                        Note(total, where + ": \"" + t.text + "\" over a bright star");
                }
            }
        }
    }
    return total;
}

// Measured by this test on the renders before labels were placed (the same
// configurations and targets): texts over any star dot. Then also 700 and 1578 pairs of
// texts within 0.3 mm, and 217 and 319 texts over a bright star.
constexpr int kOverDotsBefore300 = 1009;
constexpr int kOverDotsBefore600 = 1249;

TEST(Readability, EveryTextClearOfTextsAndBrightStarsOnEveryClassConfiguration)
{
    const Places places = LoadPlaces();
    struct Target {
        const char* name;
        double tpp;
        int overDotsBefore;
    } targets[] = {{"300 dpi", 4.8, kOverDotsBefore300}, {"600 dpi", 2.4, kOverDotsBefore600}};
    for (const Target& t : targets) {
        const Counts c = Measure(places, t.tpp);
        std::cout << t.name << ": texts " << c.texts << ", text pairs within 0.3 mm " << c.textPairs
                  << ", texts over a star dot " << c.overDots << " (bright " << c.overBright << "), left out "
                  << c.leftOut << ", texts run together on the discs " << c.runTogether << " (default 8 cm "
                  << c.runTogetherDefault << ")\n";
        EXPECT_EQ(c.textPairs, 0) << t.name << "\n" << c.examples;
        EXPECT_EQ(c.runTogetherDefault, 0) << t.name << "\n" << c.examples;
        EXPECT_EQ(c.overBright, 0) << t.name << "\n" << c.examples;
        EXPECT_LT(c.overDots * 10, t.overDotsBefore) << t.name;
    }
}

// How far the placer may take a label from where its rules put it, in cell heights.
// Near: a star's or cluster's name beside its dot, a planet's date on its leader, a
// constellation's name near its rule's place or else in its own figure's area. Only
// where no clear paper lies that near may a star's name go to its far reach, a
// constellation's to its, and never beyond.
struct Reach {
    const char* kind;
    double heights, far;
};
constexpr Reach kStarReach{"star name", 3, 10}, kClusterReach{"cluster name", 3, 10},
    kFigureReach{"constellation name", 4, 16}, kPlanetReach{"planet date", 6, 6};
constexpr double kFigureMarginHeights = 4;
// Labels beyond their near place on these configurations at 600 dpi when the placer
// knew only reaches (10 heights for every star and cluster name, 16 for constellations)
// and no figure areas: 611 (128 star, 12 cluster, 471 constellation names).
constexpr int kBeyondNearBefore = 611;

// Whether a point lies in the area of the figure a name names: within `margin` of
// one of its stars (drawn or not, on the disc) and no nearer another figure's. A
// figure is a name's by the figure file's name for it, or (the Edo asterisms) a line
// through the star the name hangs on.
bool InFigureArea(const DiscText& name, const FigureLines& lines, const DiscPointArray& stars, const RenderContext& ctx,
                  Pt q, double margin)
{
    bool named = false;
    for (const FigureLine& f : lines)
        named = named || f.figure == name.text;
    double own = 1e300, other = 1e300;
    for (const FigureLine& f : lines) {
        if (f.greatTriangle)
            continue;
        const bool mine = named ? f.figure == name.text : std::count(f.stars.begin(), f.stars.end(), name.star) > 0;
        for (int k : f.stars)
            if (k && std::hypot(stars[k].x, stars[k].y) <= ctx.discRadius) {
                const double d = std::hypot(ctx.centerX - stars[k].x - q.x, ctx.centerY - stars[k].y - q.y);
                (mine ? own : other) = std::min(mine ? own : other, d);
            }
    }
    return own <= margin && own <= other;
}

TEST(Readability, EveryLabelStaysWithItsStarItsFigureOrItsPlanetMark)
{
    const Places places = LoadPlaces();
    std::map<std::string, std::vector<double>> moves; // kind: heights moved, shown labels
    std::map<std::string, std::pair<double, std::string>> farthest; // kind: heights, where
    std::map<std::string, int> beyondOf;                            // kind: labels beyond near
    int beyondNear = 0, beyondFar = 0;
    std::string examples;
    for (const Config& cf : kConfigs) {
        RenderSettings s;
        CaptureRenderSettings(InitialPanel(2026), s);
        s.radiusCm = cf.radiusCm;
        if (cf.textSize)
            s.nameFontSize = s.planetFontSize = cf.textSize;
        s.edoEra = s.kanjiDateTime = cf.edoKanji;
        const SkyData sky = ReadSkyData(s);
        for (bool allSky : {true, false}) {
            constexpr double kTpp600 = 2.4;
            RecordingSurface rec(kTpp600);
            rec.SetInkMeasure(GlyphInk);
            RenderContext ctx = SheetContext(rec, PrinterScale(s.radiusCm, kTpp600), true, allSky);
            const DiscPointArray stars = ProjectRecords(allSky, ctx.discRadius, sky.stars);
            DrawStars(s, ctx, stars); // leaves the pen the placer measures dots with
            const std::vector<DiscText> ruleNames = NameTexts(s, ctx, allSky, sky.names, stars, sky.stars);
            PlanetMarkSet ruleMarks;
            for (std::size_t i = 0; i < kPlanets.size(); ++i)
                if (s.*kPlanets[i].shown)
                    ruleMarks[i] = PlanetMarks(s, ctx, kPlanets[i].planet, s.year, s.month, s.day,
                                               s.*kPlanets[i].months, allSky, sky.series[i]);
            std::vector<DiscText> names = ruleNames;
            PlanetMarkSet marks = ruleMarks;
            PlaceDiscTexts(s, ctx, stars, sky.figures, names, marks);
            const std::string where = std::string(cf.name) + (allSky ? " 全天用" : " 南天用");
            const double pxPerMm = ctx.discRadius / (s.radiusCm * 10.0);
            auto check = [&](const DiscText& rule, const DiscText& placed, const Reach& r, bool inFigure) {
                if (!placed.shown)
                    return;
                const double moved = std::hypot(placed.at.x - rule.at.x, placed.at.y - rule.at.y) / rule.height;
                moves[r.kind].push_back(moved);
                auto& f = farthest[r.kind];
                if (moved > f.first) {
                    std::ostringstream o;
                    o << where << " " << placed.text << " (" << moved * rule.height / pxPerMm << " mm)";
                    f = {moved, o.str()};
                }
                if (moved > r.heights + 1e-9 && !inFigure)
                    ++beyondOf[r.kind], ++beyondNear;
                if (moved > r.far + 1e-9 && !inFigure) {
                    ++beyondFar;
                    if (std::count(examples.begin(), examples.end(), '\n') < 12)
                        examples += where + ": " + placed.text + " moved " + std::to_string(moved) + " heights\n";
                }
            };
            for (std::size_t i = 0; i < names.size(); ++i) {
                const DiscText& n = names[i];
                const bool figureName = cf.edoKanji || n.text.ends_with("座");
                bool inFigure = false;
                if (figureName && n.shown) {
                    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
                    for (const InkGlyph& g : RotatedTextInk(ctx, n.Style(), n.at, n.text))
                        for (const InkCorner& c : g.box)
                            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
                    inFigure = InFigureArea(n, sky.figures, stars, ctx, {(x0 + x1) / 2, (y0 + y1) / 2},
                                            kFigureMarginHeights * n.height);
                }
                check(ruleNames[i], n,
                      figureName                ? kFigureReach
                      : n.text.ends_with("星団") ? kClusterReach
                                                : kStarReach,
                      inFigure);
            }
            for (std::size_t p = 0; p < marks.size(); ++p)
                for (std::size_t i = 0; i < marks[p].size(); ++i)
                    check(ruleMarks[p][i].label, marks[p][i].label, kPlanetReach, false);
        }
    }
    for (auto& [kind, m] : moves) {
        std::sort(m.begin(), m.end());
        std::cout << kind << ": " << m.size() << " shown, median " << m[m.size() / 2] << " heights, farthest "
                  << farthest[kind].first << ", " << farthest[kind].second << "; beyond near " << beyondOf[kind] << "\n";
    }
    EXPECT_EQ(beyondFar, 0) << examples;
    // Figure areas, and clear paper made by moving faint stars' names, keep a fifth
    // more of them near.
    EXPECT_LT(beyondNear * 5, kBeyondNearBefore * 4);
}

} // namespace
} // namespace sn::test

