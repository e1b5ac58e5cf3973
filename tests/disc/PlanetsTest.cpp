#include "DiscFixture.h"

#include "data/DataFiles.h"
#include "disc/DiscGeometry.h"
#include "disc/DiscLayers.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace sn::test {
namespace {

// The series as a render reads them, from the files the test wrote.
PlanetSeriesTerms SeriesOf(Planet p) { return ReadPlanetSeries(PlanetOf(p).seriesStem); }

using Dates = std::vector<std::pair<int, int>>;

MonthFlags Flags(std::initializer_list<int> months)
{
    MonthFlags f{};
    for (int m : months)
        f[m] = true;
    return f;
}

TEST(PlanetDatesTest, MonthsAndDaysOfTheMarks)
{
    struct Case {
        int year, month, day;
        MonthFlags flags;
        Dates want;
    } cases[] = {
        {2001, 0, 15, Flags({3, 7}), {{3, 15}, {7, 15}}},
        {2001, 0, 15, Flags({}), {}},
        {2001, 5, 15, Flags({1, 2}), {{5, 1}, {5, 31}}},
        {2001, 5, 15, Flags({}), {{5, 1}, {5, 31}}},
        {2000, 2, 1, Flags({}), {{2, 1}, {2, 29}}},
        {2001, 2, 1, Flags({}), {{2, 1}, {2, 28}}},
        {2004, 2, 1, Flags({}), {{2, 1}, {2, 29}}},
        {2100, 2, 1, Flags({}), {{2, 1}, {2, 28}}},
        {2001, 4, 1, Flags({}), {{4, 1}, {4, 30}}},
        {2001, 12, 1, Flags({}), {{12, 1}, {12, 31}}},
        // Day 31 of a flagged 30-day month stays day 31; the series places it on
        // the 1st of the next month.
        {2001, 0, 31, Flags({4, 6}), {{4, 31}, {6, 31}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanetDates(c.year, c.month, c.day, c.flags), c.want) << c.year << "-" << c.month;
}

// A data folder whose series put every planet at a fixed direction, or let the
// right ascension run 10 degrees a day.
struct PlanetsTest : DiscFixture {
    std::filesystem::path saved = DataRoot();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("sn-planets-" + std::to_string(::getpid()));
    PlanetsTest()
    {
        std::filesystem::create_directories(dir / "DATA");
        SetDataRoot(dir);
        s.venusColor = Rgb(255, 255, 0);
        s.saturnColor = Rgb(0, 255, 255);
        s.planetFontSize = 6;
        s.planetLineWidth = 5;
    }
    ~PlanetsTest() override
    {
        SetDataRoot(saved);
        std::filesystem::remove_all(dir);
    }
    void Series(const std::string& planet, const std::string& u, const std::string& v)
    {
        const std::pair<std::string, std::string> files[] = {{"U", u}, {"V", v}, {"W", ""}};
        for (const auto& [c, terms] : files)
            std::ofstream(dir / "DATA" / (planet + c + ".DAT")) << "test series\r\n" << terms;
    }
};

TEST_F(PlanetsTest, AMarkAtRightAscensionZeroAndItsLabel)
{
    // U = 1, V = 0: alpha = 0, delta = 0, on the equator circle left of the centre.
    Series("VENUS", "1,1,0,0,0\r\n", "");
    Series("SATURN", "1,1,0,0,0\r\n", "");
    preview.SetFillStyle(kFillSolid); // as filled stars leave it
    DrawPlanetPositions(s, ctx, kVenus, 2001, 5, 1, Flags({}), true, SeriesOf(kVenus));
    const auto lines = preview.Lines();
    ASSERT_EQ(lines.size(), 6u); // two marks of two circles and a label each
    // s = round(7 * 272 / 400) = 5, hf = 8; h = pi: the label runs left, upside
    // down (rho 1800), from (188 - 1, 324 + 4).
    EXPECT_EQ(lines[0], "circle 188 324 5 color=#FFFF00 width=2 style=solid fill=none");
    EXPECT_EQ(lines[2], "text 187 328 size=6 h=8 w=4 esc=1800 face=\"ＭＳ ゴシック\" color=#FFFF00 \" 5月 1日\"");
    EXPECT_EQ(TextOf(lines[5]), " 5月 31日");

    // Saturn's label starts from its reduced size 4: 4 - 8/2.2 rounds to 0.
    preview.Clear();
    s.edoEra = s.kanjiDateTime = true;
    DrawPlanetPositions(s, ctx, kSaturn, 2001, 0, 1, Flags({8}), true, SeriesOf(kSaturn));
    ASSERT_EQ(preview.Lines().size(), 3u);
    EXPECT_EQ(preview.Lines()[0], "circle 188 324 4 color=#00FFFF width=2 style=solid fill=none");
    EXPECT_EQ(preview.Lines()[2], "text 188 328 size=6 h=8 w=4 esc=1800 face=\"ＭＳ ゴシック\" color=#00FFFF \" 8月\"");
}

TEST_F(PlanetsTest, TheClassPresetRaisesTheDatesToEightPointsAndPlacesThemByThatHeight)
{
    Series("VENUS", "1,1,0,0,0\r\n", "");
    s.largeText = true;
    DrawPlanetPositions(s, ctx, kVenus, 2001, 0, 1, Flags({1}), true, SeriesOf(kVenus));
    // hf = 160 div 15 = 10: ox = round(-(5 - 10/2.2)) = 0, oy = round(10/2) = 5.
    EXPECT_EQ(Lines("text").at(0), "text 188 329 size=8 h=11 w=5 esc=1800 face=\"ＭＳ ゴシック\" color=#FFFF00 \" 1月\"");
}

TEST_F(PlanetsTest, LabelsRunOutwardOnBothDiscs)
{
    // U = 0, V = 1: alpha = 6 h. All-sky: above the centre, label up (rho 900);
    // southern: mirrored below the centre, label down (rho -900).
    Series("VENUS", "", "1,1,0,0,0\r\n");
    DrawPlanetPositions(s, ctx, kVenus, 2001, 0, 1, Flags({1}), true, SeriesOf(kVenus));
    EXPECT_EQ(Lines("circle").at(0).substr(0, 18), "circle 324 188 5 c");
    EXPECT_EQ(Lines("text").at(0).substr(0, 28), "text 320 187 size=6 h=8 w=4 ");
    EXPECT_EQ(Attr(Lines("text").at(0), "esc"), "900");
    preview.Clear();
    DrawPlanetPositions(s, ctx, kVenus, 2001, 0, 1, Flags({1}), false, SeriesOf(kVenus));
    EXPECT_EQ(Lines("circle").at(0).substr(0, 18), "circle 324 460 5 c");
    EXPECT_EQ(Lines("text").at(0).substr(0, 28), "text 328 461 size=6 h=8 w=4 ");
    EXPECT_EQ(Attr(Lines("text").at(0), "esc"), "-900");
}

TEST_F(PlanetsTest, Day31OfA30DayMonthIsPlacedOnTheFirstOfTheNext)
{
    // alpha = 3652500 degrees per century: 100 degrees a day, so a day off shows.
    const std::string u = "1,1,0,3652500,0\r\n", v = "1,1,0,3652500,-90\r\n";
    Series("VENUS", u, v);
    DrawPlanetPositions(s, ctx, kVenus, 2001, 0, 31, Flags({4}), true, SeriesOf(kVenus));
    const std::string april31 = Lines("circle").at(0);
    const std::string label = TextOf(Lines("text").at(0));
    preview.Clear();
    DrawPlanetPositions(s, ctx, kVenus, 2001, 0, 1, Flags({5}), true, SeriesOf(kVenus));
    EXPECT_EQ(Lines("circle").at(0), april31);
    EXPECT_EQ(label, " 4月");
    preview.Clear();
    DrawPlanetPositions(s, ctx, kVenus, 2001, 0, 30, Flags({4}), true, SeriesOf(kVenus));
    EXPECT_NE(Lines("circle").at(0), april31);
}

TEST_F(PlanetsTest, WidthScalesOnThePrinter)
{
    Series("VENUS", "1,1,0,0,0\r\n", "");
    UsePrinter();
    DrawPlanetPositions(s, ctx, kVenus, 2001, 0, 1, Flags({1}), true, SeriesOf(kVenus));
    // R 1890: s = round(33.075) = 33; text h = 6 * 20 / 2 = 60.
    EXPECT_EQ(printer.Lines().at(0), "circle 1300 2245 33 color=#FFFF00 width=5 style=solid fill=none");
    EXPECT_EQ(Attr(printer.Lines().at(2), "h"), "60");
}

TEST_F(PlanetsTest, EachPlanetReadsItsOwnSeriesAndDrawsInItsOwnColour)
{
    // Planet j at right ascension j * 6 h: U = cos, V = sin of it.
    const char* const uv[][2] = {{"1,1,0,0,0\r\n", ""}, {"", "1,1,0,0,0\r\n"},
                                 {"1,-1,0,0,0\r\n", ""}, {"", "1,-1,0,0,0\r\n"}};
    const Color colours[] = {Rgb(1, 0, 0), Rgb(0, 2, 0), Rgb(0, 0, 3), Rgb(4, 4, 0)};
    for (std::size_t j = 0; j < kPlanets.size(); ++j) {
        Series(kPlanets[j].seriesStem, uv[j][0], uv[j][1]);
        s.*kPlanets[j].color = colours[j];
    }
    // Venus at 0 h left of the centre, Mars above, Jupiter right, Saturn (its size
    // 4 drawn) below; each circle in its own colour.
    const std::string want[] = {"circle 188 324 5 color=#010000", "circle 324 188 5 color=#000200",
                                "circle 460 324 5 color=#000003", "circle 324 460 4 color=#040400"};
    for (std::size_t j = 0; j < kPlanets.size(); ++j) {
        preview.Clear();
        DrawPlanetPositions(s, ctx, kPlanets[j].planet, 2001, 0, 1, Flags({1}), true, SeriesOf(kPlanets[j].planet));
        EXPECT_EQ(Lines("circle").at(0).substr(0, want[j].size()), want[j]) << kPlanets[j].seriesStem;
        EXPECT_EQ(Attr(Lines("text").at(0), "color"), want[j].substr(want[j].size() - 7)) << kPlanets[j].seriesStem;
    }
}

TEST_F(PlanetsTest, APrinterFinerThan2880DpiSetsLabelsByTheirDrawnHeight)
{
    // 0.25 twips per pixel rounds to 0; the text is sized with 1: hf = 120 for 6 points.
    Series("VENUS", "1,1,0,0,0\r\n", "");
    RecordingSurface fine{0.25};
    ctx.surface = &fine;
    ctx.toPrinter = true;
    ctx.discRadius = 18144;
    ctx.centerX = ctx.centerY = 21547;
    DrawPlanetPositions(s, ctx, kVenus, 2001, 0, 1, Flags({1}), true, SeriesOf(kVenus));
    ASSERT_EQ(fine.Lines().size(), 3u);
    // s = round(317.52) = 318; the label starts 318 - 120/2.2 out, 60 px across.
    EXPECT_EQ(fine.Lines()[0], "circle 12475 21547 318 color=#FFFF00 width=5 style=solid fill=none");
    EXPECT_EQ(fine.Lines()[2],
              "text 12212 21607 size=6 h=120 w=60 esc=1800 face=\"ＭＳ ゴシック\" color=#FFFF00 \" 1月\"");
}

} // namespace
} // namespace sn::test
