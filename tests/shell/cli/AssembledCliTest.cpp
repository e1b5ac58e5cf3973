// soranowa-render --at: the disc turned under the cover to a moment. The trace is
// read as a user would read the paper: where every star is, and where the window's
// edge is. The sky is computed here on its own (catalogue positions, a mean sidereal
// time formula, the altitude), not by the program.
#include "tests/Polygon.h"
#include "data/Catalogue.h"
#include "data/DataFiles.h"
#include "data/Places.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace sn {

namespace {

constexpr double kDeg = M_PI / 180;
constexpr const char* kStarMark = "#FF00FF"; // a star colour no other layer uses
constexpr int kFaintest = 5;

QString TestDataRoot()
{
    const QByteArray root = qgetenv("SORANOWA_TEST_DATA_ROOT");
    return root.isEmpty() ? QString(SORANOWA_SOURCE_DIR) : QString::fromLocal8Bit(root);
}

struct CliRun {
    int status = -1;
    std::string out, err;
};

CliRun Render(const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(TestDataRoot());
    p.start(QString(SORANOWA_RENDER), args);
    p.waitForFinished(60000);
    CliRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = QString::fromUtf8(p.readAllStandardError()).toStdString();
    return r;
}

struct Moment {
    int year, month, day, hour, minute; // Japan Standard Time
};

struct Site {
    int prefecture;
    const char* name;
};

// From the far north to the far south-west of Japan.
const Site kSites[] = {{1, "稚内市"}, {13, "千代田区"}, {47, "与那国町"}};
// Winter, spring, summer, autumn; leap years 2024 and 2048 (its 29 February); the
// first and last years; minutes between the hour ring's 10-minute ticks.
const Moment kMoments[] = {{2025, 1, 15, 20, 0}, {2025, 4, 10, 21, 37}, {2024, 8, 20, 23, 50},
                           {2030, 11, 3, 19, 10}, {2048, 2, 29, 2, 0},   {2000, 6, 21, 0, 5},
                           {2050, 12, 31, 23, 59}};

bool CivilLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DayOfYear(const Moment& t)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int n = t.day;
    for (int m = 1; m < t.month; ++m)
        n += days[m - 1] + (m == 2 && CivilLeap(t.year) ? 1 : 0);
    return n;
}

double Hours(const Moment& t) { return t.hour + t.minute / 60.0; }

// Local mean sidereal time (radians) from the Julian Day of the moment in UT.
double RealSiderealTime(const Moment& t, double longitude)
{
    int y = t.year, m = t.month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int a = y / 100, b = 2 - a + a / 4;
    const double jd0 = std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + t.day + b - 1524.5;
    const double d = jd0 + (Hours(t) - 9.0) / 24.0 - 2451545.0;
    const double T = d / 36525.0;
    const double gmst = 280.46061837 + 360.98564736629 * d + 0.000387933 * T * T - T * T * T / 38710000.0;
    return std::fmod(gmst + longitude, 360.0) * kDeg;
}

// The sidereal time the two printed scales stand for: 21 March at 0 h JST on the
// 135 deg E meridian is 12 h (all-sky; 12 h 02 min on the southern sheet), every
// day of the ring one 365th (366th) of a turn, and the clock 15 deg an hour.
double RingSiderealTime(bool allSky, const Moment& t, double longitude)
{
    const bool leap = t.year % 4 == 0;
    const int D = leap ? 366 : 365, Fe = leap ? 29 : 28, n = DayOfYear(t);
    const double L = (longitude - 135) * kDeg;
    const double clock = Hours(t) * M_PI / 12;
    if (allSky)
        return M_PI + (n - 31 - Fe - 21) * 2 * M_PI / D + clock + L;
    return clock + L + (n + 103) * 2 * M_PI / D;
}

using test::Inside;
using test::Pt;

// What the trace shows: the star circles in drawing order and the window outline
// (from its first dot, the last one of the trace, through the lines after it).
struct View {
    std::vector<Pt> stars, window;
};

