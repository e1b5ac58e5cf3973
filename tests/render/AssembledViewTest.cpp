// The pieces the assembled view turns the disc with: the angle of a day's tick, the
// angle of any time on the hour ring, and the surface that turns what the disc's
// layers draw.
#include "render/AssembledView.h"

#include "core/Numeric.h"
#include "cover/HourRing.h"
#include "disc/DateRing.h"
#include "disc/DiscLayers.h"
#include "platform/RecordingSurface.h"
#include "render/TurningSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace sn {

namespace {

double Wrapped(double a) { return std::remainder(a, 2 * kPi); }

// A 600 dpi printer context at 8 cm: R 1890, fine enough to read a tick's angle.
RenderContext PrinterContext(DrawingSurface& surface)
{
    RenderContext ctx;
    ctx.surface = &surface;
    ctx.toPrinter = true;
    ctx.discRadius = 1890;
    ctx.margin = 354;
    ctx.centerX = ctx.centerY = 2245;
    return ctx;
}

} // namespace

// The view turns by DateRingAngle: every day's tick as the date ring draws it lies
// there, classic and precise, in common and leap years, on both discs (ticks are
// drawn one per day, in day order).
TEST(AssembledView, DateRingAngleIsWhereTheRingDrawsEachDay)
{
    for (bool precise : {false, true})
    for (bool allSky : {true, false})
        for (int year : {2025, 2024, 2000, 2050}) {
            RecordingSurface surface(2.4);
            RenderContext ctx = PrinterContext(surface);
            RenderSettings s;
            s.year = year;
            s.preciseDates = precise;
            DrawDateRing(s, ctx, allSky, ctx.margin);
            const auto ticks = surface.LinesOf("line");
            ASSERT_EQ(ticks.size(), year % 4 == 0 ? 366u : 365u);
            std::size_t n = 0;
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= DaysInMonth(year, month); ++day) {
                    double x1, y1, x2, y2;
                    ASSERT_EQ(std::sscanf(ticks[n++].c_str(), "line %lf %lf %lf %lf", &x1, &y1, &x2, &y2), 4);
                    const double drawn = std::atan2(ctx.centerY - y2, ctx.centerX - x2);
                    // The tick's ends are whole pixels: half a pixel each way at R + m/5 or more
                    // (a day is 0.017 rad).
                    EXPECT_NEAR(Wrapped(DateRingAngle(year, precise, allSky, month, day) - drawn), 0, 4e-4)
                        << (precise ? "precise " : "") << (allSky ? "all-sky " : "southern ") << year << "-" << month << "-" << day;
                }
        }
}

// Any time on the hour ring lies on the line of its ticks, at the places' extremes
// of longitude too.
TEST(AssembledView, HourRingTimeAngleMeetsEveryTick)
{
    for (bool allSky : {true, false})
        for (double longitude : {123.0, 135.0, 145.8}) {
            const double L = (longitude - 135) / 180 * kPi;
            for (int hr = 0; hr < 24; ++hr)
                for (int k = 0; k < 6; ++k) {
                    const double hours = allSky ? hr - k / 6.0 : hr + k / 6.0;
                    const double wrappedHours = hours < 0 ? hours + 24 : hours;
                    EXPECT_NEAR(Wrapped(HourRingTimeAngle(allSky, wrappedHours, longitude) -
                                        HourRingAngle(allSky, hr, k, L)),
                                0, 1e-12)
                        << hr << " " << k;
                }
        }
}

// Turned a quarter turn clockwise about (100, 100): the left of the centre goes
// above it, text escapements and arc angles fall by 90 degrees.
TEST(AssembledView, TurningSurfaceTurnsPointsTextAndArcs)
{
    RecordingSurface inner;
    TurningSurface turned(inner, 100, 100, kPi / 2);
    turned.SetForeColor(0x0000FF); // red, &H00BBGGRR
    turned.SetDrawWidth(3);
    turned.Line(60, 100, 100, 130);
    turned.PSet(100, 50);
    TextRun run;
    run.x = 130;
    run.y = 100;
    run.size = 10;
    run.escapement = 2700;
    run.text = "月";
    turned.TextOut(run);
    turned.Circle(100, 100, 40, std::nullopt, ArcAngles{0, kPi / 2});
    const std::vector<std::string> expected = {
        "line 100 60 70 100 color=#FF0000 width=3 style=solid",
        "pset 150 100 color=#FF0000 width=3",
        "text 100 130 size=10 h=0 w=0 esc=1800 face=\"\" color=#FF0000 \"月\"",
        "circle 100 100 40 color=#FF0000 width=3 style=solid fill=none arc=4.712389,0",
    };
    EXPECT_EQ(inner.Lines(), expected);
}

// Set against each other the rings give one turn per moment; the clock and the
// calendar move it at the sidereal rate (a day later is one tick further).
TEST(AssembledView, TurnFollowsTheClockAndTheCalendar)
{
    for (bool allSky : {true, false}) {
        const JstMoment t{2025, 3, 21, 0, 0};
        // 21 March at 0 h on 135 deg E: the ring's sidereal time 12 h on the all-sky
        // sheet, so the disc's 12 h line (ring angle pi) stands at the hour ring's 0 h.
        if (allSky) {
            EXPECT_NEAR(Wrapped(AssemblyTurn(true, false, t, 135)), 0, 1e-12);
        }
        const double hour = AssemblyTurn(allSky, false, {2025, 3, 21, 1, 0}, 135) - AssemblyTurn(allSky, false, t, 135);
        EXPECT_NEAR(Wrapped(hour), (allSky ? -1 : 1) * kPi / 12, 1e-12);
        const double day = AssemblyTurn(allSky, false, {2025, 3, 22, 0, 0}, 135) - AssemblyTurn(allSky, false, t, 135);
        EXPECT_NEAR(Wrapped(day), (allSky ? -1 : 1) * 2 * kPi / 365, 1e-12);
        EXPECT_NEAR(TurnPerHour(allSky, 2025) * 24, (allSky ? -1 : 1) * 2 * kPi * (1 + 1.0 / 365), 1e-12);
        // A place 5 degrees east sees the sky of 20 minutes later.
        EXPECT_NEAR(Wrapped(AssemblyTurn(allSky, false, t, 140) - AssemblyTurn(allSky, false, {2025, 3, 21, 0, 20}, 135)), 0,
                    1e-12);
    }
}

} // namespace sn
