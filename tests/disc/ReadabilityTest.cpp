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
#include "platform/GlyphOutlines.h"
#include "platform/RecordingSurface.h"
#include "render/RenderSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace sn::test {
namespace {

constexpr double kClearanceMm = 0.3;
constexpr Color kStarDots = 0x030201; // a colour nothing else uses
constexpr int kBrightestFaintClass = 3;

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
    std::vector<Glyph> glyphs;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
};

InkText InkOf(const TextRun& run)
{
    InkText t;
    t.text = run.text;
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
                  << c.leftOut << "\n";
        EXPECT_EQ(c.textPairs, 0) << t.name << "\n" << c.examples;
        EXPECT_EQ(c.overBright, 0) << t.name << "\n" << c.examples;
        EXPECT_LT(c.overDots * 10, t.overDotsBefore) << t.name;
    }
}

} // namespace
} // namespace sn::test