View ReadView(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    View v;
    qsizetype lastDot = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::string l = lines[i].toStdString();
        double x = 0, y = 0;
        if (l.find(std::string("color=") + kStarMark) != std::string::npos &&
            std::sscanf(l.c_str(), "circle %lf %lf", &x, &y) == 2)
            v.stars.push_back({x, y});
        if (l.rfind("pset ", 0) == 0)
            lastDot = i;
    }
    for (qsizetype i = lastDot; i >= 0 && i < lines.size(); ++i) {
        double x = 0, y = 0;
        const std::string l = lines[i].toStdString();
        if (std::sscanf(l.c_str(), "pset %lf %lf", &x, &y) == 2 || std::sscanf(l.c_str(), "line %lf %lf", &x, &y) == 2)
            v.window.push_back({x, y});
    }
    return v;
}

struct Comparison {
    int shown = 0;
    double worst = 0; // deg: the deepest star on the wrong side of the window's edge
};

// Window against sky: a star is shown exactly when it is above the horizon (and,
// on the southern sheet, south of the prime vertical), up to `worst` degrees.
Comparison Compare(bool allSky, const View& v, const SkyArray& sky, double latitude, double lst)
{
    Comparison c;
    const double phi = latitude * kDeg;
    int k = 0;
    for (int i = 1; i <= sky.size(); ++i) {
        if (sky[i].magnitude > kFaintest)
            continue;
        const Pt p = v.stars.at(static_cast<std::size_t>(k++));
        const bool seen = Inside(v.window, p.x, p.y);
        const double H = lst - sky[i].ra, dec = sky[i].dec;
        const double up = std::sin(dec) * std::sin(phi) + std::cos(dec) * std::cos(H) * std::cos(phi);
        const double north = std::sin(dec) * std::cos(phi) - std::cos(dec) * std::cos(H) * std::sin(phi);
        const double altitude = std::asin(up) / kDeg;
        const double southOfPrimeVertical = std::asin(-north) / kDeg;
        const double depth = allSky ? altitude : std::min(altitude, southOfPrimeVertical);
        c.shown += seen;
        if (seen != (depth > 0))
            c.worst = std::max(c.worst, std::fabs(depth));
    }
    return c;
}

} // namespace

