// The two sheets together: set a date of the disc's date ring against a time of the
// cover's hour ring, and the window must show the stars above the horizon of the
// place at that moment. Everything is taken from what the layers draw (the date
// ring's day ticks, the hour ring's ticks, the window outline) and from the disc's
// own projection; the sky is computed here independently, from a sidereal time
// formula of this test's own.
#include "astro/Projection.h"
#include "disc/DiscPoints.h"
#include "core/Numeric.h"
#include "cover/HorizonWindow.h"
#include "cover/HourRing.h"
#include "disc/DiscLayers.h"

#include "CoverFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace sn::test {

namespace {

constexpr double kDeg = M_PI / 180;

struct Moment {
    int year, month, day, hour, minute; // Japan Standard Time; minutes a multiple of 10
};

struct Site {
    const char* name;
    double latitude, longitude;
};

const Site kSites[] = {{"稚内", 45.4156, 141.6731}, {"東京", 35.6895, 139.6917}, {"那覇", 26.2124, 127.6809}};
const Moment kMoments[] = {{2025, 1, 15, 20, 0},  {2025, 4, 10, 21, 30}, {2024, 8, 20, 23, 50},
                           {2030, 11, 3, 19, 10}, {2048, 2, 29, 2, 0},   {2001, 6, 21, 0, 0}};

bool Leap(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int DayOfYear(const Moment& t)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int n = t.day;
    for (int m = 1; m < t.month; ++m)
        n += days[m - 1] + (m == 2 && Leap(t.year) ? 1 : 0);
    return n;
}

// Julian Day of a Gregorian calendar date at 0 h UT.
double JulianDay0(int y, int m, int d)
{
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100;
    const int b = 2 - a + a / 4;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + b - 1524.5;
}

// Local mean sidereal time in radians at a JST moment and east longitude (degrees).
double LocalSiderealTime(const Moment& t, double longitude)
{
    const double jd = JulianDay0(t.year, t.month, t.day) + (t.hour + t.minute / 60.0 - 9.0) / 24.0;
    const double d = jd - 2451545.0;
    const double T = d / 36525.0;
    const double gmstDeg = 280.46061837 + 360.98564736629 * d + 0.000387933 * T * T - T * T * T / 38710000.0;
    return std::fmod(gmstDeg + longitude, 360.0) * kDeg;
}

// A few hundred directions spread evenly over the sphere (a Fibonacci lattice).
SkyArray SyntheticSky(int count)
{
    SkyArray sky(std::vector<SkyRecord>(static_cast<std::size_t>(count)));
    const double golden = M_PI * (3 - std::sqrt(5.0));
    for (int i = 1; i <= count; ++i) {
        const double z = 1 - 2 * (i - 0.5) / count;
        sky[i].dec = std::asin(z);
        sky[i].ra = std::fmod(golden * i, 2 * M_PI);
    }
    return sky;
}

double AngleOf(const Bench& b, double x, double y) { return std::atan2(b.ctx.centerY - y, b.ctx.centerX - x); }

struct Result {
    int inside = 0, checked = 0;
    double worst = 0; // largest angle by which a star is on the wrong side, degrees
    double shown = 0; // the local sidereal time the set sheets show, radians
};

// Sets the moment on the sheets of one version and compares the window with the sky
// of a given local sidereal time.
Result Compare(bool allSky, const Site& site, const Moment& t, const SkyArray& sky, double lst, bool precise = false)
{
    Bench disc(2.4), cover(2.4); // a 600 dpi print: R 1890, fine enough to read angles
    RenderSettings& s = cover.s;
    s.year = disc.s.year = t.year;
    s.preciseDates = disc.s.preciseDates = precise;
    const Places places = MakePlaces({{1, 1, "試験県", site.name, site.latitude, site.longitude, ""}});

    // The date tick: the date ring draws one tick per day, in day order, outward.
    DrawDateRing(disc.s, disc.ctx, allSky, disc.ctx.margin);
    const std::vector<LineOp> dayTicks = Segments(*disc.surface);
    const int D = Leap(t.year) ? 366 : 365;
    EXPECT_EQ(static_cast<int>(dayTicks.size()), D);
    const LineOp& dayTick = dayTicks.at(DayOfYear(t) - 1);
    const double dateAngle = AngleOf(disc, dayTick.x2, dayTick.y2);

    // The time tick: the hour ring's ticks start at R, in walk order.
    DrawHourRing(s, cover.ctx, places, allSky, cover.ctx.margin);
    std::vector<LineOp> timeTicks;
    for (const LineOp& l : Segments(*cover.surface))
        if (std::fabs(std::hypot(l.x1 - cover.ctx.centerX, l.y1 - cover.ctx.centerY) - cover.ctx.discRadius) < 1.5)
            timeTicks.push_back(l);
    EXPECT_EQ(timeTicks.size(), 144u);
    const int step = (t.hour * 60 + t.minute) / 10; // 10-minute steps since 0 h
    int walk = -1;
    for (int j = 0; j < 144; ++j) {
        const int hr = j / 6, k = j % 6;
        if (((allSky ? 6 * hr - k : 6 * hr + k) + 144) % 144 == step)
            walk = j;
    }
    const LineOp& timeTick = timeTicks.at(walk);
    const double turn = AngleOf(cover, timeTick.x1, timeTick.y1) - dateAngle;

    // The window as drawn.
    cover.surface->Clear();
    if (allSky)
        DrawAllSkyWindow(s, cover.ctx, places);
    else
        DrawSouthernWindow(s, cover.ctx, places);
    const std::vector<Pt> window = OutlineOf(*cover.surface);
    EXPECT_EQ(window.size(), 361u);

    const DiscPointArray points = ProjectRecords(allSky, disc.ctx.discRadius, sky);
    const double phi = site.latitude * kDeg;
    Result r;
    // The disc turned by `turn` puts right ascension pi - turn (all-sky) or turn - pi
    // (southern) on the meridian.
    r.shown = allSky ? M_PI - turn : turn - M_PI;
    for (int i = 1; i <= sky.size(); ++i) {
        // Turn the disc point about the centre by the set angle (ring angles grow
        // clockwise on the page, as the offsets' own angle does).
        const double x = points[i].x * std::cos(turn) - points[i].y * std::sin(turn);
        const double y = points[i].x * std::sin(turn) + points[i].y * std::cos(turn);
        const bool seen = Inside(window, cover.ctx.centerX - x, cover.ctx.centerY - y);

        const double H = lst - sky[i].ra, dec = sky[i].dec;
        const double up = std::sin(dec) * std::sin(phi) + std::cos(dec) * std::cos(H) * std::cos(phi);
        const double north = std::sin(dec) * std::cos(phi) - std::cos(dec) * std::cos(H) * std::sin(phi);
        const double alt = std::asin(up) / kDeg;
        const double fromPrimeVertical = std::asin(-north) / kDeg; // positive on the south side
        // How far inside the region the sky shows (negative: outside it).
        const double depth = allSky ? alt : std::min(alt, fromPrimeVertical);
        r.checked++;
        r.inside += seen;
        if (seen != (depth > 0))
            r.worst = std::max(r.worst, std::fabs(depth));
    }
    return r;
}

// The sidereal time the two scales claim to show (the relation the rings are laid
// out for): 21 March at 0 h JST at 135 deg E is 12 h (all-sky) or 12 h 02 min.
double ClaimedSiderealTime(bool allSky, const Site& site, const Moment& t)
{
    const int D = Leap(t.year) ? 366 : 365, Fe = Leap(t.year) ? 29 : 28, n = DayOfYear(t);
    const double hours = t.hour + t.minute / 60.0;
    const double L = (site.longitude - 135) * kDeg;
    if (allSky)
        return M_PI + (n - 31 - Fe - 21) * 2 * M_PI / D + hours * M_PI / 12 + L;
    return hours * M_PI / 12 + L + (n + 103) * 2 * M_PI / D;
}

} // namespace

