// Every shipped municipality, both versions, on the preview and on a 600 dpi printer:
// the cover sheet is drawn on the recording surface and measured. No text may overlap
// another, no legend mark may touch a text, the window may cross no hour-ring tick or
// label, no caption or letter may lie on a tick, and at least 2 mm of paper must stay
// between the window and the cut circle.
//
// The geometry here is this test's own. Text is measured by its ink: the box of each
// glyph of the installed face, placed as the painter surfaces place it, and where two
// boxes overlap, the glyphs' outlines; the cells (internal leading and all) of
// neighbouring captions overlap by design.
#include "cover/CoverLayers.h"
#include "core/Units.h"

#include "CoverFixture.h"
#include "platform/FontFaces.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTransform>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <sstream>

namespace sn::test {

namespace {

constexpr double kTwipsPer600Dpi = 2.4;
constexpr double kPaperMm = 2.0;     // least paper between the window and the cut circle
constexpr double kOverlapEps = 1e-6; // cells that only share an edge do not overlap

struct Vec {
    double x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Len(Vec a) { return std::sqrt(Dot(a, a)); }

struct Box {
    std::array<Vec, 4> p; // corners in order
    std::string text;
    double minX, maxX, minY, maxY;
};

struct Seg {
    Vec a, b;
    double pen;
    Box bounds;
};

struct Disc {
    Vec c;
    double r; // radius of the ink, pen included
};

Box BoundsOf(const std::vector<Vec>& pts)
{
    Box b{};
    b.minX = b.minY = 1e300;
    b.maxX = b.maxY = -1e300;
    for (const Vec& p : pts) {
        b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

Box WithBounds(Box b)
{
    const Box a = BoundsOf({b.p.begin(), b.p.end()});
    b.minX = a.minX, b.maxX = a.maxX, b.minY = a.minY, b.maxY = a.maxY;
    return b;
}

double PointSegment(Vec p, Vec a, Vec b)
{
    const Vec d = b - a;
    const double l2 = Dot(d, d);
    const double t = l2 > 0 ? std::clamp(Dot(p - a, d) / l2, 0.0, 1.0) : 0.0;
    return Len(p - (a + t * d));
}

bool SegmentsCross(Vec a, Vec b, Vec c, Vec d)
{
    const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const double d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

double SegmentSegment(Vec a, Vec b, Vec c, Vec d)
{
    if (SegmentsCross(a, b, c, d))
        return 0;
    return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

bool InsideBox(const Box& q, Vec p)
{
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const double c = Cross(q.p[(i + 1) % 4] - q.p[i], p - q.p[i]);
        const int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

double SegmentBox(Vec a, Vec b, const Box& q)
{
    if (InsideBox(q, a) || InsideBox(q, b))
        return 0;
    double d = 1e300;
    for (int i = 0; i < 4; ++i)
        d = std::min(d, SegmentSegment(a, b, q.p[i], q.p[(i + 1) % 4]));
    return d;
}

// How deep two boxes overlap: the least overlap of their projections on the four
// edge directions (separating axes); 0 or less when they are apart.
double OverlapDepth(const Box& u, const Box& v)
{
    double depth = 1e300;
    for (const Box* q : {&u, &v})
        for (int i = 0; i < 2; ++i) {
            Vec axis = q->p[i + 1] - q->p[i];
            axis = (1 / Len(axis)) * axis;
            double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
            for (const Vec& p : u.p)
                u0 = std::min(u0, Dot(p, axis)), u1 = std::max(u1, Dot(p, axis));
            for (const Vec& p : v.p)
                v0 = std::min(v0, Dot(p, axis)), v1 = std::max(v1, Dot(p, axis));
            depth = std::min(depth, std::min(u1, v1) - std::max(u0, v0));
        }
    return depth;
}

// The glyphs of a text on the page: each glyph's inked box in the reference font,
// sized and turned as the painter surfaces draw it (cell height from ascent +
// descent, average width from the face's average character width, baseline at the
// ascent, turned counter-clockwise about the cell's top-left corner).
struct Ink {
    std::vector<Box> glyphs;
    std::vector<int> index; // of each glyph in the run's UTF-16 text
    Box bounds;
    std::string text;
    TextRun run;
};

struct GlyphMetrics {
    QRectF box;
    double advance;
};

const GlyphMetrics& Glyph(const ReferenceFont& rf, QChar c)
{
    static std::map<std::pair<const ReferenceFont*, char16_t>, GlyphMetrics> cache;
    auto it = cache.find({&rf, c.unicode()});
    if (it == cache.end()) {
        const QFontMetricsF fm(rf.font);
        it = cache.emplace(std::pair{&rf, c.unicode()}, GlyphMetrics{fm.tightBoundingRect(c), fm.horizontalAdvance(c)})
                 .first;
    }
    return it->second;
}

std::optional<Ink> InkOf(const TextRun& r)
{
    const ReferenceFont& rf = ReferenceFontFor(r.faceName);
    const double ky = r.height / (rf.ascent + rf.descent);
    const double kx = r.width > 0 ? r.width / rf.averageCharWidth : ky;
    const double phi = r.escapement / 10.0 * M_PI / 180.0;
    const Vec along{std::cos(phi), -std::sin(phi)}, across{std::sin(phi), std::cos(phi)};
    const Vec o{r.x, r.y};
    Ink ink;
    ink.text = r.text;
    ink.run = r;
    double pen = 0;
    const QString text = QString::fromStdString(r.text);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const GlyphMetrics& g = Glyph(rf, c);
        if (!g.box.isEmpty()) {
            const double u0 = kx * (pen + g.box.left()), u1 = kx * (pen + g.box.right());
            const double v0 = ky * (rf.ascent + g.box.top()), v1 = ky * (rf.ascent + g.box.bottom());
            Box b;
            b.p = {o + u0 * along + v0 * across, o + u1 * along + v0 * across, o + u1 * along + v1 * across,
                   o + u0 * along + v1 * across};
            b.text = r.text;
            ink.glyphs.push_back(b);
            ink.index.push_back(i);
        }
        pen += g.advance;
    }
    if (ink.glyphs.empty())
        return std::nullopt;
    std::vector<Vec> corners;
    for (Box& b : ink.glyphs) {
        b = WithBounds(b);
        corners.insert(corners.end(), b.p.begin(), b.p.end());
    }
    ink.bounds = BoundsOf(corners);
    return ink;
}

bool Near(const Box& u, const Box& v, double d)
{
    return u.minX - d < v.maxX && v.minX - d < u.maxX && u.minY - d < v.maxY && v.minY - d < u.maxY;
}

// The colours tell the parts apart: the hour ring is black, the window, its letters
// and the captions are kWindow, the legend marks have colours of their own.
constexpr Color kWindow = 0x804020;
constexpr std::array<Color, 5> kLegend = {0x0000C0, 0x00C000, 0xC00000, 0x00C0C0, 0xC000C0};

// The recording surface, keeping the shapes themselves instead of trace lines (the
// text of 7664 traces would cost four times the measuring).
class MeasuringSurface : public RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;

    std::vector<Ink> ringTexts, otherTexts;
    std::vector<Seg> ticks, window;
    std::vector<Vec> windowPoints;
    std::vector<Disc> markDiscs;
    std::vector<Seg> markLines;
    std::vector<Box> groundBoxes; // what they cover the ring blanks
    int circles = 0;

    void FilledBox(double x1, double y1, double dx, double dy, Color c) override
    {
        RecordingSurface::FilledBox(x1, y1, dx, dy, c);
        groundBoxes.push_back(BoundsOf({{x1, y1}, {x1 + dx, y1 + dy}}));
    }

    void Circle(double x, double y, double r, std::optional<Color> c, std::optional<ArcAngles> /*arc*/,
                std::optional<double> /*aspect*/) override
    {
        ++circles;
        if (IsLegend(c.value_or(ForeColor())))
            markDiscs.push_back({{x, y}, r + DrawWidth() / 2.0});
    }
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> c) override
    {
        const Color col = c.value_or(ForeColor());
        const Seg s{{x1, y1}, {x2, y2}, double(DrawWidth()), BoundsOf({{x1, y1}, {x2, y2}})};
        if (col == kBlack && circles == 2)
            ticks.push_back(s);
        else if (col == kWindow) {
            window.push_back(s);
            windowPoints.push_back(s.a);
        } else if (IsLegend(col))
            markLines.push_back(s);
    }
    void PSet(double x, double y, std::optional<Color> c) override
    {
        if (c.value_or(ForeColor()) == kWindow)
            windowPoints.push_back({x, y});
    }
    void TextOut(const TextRun& run) override
    {
        if (const auto b = InkOf(run))
            (ForeColor() == kBlack ? ringTexts : otherTexts).push_back(*b);
    }

private:
    static bool IsLegend(Color c) { return std::find(kLegend.begin(), kLegend.end(), c) != kLegend.end(); }
};

bool InsidePolygon(const std::vector<Vec>& poly, Vec p)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

// Sheets with each kind of fault, and one example of each.
struct Faults {
    std::map<std::string, std::set<std::string>> sheets;
    std::map<std::string, std::string> first;
    std::string target; // kinds are counted per target
    void Add(const std::string& what, const std::string& sheet, const std::string& example = {})
    {
        const std::string kind = target + ": " + what;
        if (sheets[kind].insert(sheet).second && sheets[kind].size() == 1)
            first[kind] = sheet + example;
    }
};

struct Target {
    const char* name;
    double tpp;
};

// The outline of glyph i of a run on the page, as the painter draws it.
QPainterPath GlyphPath(const Ink& t, std::size_t i)
{
    const TextRun& r = t.run;
    const ReferenceFont& rf = ReferenceFontFor(r.faceName);
    const QString text = QString::fromStdString(r.text);
    double pen = 0;
    for (int k = 0; k < t.index[i]; ++k)
        pen += Glyph(rf, text[k]).advance;
    QPainterPath path;
    path.addText(pen, rf.ascent, rf.font, QString(text[t.index[i]]));
    QTransform m;
    m.translate(r.x, r.y);
    m.rotate(-r.escapement / 10.0);
    m.scale(r.width > 0 ? r.width / rf.averageCharWidth : r.height / (rf.ascent + rf.descent),
            r.height / (rf.ascent + rf.descent));
    return m.map(path);
}

// Glyph boxes hold white around the strokes: where two overlap, the outlines decide.
bool GlyphsOverlap(const Ink& u, const Ink& v)
{
    if (!Near(u.bounds, v.bounds, 0))
        return false;
    for (std::size_t i = 0; i < u.glyphs.size(); ++i)
        for (std::size_t j = 0; j < v.glyphs.size(); ++j)
            if (Near(u.glyphs[i], v.glyphs[j], 0) && OverlapDepth(u.glyphs[i], v.glyphs[j]) > kOverlapEps &&
                GlyphPath(u, i).intersects(GlyphPath(v, j)))
                return true;
    return false;
}

double SegmentInk(const Seg& s, const Ink& t)
{
    if (!Near(t.bounds, s.bounds, s.pen))
        return 1e300;
    double d = 1e300;
    for (const Box& g : t.glyphs)
        d = std::min(d, SegmentBox(s.a, s.b, g));
    return d;
}

double PointInk(Vec p, const Ink& t)
{
    double d = 1e300;
    for (const Box& g : t.glyphs) {
        if (InsideBox(g, p))
            return 0;
        for (int i = 0; i < 4; ++i)
            d = std::min(d, PointSegment(p, g.p[i], g.p[(i + 1) % 4]));
    }
    return d;
}

void MeasureSheet(const MeasuringSurface& m, const RenderContext& ctx, double pxPerMm, const std::string& where,
                  Faults& f)
{
    std::vector<const Ink*> texts;
    for (const Ink& t : m.ringTexts)
        texts.push_back(&t);
    for (const Ink& t : m.otherTexts)
        texts.push_back(&t);
    const std::size_t ring = m.ringTexts.size();

    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (GlyphsOverlap(*texts[i], *texts[j]))
                f.Add("text on text (" + (i < ring ? std::string("hour ring") : texts[i]->text) + " / " +
                          (j < ring ? std::string("hour ring") : texts[j]->text) + ")",
                      where, ": \"" + texts[i]->text + "\" / \"" + texts[j]->text + "\"");

    for (const Ink* t : texts) {
        for (const Disc& d : m.markDiscs)
            if (Near(t->bounds, Box{{}, {}, d.c.x - d.r, d.c.x + d.r, d.c.y - d.r, d.c.y + d.r}, 0) &&
                PointInk(d.c, *t) <= d.r)
                f.Add("legend mark on text", where, ": \"" + t->text + "\"");
        for (const Seg& s : m.markLines)
            if (SegmentInk(s, *t) <= s.pen / 2)
                f.Add("legend mark on text", where, ": \"" + t->text + "\"");
    }

    // The window crosses nothing of the ring, and holds none of it inside.
    const Box windowBox = BoundsOf(m.windowPoints);
    for (const Seg& t : m.ticks) {
        const Box tb = t.bounds;
        if (!Near(tb, windowBox, t.pen))
            continue;
        for (const Seg& w : m.window)
            if (Near(tb, w.bounds, (w.pen + t.pen) / 2) &&
                SegmentSegment(w.a, w.b, t.a, t.b) < (w.pen + t.pen) / 2) {
                f.Add("window on tick", where);
                break;
            }
        if (InsidePolygon(m.windowPoints, t.a) || InsidePolygon(m.windowPoints, t.b))
            f.Add("tick inside the window", where);
    }
    for (const Ink& t : m.ringTexts) {
        if (!Near(t.bounds, windowBox, 1))
            continue;
        for (const Seg& w : m.window)
            if (SegmentInk(w, t) < w.pen / 2) {
                f.Add("window on label", where, ": \"" + t.text + "\"");
                break;
            }
        for (const Box& g : t.glyphs)
            if (std::any_of(g.p.begin(), g.p.end(), [&](Vec p) { return InsidePolygon(m.windowPoints, p); })) {
                f.Add("label inside the window", where, ": \"" + t.text + "\"");
                break;
            }
    }

    // Letters and captions stand on paper, not on a tick; a letter on a ground box has
    // blanked the ticks beneath it.
    for (const Ink& t : m.otherTexts)
        for (const Seg& s : m.ticks)
            if (std::none_of(m.groundBoxes.begin(), m.groundBoxes.end(),
                             [&](const Box& g) {
                                 return g.minX <= t.bounds.minX && t.bounds.maxX <= g.maxX &&
                                        g.minY <= t.bounds.minY && t.bounds.maxY <= g.maxY;
                             }))
            if (SegmentInk(s, t) < s.pen / 2)
                f.Add("tick on letter or caption", where, ": \"" + t.text + "\"");

    double far = 0;
    for (const Vec& p : m.windowPoints)
        far = std::max(far, Len(p - Vec{double(ctx.centerX), double(ctx.centerY)}));
    if (ctx.discRadius - far < kPaperMm * pxPerMm)
        f.Add("window within 2 mm of the cut circle", where);
}

struct Walk {
    Faults faults;
    int sheets = 0;
};

Walk WalkAllPlaces(const Places& places, int radiusCm)
{
    Walk w;
    for (const Target& tg : {Target{"preview", 15.0}, Target{"600 dpi", kTwipsPer600Dpi}})
    {
        w.faults.target = tg.name;
        for (int p = 1; p <= kPrefectureCount; ++p)
            for (int n = 1; n <= MunicipalityCount(places.table, p); ++n)
                for (bool allSky : {true, false}) {
                    auto surface = std::make_unique<MeasuringSurface>(tg.tpp);
                    surface->SetInkMeasure(GlyphInk); // the layers measure as the program's traces do
                    Bench b(tg.tpp, radiusCm);
                    b.ctx.surface = surface.get();
                    b.s.year = 2026;
                    b.s.month = 0;
                    b.s.prefectureNo = p;
                    b.s.municipalityNo = n;
                    b.s.windowTextColor = kWindow;
                    b.s.venusColor = kLegend[0];
                    b.s.marsColor = kLegend[1];
                    b.s.jupiterColor = kLegend[2];
                    b.s.saturnColor = kLegend[3];
                    b.s.starColor = kLegend[4];
                    if (allSky)
                        DrawAllSkyCover(b.s, b.ctx, places, b.ctx.margin);
                    else
                        DrawSouthernCover(b.s, b.ctx, places, b.ctx.margin);
                    const double pxPerMm = tg.tpp == 15.0 ? 3.4 : 600 / kMmPerInch;
                    MeasureSheet(*surface, b.ctx, pxPerMm,
                                 std::string(tg.name) + (allSky ? " 全天用 " : " 南天用 ") + PrefectureName(places.table, p) +
                                     MunicipalityName(places.table, p, n),
                                 w.faults);
                    ++w.sheets;
                }
    }
    return w;
}

std::string Report(const Faults& f)
{
    std::ostringstream out;
    for (const auto& [kind, sheets] : f.sheets)
        out << kind << ": " << sheets.size() << " sheets (e.g. " << f.first.at(kind) << ")\n";
    return out.str();
}

} // namespace

TEST(CoverCollisions, NoneAtAnyShippedPlaceOnThePreviewOrA600DpiPrinter)
{
    const Places places = LoadPlaces();
    const Walk w = WalkAllPlaces(places, 8);
    int municipalities = 0;
    for (int p = 1; p <= kPrefectureCount; ++p)
        municipalities += MunicipalityCount(places.table, p);
    EXPECT_EQ(municipalities, 1916);
    EXPECT_EQ(w.sheets, municipalities * 4);
    EXPECT_TRUE(w.faults.sheets.empty()) << Report(w.faults);
}

} // namespace sn::test
