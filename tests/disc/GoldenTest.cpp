// Whole discs of a reduced catalogue, every layer but the planets, compared with
// the traces kept in golden/. After an intended change, regenerate them with
// SORANOWA_UPDATE_GOLDEN=1 and review the diff.
#include "DiscFixture.h"

#include "astro/Projection.h"
#include "core/Numeric.h"
#include "disc/DiscLayers.h"
#include "disc/MilkyWayRandom.h"

#include <cstdlib>
#include <fstream>

namespace sn::test {
namespace {

SkyArray Sky(const std::vector<SkyRecord>& r) { return SkyArray(r); }

double Hours(double h) { return h * kPi / 12; }
double Deg(double d) { return d * kPi / 180; }

// The summer triangle, Orion's belt and shoulders, the Pleiades and one southern star.
const SkyArray kStars = Sky({
    {0, Hours(18.6156), Deg(38.78)},   // 1 Vega
    {1, Hours(20.6906), Deg(45.28)},   // 2 Deneb
    {1, Hours(19.8464), Deg(8.87)},    // 3 Altair
    {0, Hours(5.9194), Deg(7.41)},     // 4 Betelgeuse
    {2, Hours(5.6036), Deg(-1.20)},    // 5 Alnilam
    {2, Hours(5.5333), Deg(-0.30)},    // 6 Mintaka
    {2, Hours(5.6794), Deg(-1.94)},    // 7 Alnitak
    {0, Hours(5.2422), Deg(-8.20)},    // 8 Rigel
    {3, Hours(3.7911), Deg(24.11)},    // 9 Pleiades
    {1, Hours(6.3992), Deg(-52.70)},   // 10 Canopus
    {5, Hours(0.1), Deg(89.0)},        // 11 near the pole, faint
});
const SkyArray kMilkyWay = Sky({{0, Hours(20.5), Deg(40)}, {0, Hours(19.5), Deg(10)}, {0, Hours(6.5), Deg(-20)}});

FigureLines FigureLinesOfTheSky()
{
    return Figures({"4-5-8", "6-5-7", "=1-2-3-1"});
}

NameArray Names()
{
    const std::vector<NameRecord> r = {{4, "TR", 10, 0, "オリオン"}, {9, "B", 8, 3, "プレアデス星団"},
                                       {1, "L", 12, 99, "夏の大三角"}, {10, "R", 10, 1, "カノープス"}};
    return NameArray(r);
}

struct GoldenTest : DiscFixture {
    GoldenTest()
    {
        s.year = 2001;
        s.faintestMagnitude = 4;
        s.starColor = kWhite;
        s.nameColor = Rgb(255, 255, 0);
        s.constellationLineColor = Rgb(0, 200, 255);
        s.milkyWayColor = Rgb(180, 180, 255);
        s.gridColor = Rgb(0, 160, 0);
        s.equatorColor = Rgb(255, 0, 0);
        s.eclipticColor = Rgb(255, 160, 0);
        s.constellationLineWidth = 3;
        s.gridLineWidth = 2;
        s.milkyWayDotWidth = 3;
        s.nameFontSize = 9;
        s.showGreatTriangles = true;
        s.showConstellationLines = true;
    }
    // The pipeline's order for one disc: date ring, Milky Way, grid, equator,
    // ecliptic, figures, stars, names.
    std::string Render(bool allSky, bool milkyWay)
    {
        Rec().Clear();
        Rec().SetDrawWidth(ctx.toPrinter ? 2 : 1);
        SeedMilkyWayRandomForTest(1);
        DrawDateRing(s, ctx, allSky, ctx.margin);
        if (milkyWay)
            DrawMilkyWay(s, ctx, ProjectRecords(allSky, ctx.discRadius, kMilkyWay));
        DrawRaLines(s, ctx, allSky);
        DrawDecCircles(s, ctx, allSky);
        DrawEquator(s, ctx, allSky);
        DrawEcliptic(s, ctx, allSky);
        const DiscPointArray stars = ProjectRecords(allSky, ctx.discRadius, kStars);
        DrawFigures(s, ctx, stars, FigureLinesOfTheSky());
        DrawStars(s, ctx, stars);
        DrawNames(s, ctx, allSky, Names(), stars, kStars);
        return Rec().Text();
    }
    void Compare(const std::string& name, const std::string& got)
    {
        const std::string path = std::string(SORANOWA_SOURCE_DIR) + "/tests/disc/golden/" + name;
        if (std::getenv("SORANOWA_UPDATE_GOLDEN")) {
            std::ofstream(path, std::ios::binary) << got;
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "missing " << path;
        const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Report the first differing line rather than two pages of text.
        std::istringstream a(got), b(want);
        std::string la, lb;
        for (int line = 1; std::getline(b, lb); ++line) {
            ASSERT_TRUE(static_cast<bool>(std::getline(a, la))) << name << ": trace ends before line " << line;
            ASSERT_EQ(la, lb) << name << " line " << line;
        }
        EXPECT_FALSE(static_cast<bool>(std::getline(a, la))) << name << ": extra lines from " << la;
    }
};

TEST_F(GoldenTest, AllSkyPreview) { Compare("allsky-preview.trace", Render(true, true)); }

TEST_F(GoldenTest, SouthernPrinter)
{
    UsePrinter();
    s.fillStars = true;
    Compare("southern-printer.trace", Render(false, false));
}

// Placing the labels first moves only those that collide where their rules put them:
// of this sky's names only プレアデス星団, whose rule sets it on オリオン; the others
// land exactly where DrawNames puts them, on both discs and both targets.
TEST_F(GoldenTest, PlacingMovesOnlyTheLabelsThatCollide)
{
    for (const bool printer : {false, true}) {
        if (printer)
            UsePrinter();
        for (const bool allSky : {true, false}) {
            const DiscPointArray stars = ProjectRecords(allSky, ctx.discRadius, kStars);
            Rec().Clear();
            Rec().SetDrawWidth(1);
            DrawNames(s, ctx, allSky, Names(), stars, kStars);
            const std::vector<std::string> ruled = Rec().Lines();

            std::vector<DiscText> names = NameTexts(s, ctx, allSky, Names(), stars, kStars);
            PlanetMarkSet marks;
            EXPECT_TRUE(PlaceDiscTexts(s, ctx, stars, FigureLinesOfTheSky(), names, marks)
                            .empty());
            Rec().Clear();
            DrawNameTexts(s, ctx, names);
            const std::vector<std::string> placed = Rec().Lines();
            ASSERT_EQ(placed.size(), ruled.size());
            for (std::size_t i = 0; i < ruled.size(); ++i)
                EXPECT_EQ(placed[i] == ruled[i], TextOf(ruled[i]) != "プレアデス星団")
                    << "printer " << printer << " all-sky " << allSky << ": " << placed[i];
        }
    }
}

} // namespace
} // namespace sn::test