// Geometry: with the sky of the sidereal time the scales are laid out for, the only
// disagreement left is the drawing's own (pixel-rounded ticks, straight segments
// of 1 deg of azimuth): a small fraction of a degree.
TEST(Planisphere, WindowShowsTheSkyOfTheSetSiderealTime)
{
    const SkyArray sky = SyntheticSky(kStarCapacity);
    for (bool allSky : {true, false}) {
        double worst = 0;
        for (const Site& site : kSites)
            for (const Moment& t : kMoments) {
                const Result r = Compare(allSky, site, t, sky, ClaimedSiderealTime(allSky, site, t));
                EXPECT_GT(r.inside, allSky ? 400 : 200) << site.name; // a real share of the sky is shown
                EXPECT_LT(r.worst, 0.1) << (allSky ? "all-sky " : "southern ") << site.name << " " << t.year
                                         << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute;
                worst = std::max(worst, r.worst);
            }
        std::printf("[geometry] %s sheet: worst disagreement %.3f deg\n", allSky ? "all-sky" : "southern", worst);
    }
}

// The real sky: mean sidereal time from the date, time and longitude. The scales
// simplify (21 March stands for the equinox and the mean sun, a day tick for the
// whole day, 365 or 366 equal days), which puts the shown sky up to about 2.5 deg of
// hour angle ahead; near the horizon that is at most about 2 deg of altitude.
TEST(Planisphere, WindowShowsTheStarsAboveTheHorizon)
{
    const SkyArray sky = SyntheticSky(kStarCapacity);
    for (bool allSky : {true, false}) {
        double worst = 0, maxLead = -360, minLead = 360;
        for (const Site& site : kSites)
            for (const Moment& t : kMoments) {
                const double real = LocalSiderealTime(t, site.longitude);
                const Result r = Compare(allSky, site, t, sky, real);
                double lead = std::remainder(ClaimedSiderealTime(allSky, site, t) - real, 2 * M_PI) / kDeg;
                maxLead = std::max(maxLead, lead);
                minLead = std::min(minLead, lead);
                EXPECT_LT(r.worst, 2.5) << (allSky ? "all-sky " : "southern ") << site.name << " " << t.year << "-"
                                        << t.month << "-" << t.day << " " << t.hour << ":" << t.minute;
                worst = std::max(worst, r.worst);
            }
        std::printf("[real sky] %s sheet: worst disagreement %.3f deg; the scales lead the sky by %.2f to %.2f deg\n",
                    allSky ? "all-sky" : "southern", worst, minLead, maxLead);
    }
}

