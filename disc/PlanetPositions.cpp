// Planet marks: at each chosen date of the year the planet's symbol and, running
// radially outward from it, the date. Positions at 0 h JST. Labels are always in
// decimal digits and the Gothic face, also in the Edo-era variant.
#include "disc/DiscLayers.h"

#include "astro/PlanetSeries.h"
#include "astro/Projection.h"
#include "astro/TimeScales.h"
#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "data/SeriesFiles.h"
#include "disc/DiscGeometry.h"
#include "disc/GridWidths.h"
#include "disc/PlanetSymbols.h"
#include "disc/PlanetTable.h"

#include <cmath>

namespace sn {

namespace {
constexpr int kSymbolSizeSevenths = 7;       // symbol size 7 R / 400
constexpr double kSymbolSizeDivisor = 400.0;
constexpr double kLabelStartDivisor = 2.2;     // label begins s - hf/2.2 out
// Dates are placed before the names and never give way to them: a date must stay near
// its mark, where a constellation's name can go further.
constexpr double kPlanetLabelImportance = 100;
} // namespace

std::vector<PlanetMark> PlanetMarks(const RenderSettings& s, const RenderContext& ctx, Planet planet, int year,
                                    int month, int day, const MonthFlags& months, bool isAllSky,
                                    const PlanetSeriesTerms& series)
{
    const int textSize = s.PlanetTextSize();
    const int hf = textSize * kTwipsPerPoint / RoundedTwipsPerPixel(ctx);
    const double R = ctx.discRadius;
    const double pen = ScaledLineWidth(ctx, s.planetLineWidth);

    std::vector<PlanetMark> marks;
    for (const auto& [i, d] : PlanetDates(year, month, day, months)) {
        const EquatorialDirection pos =
            PlanetPosition(series.u, series.v, series.w, DateToCenturies(year, i, d, 0, 0, 0));
        const double a = isAllSky ? pos.ra : -pos.ra, de = isAllSky ? pos.dec : -pos.dec;
        const std::int32_t X = RoundToInt32(ctx.centerX - R * ProjectX(a, de));
        const std::int32_t Y = RoundToInt32(ctx.centerY - R * ProjectY(a, de));
        const double h = isAllSky ? kPi - pos.ra : pos.ra - kPi;
        const int given = RoundToInt32(static_cast<std::int64_t>(kSymbolSizeSevenths) * ctx.discRadius / kSymbolSizeDivisor);
        const int size = SymbolDrawnSize(planet, given); // the label starts from the size drawn
        const int rho = static_cast<int>(RoundHalfEven(h * 180 / kPi * 10));
        const double along = size - hf / kLabelStartDivisor;
        const std::int32_t ox = RoundToInt32(std::cos(h) * along - hf * std::sin(h) / 2);
        const std::int32_t oy = RoundToInt32(-std::sin(h) * along - hf * std::cos(h) / 2);
        std::string text = NumberText(static_cast<long long>(i)) + "月";
        if (month != 0)
            text += NumberText(static_cast<long long>(d)) + "日";

        PlanetMark m;
        m.x = X;
        m.y = Y;
        m.size = given;
        DiscText& l = m.label;
        l.size = textSize;
        l.face = kGothicFace;
        l.escapement = rho;
        l.widthPercent = kNormalTextWidth;
        l.at = {X + ox, Y + oy};
        l.text = std::move(text);
        l.mark = {static_cast<double>(X), static_cast<double>(Y)};
        l.markReach = SymbolReach(planet, size) + pen / 2;
        l.along = {std::cos(h), -std::sin(h)};
        l.top = {-std::sin(h), -std::cos(h)};
        l.height = hf;
        l.keep = true;
        l.importance = kPlanetLabelImportance;
        marks.push_back(std::move(m));
    }
    return marks;
}

void DrawPlanetMarks(const RenderSettings& s, RenderContext& ctx, Planet planet, const std::vector<PlanetMark>& marks)
{
    const PlanetInfo& p = PlanetOf(planet);
    const Color color = s.*p.color;
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawWidth(ScaledLineWidth(ctx, s.planetLineWidth));
    for (const PlanetMark& m : marks) {
        surf.SetFillStyle(kFillTransparent);
        p.symbol(ctx, m.x, m.y, color, m.size);
        surf.SetForeColor(color);
        const DiscText& l = m.label;
        if (!l.shown)
            continue;
        if (l.leader)
            surf.Line(l.leaderFrom.x, l.leaderFrom.y, l.leaderTo.x, l.leaderTo.y, color);
        DrawRotatedText(ctx, l.Style(), l.at, l.text);
    }
}

void DrawPlanetPositions(const RenderSettings& s, RenderContext& ctx, Planet planet, int year, int month, int day,
                         const MonthFlags& months, bool isAllSky, const PlanetSeriesTerms& series)
{
    DrawPlanetMarks(s, ctx, planet, PlanetMarks(s, ctx, planet, year, month, day, months, isAllSky, series));
}

} // namespace sn
