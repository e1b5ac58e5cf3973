// The date ring in the band from R to R + margin: a tick for every day of the
// year, longer on the 1st, 5th, 10th ..., month labels and day labels on the 10th,
// 20th and 30th, all in black. On the all-sky disc 21 March lies at ring angle 0
// (the 0 h line) and dates run clockwise; on the southern disc 19 September lies
// at -360 degrees and dates run counter-clockwise. Coordinates are 32-bit so large
// printed discs do not overflow. With precise dates each day sits at its own mean
// sidereal time instead (DateRingAngle); ticks and labels go with their day.
#include "disc/DateRing.h"
#include "disc/DiscLayers.h"

#include "astro/SiderealTime.h"
#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "disc/DiscGeometry.h"

#include <cmath>

namespace sn {

namespace {
constexpr int kMonthLabelSize = 10; // points
constexpr int kDayLabelSize = 8;    // points
// Day-of-year offsets that put 21 March (all-sky) and 19 September (southern) on
// the ring's zero direction: n - 31 - Feb - 21 and n + 30 + 31 + 30 + 12.
constexpr int kAllSkyOffsetAfterFebruary = 31 + 21;
constexpr int kSouthernOffset = 30 + 31 + 30 + 12;
constexpr double kLabelBaseDeg = 270.0; // labels run along the ring, tops inward
constexpr int kAllSkyMonthRadius = 3;        // month labels at R + 3 t
constexpr double kSouthernMonthRadius = 2.5; // ... at R + 2.5 t
constexpr int kAllSkyMonthDay = 22, kAllSkyMonthWordDay = 13;
constexpr int kSouthernMonthDay = 11, kSouthernMonthWordDay = 21;

const char* const kKanjiMonths[13] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};

int MonthLength(int month, int february)
{
    switch (month) {
    case 2: return february;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

std::int32_t TickLength(int day, int margin)
{
    if (day == 1)
        return margin;
    if (day == 10 || day == 20 || day == 30)
        return RoundToInt32(margin / 3.0);
    if (day == 5 || day == 15 || day == 25)
        return RoundToInt32(margin / 4.0);
    return RoundToInt32(margin / 5.0);
}

bool RingLeapYear(int year) { return year % 4 == 0; } // the ring's calendar has no century rule

int DayOfYear(int february, int month, int day)
{
    int n = day;
    for (int j = 1; j < month; ++j)
        n += MonthLength(j, february);
    return n;
}
} // namespace

double DateRingAngle(int year, bool precise, bool isAllSky, int month, int day)
{
    const bool leap = RingLeapYear(year);
    const int D = leap ? 366 : 365;
    const int Fe = leap ? 29 : 28;
    const int n = DayOfYear(Fe, month, day);
    const double twoPi = 2 * kPi;
    const double classic = isAllSky ? (n - Fe - kAllSkyOffsetAfterFebruary) * twoPi / D
                                    : (n + kSouthernOffset) * (-twoPi) / D;
    if (!precise)
        return classic;
    const double exact = PreciseDateRingAngle(isAllSky, year, month, day);
    return classic + std::remainder(exact - classic, twoPi);
}

void DrawDateRing(const RenderSettings& s, RenderContext& ctx, bool isAllSky, int margin)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetFillStyle(kFillTransparent);
    surf.SetForeColor(kBlack);
    const bool kanji = s.edoEra && s.kanjiDateTime;
    const std::string face = s.TextFace();
    const double cx = ctx.centerX, cy = ctx.centerY;
    const std::int32_t R = ctx.discRadius;

    surf.Circle(cx, cy, static_cast<double>(R) + margin, kBlack);
    surf.Circle(cx, cy, R, kBlack);

    const double tpp = surf.TwipsPerPixelX();
    const int Fe = RingLeapYear(s.year) ? 29 : 28;
    const int dayShift = kDayLabelSize * kTwipsPerPoint / RoundedTwips(tpp);
    const int shiftSteps = isAllSky ? 1 : 2;

    auto at = [&](double r, double theta) { return std::pair{cx - r * std::cos(theta), cy - r * std::sin(theta)}; };

    for (int j = 1; j <= 12; ++j) {
        const std::string monthText = kanji ? kKanjiMonths[j] : NumberText(static_cast<long long>(j));
        for (int g = 1; g <= MonthLength(j, Fe); ++g) {
            const double theta = DateRingAngle(s, isAllSky, j, g);
            const std::int32_t t = TickLength(g, margin);
            const auto [ix, iy] = at(R, theta);
            const auto [ox, oy] = at(static_cast<double>(R) + t, theta);
            surf.Line(RoundToInt32(ix), RoundToInt32(iy), RoundToInt32(ox), RoundToInt32(oy), kBlack);

            const int rho = static_cast<int>(RoundHalfEven((kLabelBaseDeg - theta * 180 / kPi) * 10));
            const double rM = isAllSky ? static_cast<double>(static_cast<std::int64_t>(R) + kAllSkyMonthRadius * t) : R + kSouthernMonthRadius * t;
            const int numberDay = isAllSky ? kAllSkyMonthDay : kSouthernMonthDay;
            const int wordDay = isAllSky ? kAllSkyMonthWordDay : kSouthernMonthWordDay;
            if (g == numberDay || g == wordDay) {
                const auto [mx, my] = at(rM, theta);
                DrawRotatedText(ctx, {kMonthLabelSize, face, rho}, {RoundToInt32(mx), RoundToInt32(my)},
                                g == numberDay ? monthText : std::string("月"));
            }
            if (g == 10 || g == 20 || g == 30) {
                const std::string dayText = kanji ? (g == 10 ? "十日" : g == 20 ? "二十日" : "三十日")
                                                  : NumberText(static_cast<long long>(g)) + "日";
                const auto [qx, qy] = at(static_cast<double>(R) + RoundToInt32(margin / 3.0), theta);
                const double along = static_cast<double>(shiftSteps) * dayShift;
                DrawRotatedText(ctx, {kDayLabelSize, face, rho}, {RoundToInt32(qx - along * std::cos(theta + kPi / 2)),
                                RoundToInt32(qy - along * std::sin(theta + kPi / 2))}, dayText);
            }
        }
    }
}

} // namespace sn
