// Planet marks: at each chosen date of the year the planet's symbol and, running
// radially outward from it, the date. Positions at 0 h JST. Labels are always in
// decimal digits and the Gothic face, also in the Edo-era variant.
#include "disc/DiscLayers.h"

#include "astro/PlanetSeries.h"
#include "astro/Projection.h"
#include "astro/TimeScales.h"
#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "disc/DiscGeometry.h"
#include "disc/GridWidths.h"
#include "disc/PlanetSymbols.h"

#include <cmath>
#include <stdexcept>

namespace sn {

namespace {
constexpr int kSymbolSizeSevenths = 7;       // symbol size 7 R / 400
constexpr double kSymbolSizeDivisor = 400.0;
constexpr double kLabelStartDivisor = 2.2;     // label begins s - hf/2.2 out
constexpr int kNormalWidth = 100;

struct Planet {
    Color color;
    void (*symbol)(RenderContext&, int, int, Color, int&);
};

void Venus(RenderContext& c, int x, int y, Color col, int& s) { DrawVenusSymbol(c, x, y, col, s); }
void Mars(RenderContext& c, int x, int y, Color col, int& s) { DrawMarsSymbol(c, x, y, col, s); }
void Jupiter(RenderContext& c, int x, int y, Color col, int& s) { DrawJupiterSymbol(c, x, y, col, s); }

Planet PlanetOf(const RenderSettings& s, const std::string& key)
{
    if (key == "VENUS") return {s.venusColor, Venus};
    if (key == "MARS") return {s.marsColor, Mars};
    if (key == "JUPITER") return {s.jupiterColor, Jupiter};
    if (key == "SATURN") return {s.saturnColor, DrawSaturnSymbol};
    throw std::invalid_argument("惑星の名前が不明です: " + key);
}
} // namespace

void DrawPlanetPositions(const RenderSettings& s, RenderContext& ctx, const std::string& planet, int year, int month,
                         int day, const MonthFlags& months, bool isAllSky)
{
    const Planet p = PlanetOf(s, planet);
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawWidth(ScaledLineWidth(ctx, s.planetLineWidth));
    const int hf = s.planetFontSize * kTwipsPerPoint / RoundedTwipsPerPixel(ctx);
    const double R = ctx.discRadius;

    for (const auto& [i, d] : PlanetDates(year, month, day, months)) {
        const EquatorialDirection pos = PlanetPosition(planet, DateToCenturies(year, i, d, 0, 0, 0));
        const double a = isAllSky ? pos.ra : -pos.ra, de = isAllSky ? pos.dec : -pos.dec;
        const std::int32_t X = RoundToInt32(ctx.centerX - R * ProjectX(a, de));
        const std::int32_t Y = RoundToInt32(ctx.centerY - R * ProjectY(a, de));
        const double h = isAllSky ? kPi - pos.ra : pos.ra - kPi;
        int size = RoundToInt32(static_cast<std::int64_t>(kSymbolSizeSevenths) * ctx.discRadius / kSymbolSizeDivisor);
        surf.SetFillStyle(kFillTransparent);
        p.symbol(ctx, X, Y, p.color, size); // Saturn shrinks `size`; the label follows it
        const int rho = static_cast<int>(RoundHalfEven(h * 180 / kPi * 10));
        const double along = size - hf / kLabelStartDivisor;
        const std::int32_t ox = RoundToInt32(std::cos(h) * along - hf * std::sin(h) / 2);
        const std::int32_t oy = RoundToInt32(-std::sin(h) * along - hf * std::cos(h) / 2);
        surf.SetForeColor(p.color);
        std::string text = NumberText(static_cast<long long>(i)) + "月";
        if (month != 0)
            text += NumberText(static_cast<long long>(d)) + "日";
        DrawRotatedText(ctx, {s.planetFontSize, kGothicFace, rho, kNormalWidth}, {X + ox, Y + oy}, text);
    }
}

} // namespace sn
