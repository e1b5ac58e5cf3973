/*
 * Turns a moment of Japan Standard Time into the angle at which the star disc lies under the
 * cover, and draws disc, cover and window to match. Text from the user goes through ParseMoment,
 * which yields a checked moment or a message; AssemblyTurn makes the angle from it and
 * MomentSettings puts its year into the settings the sheets are drawn with. The drawing functions
 * share the centre and radius of the RenderContext. Disc and cover each begin with opaque white
 * paper, so the cover has to be drawn after the disc.
 */
#include "render/AssembledView.h"

#include "core/Numeric.h"
#include "core/Utf8.h"
#include "cover/HorizonWindow.h"
#include "cover/HourRing.h"
#include "disc/DateRing.h"
#include "render/RenderSheets.h"
#include "render/TurningSurface.h"

#include <cstdio>

namespace sn {

namespace {
constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;

bool CivilLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
} // namespace

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 lets MomentError reject a bad month without a test of its own: every day from 1 up is
    // greater than 0.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && CivilLeap(year) ? 29 : kDays[month - 1];
}

std::string MomentText(const JstMoment& t)
{
    char buf[40];
    // A moment with fields in range fills 16 characters; snprintf cuts anything beyond 39.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return buf;
}

std::optional<std::string> MomentError(const JstMoment& t)
{
    if (t.year < kFirstMomentYear || t.year > kLastMomentYear)
        return std::to_string(kFirstMomentYear) + "年から" + std::to_string(kLastMomentYear) +
               "年までの日時にしてください（" + std::to_string(t.year) + "年は範囲外です）";
    // The year was checked first, so 2026-02-29 is refused here (28 days) and 2028-02-29 passes
    // (29).
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
        return std::string("その日付はありません: ") + buf;
    }
    if (t.hour < 0 || t.hour >= kHoursPerDay || t.minute < 0 || t.minute >= kMinutesPerHour) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
        return std::string("その時刻はありません: ") + buf;
    }
    return std::nullopt;
}

MomentParse ParseMoment(const std::string& text)
{
    // Exactly YYYY-MM-DDTHH:MM, every field in digits.
    static constexpr char kPattern[] = "dddd-dd-ddTdd:dd";
    const std::string wrongForm = "日時は YYYY-MM-DDTHH:MM の形で書いてください: " + ShownText(text);
    // sizeof counts the closing zero, so the length asked for is 16. This must come before the
    // loop, which indexes kPattern by the text's positions.
    if (text.size() != sizeof kPattern - 1)
        return {std::nullopt, wrongForm};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i])
            return {std::nullopt, wrongForm};
    }
    // The loop has left nothing but digits in these places, at most four together, so stoi neither
    // throws nor overflows.
    auto num = [&](std::size_t at, std::size_t len) { return std::stoi(text.substr(at, len)); };
    const JstMoment t{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2)};
    if (t.month < 1 || t.month > 12) {
        if (auto e = MomentError({t.year, 1, 1, 0, 0}))
            return {std::nullopt, *e};
        return {std::nullopt, "その日付はありません: " + text.substr(0, 10)};
    }
    if (auto e = MomentError(t))
        return {std::nullopt, *e};
    return {t, {}};
}

double AssemblyTurn(bool isAllSky, bool preciseDates, const JstMoment& t, double longitude)
{
    const double hours = t.hour + static_cast<double>(t.minute) / kMinutesPerHour;
    // Hour ring angle minus date tick angle: turning the disc by the difference carries the tick
    // to the time's point. 21:30 enters as 21.5 hours.
    return HourRingTimeAngle(isAllSky, hours, longitude) - DateRingAngle(t.year, preciseDates, isAllSky, t.month, t.day);
}

double TurnPerHour(bool isAllSky, int year)
{
    const int D = year % 4 == 0 ? 366 : 365; // the ring's calendar
    // All-sky: the hour ring runs counter-clockwise and the dates clockwise, so
    // later moments turn the disc counter-clockwise (a falling ring angle).
    const double rate = (2 * kPi / kHoursPerDay) * (1 + 1.0 / D);
    return isAllSky ? -rate : rate;
}

RenderSettings MomentSettings(const RenderSettings& captured, const JstMoment& t)
{
    RenderSettings s = captured;
    s.year = t.year;
    return s;
}

void DrawTurnedDisc(const RenderSettings& s, RenderContext& ctx, double turn)
{
    DrawingSurface& surf = *ctx.surface;
    // The paper inside the disc's cut circle, under the date ring.
    surf.SetDrawStyle(kSolid);
    surf.SetFillStyle(kFillSolid);
    surf.SetFillColor(kWhite);
    surf.SetForeColor(kWhite);
    surf.Circle(ctx.centerX, ctx.centerY, static_cast<double>(ctx.discRadius) + ctx.margin);

    // Drawn through a copy of the context, so the caller's ctx keeps its own surface and never
    // points at this local one after the return.
    TurningSurface turned(surf, ctx.centerX, ctx.centerY, turn);
    RenderContext tctx = ctx;
    tctx.surface = &turned;
    turned.SetDrawWidth(OutlinePenWidth(ctx));
    DrawDiscSheet(s, tctx);
}

void DrawCutCover(const RenderSettings& s, RenderContext& ctx, const Places& places)
{
    DrawingSurface& surf = *ctx.surface;
    surf.SetDrawStyle(kSolid);
    surf.SetFillStyle(kFillSolid);
    surf.SetFillColor(kWhite);
    surf.SetForeColor(kWhite);
    // Smaller than the disc's paper by ctx.margin, so the disc's outermost band stays in sight
    // around the cover.
    surf.Circle(ctx.centerX, ctx.centerY, ctx.discRadius);
    surf.SetDrawWidth(OutlinePenWidth(ctx));
    DrawCoverSheet(s, ctx, places);
}

std::vector<PagePoint> CoverOpening(const RenderSettings& s, const RenderContext& ctx, const Places& places)
{
    const double phi = PlaceOf(places, s).latitude * kPi / 180;
    return WindowOpening(ctx, ctx.isAllSky, phi);
}

void DrawWindowOnly(const RenderSettings& s, RenderContext& ctx, const Places& places)
{
    ctx.surface->SetDrawStyle(kSolid);
    // Without a fill, the outline leaves what is already drawn inside the window visible.
    ctx.surface->SetFillStyle(kFillTransparent);
    ctx.surface->SetForeColor(s.windowTextColor);
    if (ctx.isAllSky)
        DrawAllSkyWindow(s, ctx, places);
    else
        DrawSouthernWindow(s, ctx, places);
}

} // namespace sn