// The same clock time on the date before (a moment after midnight read as part of the
// evening before); never across a new year, which would be another sheet.
Moment EveningBefore(const Moment& t)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    Moment e = t;
    if (--e.day == 0) {
        --e.month;
        e.day = days[e.month - 1] + (e.month == 2 && Leap(e.year) ? 1 : 0);
    }
    return e;
}

std::string Describe(bool allSky, const Site& site, const Moment& t)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %s %04d-%02d-%02d %02d:%02d", allSky ? "all-sky" : "southern", site.name,
                  t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

// The precise date ring: each day of the sheet's year at its own mean sidereal time
// of 21:00 JST. What is left is the hour ring's solar spacing: 24 h of clock time
// make one turn, the sky turns 1.0027379 times, so the sheets drift by 0.041 deg per
// hour from 21:00 of the date set (0.25 deg six hours away, 0.86 deg at 0 h). After
// midnight the date before, set against the same clock time, is 3 to 6 hours from
// its 21:00.
TEST(Planisphere, PreciseDatesShowTheSkyOfTheYear)
{
    constexpr double kSiderealPerSolar = 1.00273790935; // sidereal turns per mean solar day
    constexpr double kDegPerHour = 15.0;
    constexpr double kReadingTolerance = 0.03; // deg: ticks read from pixels at R 1890
    constexpr double kHorizonBand = 0.5;       // deg: the sky shown within this of the horizon
    constexpr double kGeometry = 0.1;          // deg: the window's own drawing (geometry test)
    const Site sites[] = {{"稚内", 45.4156, 141.6731}, {"根室", 43.3300, 145.5828}, {"東京", 35.6895, 139.6917},
                          {"小笠原", 27.0942, 142.1919}, {"那覇", 26.2124, 127.6809},
                          {"竹富", 24.0594, 123.7856}};
    const Moment moments[] = {{2000, 1, 1, 21, 0},   {2000, 2, 29, 18, 30}, {2004, 12, 31, 23, 50},
                              {2013, 6, 21, 15, 0},  {2019, 9, 19, 20, 10}, {2026, 3, 21, 21, 0},
                              {2026, 12, 20, 21, 0}, {2037, 11, 5, 17, 40}, {2050, 12, 31, 22, 0},
                              {2011, 8, 12, 0, 0},   {2032, 4, 1, 3, 0},    {2045, 1, 20, 1, 20},
                              {2024, 3, 1, 2, 30}};
    const SkyArray sky = SyntheticSky(kStarCapacity);
    for (bool allSky : {true, false}) {
        double largestEvening = 0, worstEvening = 0, largest = 0, largestBefore = 0;
        for (const Site& site : sites)
            for (const Moment& t : moments) {
                const double real = LocalSiderealTime(t, site.longitude);
                const double hoursFrom21 = t.hour + t.minute / 60.0 - 21;
                const bool evening = std::fabs(hoursFrom21) <= 6;
                // The date as given, and after midnight also the evening before.
                for (const bool before : {false, true}) {
                    if (before && evening)
                        continue;
                    const Moment set = before ? EveningBefore(t) : t;
                    const double fromSet21 = hoursFrom21 + (before ? 24 : 0);
                    const double drift = -fromSet21 * (kSiderealPerSolar - 1) * kDegPerHour;
                    const Result r = Compare(allSky, site, set, sky, real, true);
                    const double error = std::remainder(r.shown - real, 2 * M_PI) / kDeg;
                    const std::string what = Describe(allSky, site, t) + (before ? " set on the date before" : "");
                    EXPECT_NEAR(error, drift, kReadingTolerance) << what;
                    EXPECT_GT(r.inside, allSky ? 400 : 200) << what;
                    if (std::fabs(fromSet21) <= 6) {
                        EXPECT_LT(r.worst, kHorizonBand) << what;
                        worstEvening = std::max(worstEvening, r.worst);
                        double& largestHere = before ? largestBefore : largestEvening;
                        largestHere = std::max(largestHere, std::fabs(error));
                    } else {
                        EXPECT_LT(r.worst, std::fabs(drift) + kGeometry) << what;
                        largest = std::max(largest, std::fabs(error));
                    }
                }
            }
        std::printf("[precise] %s sheet: largest hour-angle error %.3f deg within 6 h of 21:00 (window %.3f deg "
                    "within 0.5 deg band); after midnight %.3f deg on the date itself, %.3f deg on the date before\n",
                    allSky ? "all-sky" : "southern", largestEvening, worstEvening, largest, largestBefore);
    }
}

} // namespace sn::test