TEST(AssembledCli, WindowShowsTheStarsAboveTheHorizonOfThePlaceAndMoment)
{
    SetDataRoot(TestDataRoot().toStdString());
    const Places places = LoadPlaces();
    const SkyArray sky = ParseSkyRecords(ReadStarFile());
    int catalogued = 0;
    for (int i = 1; i <= sky.size(); ++i)
        catalogued += sky[i].magnitude <= kFaintest;

    QTemporaryDir dir;
    for (bool allSky : {true, false}) {
        double worstRing = 0, worstReal = 0, leadMin = 360, leadMax = -360;
        for (const Site& site : kSites) {
            int m = 1;
            while (m <= MunicipalityCount(places.table, site.prefecture) &&
                   MunicipalityName(places.table, site.prefecture, m) != site.name)
                ++m;
            ASSERT_LE(m, MunicipalityCount(places.table, site.prefecture)) << site.name;
            const PlaceEntry& place = PlaceAt(places.table, site.prefecture, m);

            for (const Moment& t : kMoments) {
                char at[32];
                std::snprintf(at, sizeof at, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
                const std::string what = std::string(allSky ? "all-sky " : "southern ") + site.name + " " + at;
                const QString file = dir.filePath("view.trace");
                // 600 dpi: a pixel is under a tenth of a degree of the disc.
                const CliRun r = Render({"--at", at, "--version", allSky ? "allsky" : "southern", "--target", "printer",
                                      "--dpi", "600", "--format", "trace", "--set",
                                      "prefectureNo=" + QString::number(site.prefecture), "--set",
                                      "municipalityNo=" + QString::number(m), "--set",
                                      QString("starColor=") + kStarMark, "--set",
                                      "faintestMagnitude=" + QString::number(kFaintest), "-o", file});
                ASSERT_EQ(r.status, 0) << what << ": " << r.err;
                const View v = ReadView(file);
                ASSERT_EQ(static_cast<int>(v.stars.size()), catalogued) << what;
                ASSERT_EQ(v.window.size(), 361u) << what;

                // The relation the rings are printed for: only the drawing's own
                // rounding is left.
                const Comparison ring =
                    Compare(allSky, v, sky, place.latitude, RingSiderealTime(allSky, t, place.longitude));
                EXPECT_LT(ring.worst, 0.2) << what;
                // The real sky.
                const Comparison real =
                    Compare(allSky, v, sky, place.latitude, RealSiderealTime(t, place.longitude));
                EXPECT_LT(real.worst, 2.5) << what;
                EXPECT_GT(real.shown, catalogued / (allSky ? 4 : 10)) << what; // a real share of the sky is shown
                const double lead = std::remainder(RingSiderealTime(allSky, t, place.longitude) -
                                                       RealSiderealTime(t, place.longitude), 2 * M_PI) / kDeg;
                leadMin = std::min(leadMin, lead);
                leadMax = std::max(leadMax, lead);
                worstRing = std::max(worstRing, ring.worst);
                worstReal = std::max(worstReal, real.worst);
            }
        }
        std::printf("[--at] %s: stars on the wrong side of the window by at most %.3f deg against the rings' "
                    "relation, %.3f deg against the real sky (the rings lead it by %.2f to %.2f deg of hour angle)\n",
                    allSky ? "all-sky" : "southern", worstRing, worstReal, leadMin, leadMax);
    }
}

TEST(AssembledCli, RefusesMomentsThatCannotBeShown)
{
    struct Case {
        const char* at;
        const char* message;
    };
    const Case cases[] = {
        {"1999-12-31T23:59", "2000年から2050年までの日時にしてください（1999年は範囲外です）"},
        {"2051-01-01T00:00", "2000年から2050年までの日時にしてください（2051年は範囲外です）"},
        {"2025-02-29T12:00", "その日付はありません: 2025-02-29"},
        {"2100-02-29T12:00", "2000年から2050年までの日時にしてください（2100年は範囲外です）"},
        {"2025-04-31T12:00", "その日付はありません: 2025-04-31"},
        {"2025-13-01T12:00", "その日付はありません: 2025-13-01"},
        {"2025-01-01T24:00", "その時刻はありません: 24:00"},
        {"2025-01-01T12:60", "その時刻はありません: 12:60"},
        {"2025-1-1T12:00", "日時は YYYY-MM-DDTHH:MM の形で書いてください: 「2025-1-1T12:00」"},
        {"tomorrow", "日時は YYYY-MM-DDTHH:MM の形で書いてください: 「tomorrow」"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const CliRun r = Render({"--at", c.at, "-o", dir.filePath("x.png")});
        EXPECT_EQ(r.status, 2) << c.at;
        EXPECT_EQ(r.err, std::string("soranowa-render: --at: ") + c.message + "\n") << c.at;
        EXPECT_FALSE(QFile::exists(dir.filePath("x.png"))) << c.at;
    }
    // 29 February of a leap year is a date; so is 2000's (a leap year by the 400 rule).
    for (const char* at : {"2048-02-29T02:00", "2000-02-29T00:00"}) {
        const CliRun r = Render({"--at", at, "-o", dir.filePath("leap.trace")});
        EXPECT_EQ(r.status, 0) << at << ": " << r.err;
    }
}

TEST(AssembledCli, WritesEveryFormatOfOneVersion)
{
    QTemporaryDir dir;
    const CliRun png = Render({"--at", "2025-01-15T20:00", "-o", dir.filePath("v.png")});
    ASSERT_EQ(png.status, 0) << png.err;
    QImage image(dir.filePath("v.png"));
    EXPECT_EQ(image.size(), QSize(656, 656)); // the preview's picture at 8 cm
    for (const char* ext : {"pdf", "svg", "bmp"}) {
        const QString out = dir.filePath(QString("v.") + ext);
        const CliRun r = Render({"--at", "2025-01-15T20:00", "--version", "southern", "--target", "printer", "--dpi",
                              "100", "-o", out});
        ASSERT_EQ(r.status, 0) << ext << ": " << r.err;
        EXPECT_FALSE(r.out.empty()) << ext; // the file written is named
    }
    const CliRun both = Render({"--at", "2025-01-15T20:00", "--version", "both", "-o", dir.filePath("b.png")});
    EXPECT_EQ(both.status, 2);
}

} // namespace sn
