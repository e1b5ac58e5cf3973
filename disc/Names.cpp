// Constellation and star names: each label sits on one of eight sides of its
// anchor star, G = offset * R/400 pixels away, written along the star's circle of
// declination toward decreasing right ascension with its top toward the north
// pole. Each character counts as an h-by-h square for the placement.
#include "disc/DiscLayers.h"

#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "data/TextColumns.h"
#include "disc/DiscGeometry.h"
#include "disc/DiscPoints.h"

#include <cmath>
#include <stdexcept>

namespace sn {

namespace {
constexpr double kOffsetUnits = 400.0;      // labelOffset is in R/400
constexpr int kGreatTriangleLabel = 99;     // label magnitude of the great triangles
constexpr double kQuarterTurnDeg = 90.0;
constexpr double kTenthsPerDegree = 10.0;
const double kC45 = std::cos(kPi / 4);

constexpr int kAlwaysNamedMagnitude = 1;    // first-magnitude stars keep their names
constexpr double kGreatTriangleRank = 2.0;  // a great triangle gives way as a 2nd-magnitude star

bool IsClusterName(const std::string& t) { return t == "プレアデス星団" || t == "ヒアデス星団"; }

// How far the label placer may move a name from its rule's place, in cell heights
// (a cell is 1.7 mm on the 8 cm disc at the usual size): near, a star's name beside
// its star, a constellation's near its rule's place (or anywhere in its figure's area,
// DiscLabels.cpp). Only where nothing that near is clear of faint stars may a name go
// to its far reach: the shortest that keep texts over star dots under a tenth of the
// unplaced count on the crowded class discs (5 cm, the southern Milky Way, 8 point
// text). Far reaches of 6 and 12 heights left 229 texts over dots at 600 dpi, 10 and
// 16 about 120 (the limit 124).
constexpr double kStarNameReach = 3;
constexpr double kFigureNameReach = 4;
constexpr double kStarNameFarReach = 10;
constexpr double kFigureNameFarReach = 16;

bool IsConstellationName(const std::string& t)
{
    const std::string suffix = "座";
    return t.size() >= suffix.size() && t.compare(t.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct Offset {
    double xo, yo;
};

// Offsets along the reading direction (xo) and the top direction (yo) of the
// cell's top-left corner from the star; false for an unknown code.
bool PlacementOffset(const std::string& code, double G, double h, int len, Offset& out)
{
    const double w = len * h;
    if (code == "R") out = {G, h / 2};
    else if (code == "TR") out = {G * kC45, h + G * kC45};
    else if (code == "T") out = {-w / 2, h + G};
    else if (code == "TL") out = {-w - G * kC45, h + G * kC45};
    else if (code == "L") out = {-(w + G), h / 2};
    else if (code == "BL") out = {-w - G * kC45, -G * kC45};
    else if (code == "B") out = {-w / 2, -G};
    else if (code == "BR") out = {G * kC45, -G * kC45};
    else return false;
    return true;
}
} // namespace

std::vector<DiscText> NameTexts(const RenderSettings& s, const RenderContext& ctx, bool isAllSky,
                                const NameArray& names, const DiscPointArray& stars, const SkyArray& starRecords)
{
    const DrawingSurface& surf = *ctx.surface;
    const std::string face = s.TextFace();
    const int size = s.NameTextSize();
    const double tppY = RoundedTwips(surf.TwipsPerPixelY());
    const double h = static_cast<double>(RoundHalfEven(size * kTwipsPerPoint / tppY));

    std::vector<DiscText> texts;
    std::int64_t o = 0, t = 0; // an unknown placement code keeps the last label's offset
    for (int i = names.size(); i >= 1; --i) {
        const NameRecord& rec = names[i];
        const bool shown = rec.magnitude <= s.faintestMagnitude ||
                           (rec.magnitude == kGreatTriangleLabel && s.showGreatTriangles);
        if (!shown)
            continue;
        const int k = rec.starNumber;
        if (!stars.Holds(k) || !starRecords.Holds(k))
            throw std::out_of_range("名前の星番号 " + std::to_string(k) + " が星表の範囲外です");
        const double alpha = starRecords[k].ra;
        const std::int64_t K = RoundHalfEven(stars[k].x);
        const std::int64_t M = RoundHalfEven(stars[k].y);
        const double G =
            static_cast<double>(RoundHalfEven(static_cast<std::int64_t>(rec.labelOffset) * ctx.discRadius / kOffsetUnits));
        const int len = static_cast<int>(CharCount(rec.text));
        const double deg = alpha * 180 / kPi;
        const std::int64_t rho = isAllSky ? RoundHalfEven((-kQuarterTurnDeg - deg) * kTenthsPerDegree)
                                          : RoundHalfEven((deg + kQuarterTurnDeg) * kTenthsPerDegree);
        // Reading direction b and top direction u on the page (y down); the southern
        // disc mirrors the projection, so its frame turns the other way.
        const double sa = std::sin(alpha), ca = std::cos(alpha);
        const double bx = -sa, by = isAllSky ? ca : -ca;
        const double ux = isAllSky ? ca : -ca, uy = sa;

        Offset off{};
        if (PlacementOffset(rec.placement, G, h, len, off)) {
            o = RoundHalfEven(off.xo * bx + off.yo * ux);
            t = RoundHalfEven(off.xo * by + off.yo * uy);
        }
        DiscText d;
        d.size = size;
        d.face = face;
        d.escapement = static_cast<int>(rho);
        d.widthPercent = IsClusterName(rec.text) ? kNarrowTextWidth : kNormalTextWidth;
        d.at = {static_cast<int>(ctx.centerX + o - K), static_cast<int>(ctx.centerY + t - M)};
        d.text = rec.text;
        const PagePoint star = ToPage(ctx, stars[k].x, stars[k].y);
        d.mark = {static_cast<double>(RoundToInt32(star.x)), static_cast<double>(RoundToInt32(star.y))}; // as drawn
        d.markReach = StarDotRadius(ctx.discRadius, stars[k].magnitude);
        d.along = {bx, by};
        d.top = {ux, uy};
        d.height = static_cast<int>(h);
        // Constellations (and the Edo-era asterisms) and first-magnitude stars are
        // never left out; the rest give way faintest first, the great triangles as
        // the second magnitude.
        d.keep = s.edoEra || IsConstellationName(rec.text) || rec.magnitude <= kAlwaysNamedMagnitude;
        d.importance = -(rec.magnitude == kGreatTriangleLabel ? kGreatTriangleRank : rec.magnitude);
        d.namesFigure = s.edoEra || IsConstellationName(rec.text);
        d.star = k;
        d.reach = h * (d.namesFigure ? kFigureNameReach : kStarNameReach);
        d.farReach = h * (d.namesFigure ? kFigureNameFarReach : kStarNameFarReach);
        texts.push_back(std::move(d));
    }
    return texts;
}

void DrawNameTexts(const RenderSettings& s, RenderContext& ctx, const std::vector<DiscText>& texts)
{
    ctx.surface->SetForeColor(s.nameColor);
    for (const DiscText& d : texts)
        if (d.shown)
            DrawRotatedText(ctx, d.Style(), d.at, d.text);
}

void DrawNames(const RenderSettings& s, RenderContext& ctx, bool isAllSky, const NameArray& names,
               const DiscPointArray& stars, const SkyArray& starRecords)
{
    DrawNameTexts(s, ctx, NameTexts(s, ctx, isAllSky, names, stars, starRecords));
}

} // namespace sn
