#include "DiscFixture.h"

#include "core/Numeric.h"
#include "disc/DiscLayers.h"
#include "disc/MilkyWayRandom.h"

namespace sn::test {
namespace {

struct MilkyWayTest : DiscFixture {
    MilkyWayTest()
    {
        s.milkyWayColor = Rgb(200, 200, 255);
        s.milkyWayDotWidth = 4;
        SeedMilkyWayRandomForTest(20240501);
    }
    // Largest distance of the dots from (px, py), and their count.
    std::pair<double, int> Spread(double px, double py)
    {
        double far = 0;
        const auto dots = Lines("pset");
        for (const std::string& l : dots)
            far = std::max(far, std::hypot(Num(l, 1) - px, Num(l, 2) - py));
        return {far, static_cast<int>(dots.size())};
    }
};

TEST_F(MilkyWayTest, APointOnTheEquatorCircleGetsItsWorkedCountAndScatter)
{
    // Preview R 272: 34 dots up to 13.35 px; printer R 1890: 348 dots up to 92.78 px.
    // Each dot is rounded to a pixel, so allow half a pixel's diagonal.
    DrawMilkyWay(s, ctx, Points({{136, 0, 0}}));
    auto [far, n] = Spread(324 - 136, 324);
    EXPECT_EQ(n, 34);
    EXPECT_LE(far, 13.35 + 0.71);
    EXPECT_GT(far, 8.0); // the scatter reaches well out, it is not a clump
    for (const std::string& l : Lines("pset"))
        EXPECT_EQ(Attr(l, "width"), "1") << "the preview ignores the dot width";

    UsePrinter();
    DrawMilkyWay(s, ctx, Points({{945, 0, 0}}));
    std::tie(far, n) = Spread(2245 - 945, 2245);
    EXPECT_EQ(n, 348);
    EXPECT_LE(far, 92.78 + 0.71);
    EXPECT_EQ(Attr(Lines("pset").at(0), "width"), "4");
    EXPECT_EQ(Attr(Lines("pset").at(0), "color"), "#C8C8FF");
}

TEST_F(MilkyWayTest, FartherPointsGetMoreAndWiderDots)
{
    DrawMilkyWay(s, ctx, Points({{0, 68, 0}}));
    const auto [nearFar, nearN] = Spread(324, 324 - 68);
    preview.Clear();
    DrawMilkyWay(s, ctx, Points({{0, 204, 0}}));
    const auto [farFar, farN] = Spread(324, 324 - 204);
    EXPECT_GT(farN, nearN);
    EXPECT_GT(farFar, nearFar);
}

TEST_F(MilkyWayTest, APointAtTheOppositePoleIsWellDefined)
{
    // On the rim sin z is about 1e-16: a stretch near 10^16 and a spray whose dots
    // lie beyond any integer. None of them is on the disc; the point inside still is.
    // (The sanitizer build reports any overflow on the way.)
    DrawMilkyWay(s, ctx, Points({{272, 0, 0}, {0, -272, 0}}));
    EXPECT_TRUE(Lines("pset").empty());
    DrawMilkyWay(s, ctx, Points({{272, 0, 0}, {136, 0, 0}}));
    EXPECT_EQ(Lines("pset").size(), 34u); // the worked count of an equator point
}

TEST_F(MilkyWayTest, NoDotOnOrBeyondTheRim)
{
    // 4 px inside the rim the stretch g = z / (2 sin z) is about 33: thousands of
    // dots, scattered far past the rim.
    const double R = 272, f = 268, z = kPi * f / R;
    const int n = static_cast<int>(std::floor(std::pow(z / (2 * std::sin(z)), 1.5) * 50));
    DrawMilkyWay(s, ctx, Points({{0, f, 0}, {-150, -230, 0}}));
    const auto dots = Lines("pset");
    ASSERT_FALSE(dots.empty());
    int nearRim = 0;
    for (const std::string& l : dots) {
        const double dx = Num(l, 1) - 324, dy = Num(l, 2) - 324;
        EXPECT_LT(dx * dx + dy * dy, R * R) << l;
        nearRim += dy < 0;
    }
    EXPECT_LT(nearRim, n) << "some dots past the rim must have been dropped";
    EXPECT_GT(nearRim, n / 10) << "the points inside the rim are kept";
}

TEST_F(MilkyWayTest, TheSequenceRunsOnBetweenRendersAndOnlyASeedRepeatsIt)
{
    const DiscPointArray p = Points({{136, 0, 0}});
    DrawMilkyWay(s, ctx, p);
    const std::string first = preview.Text();
    preview.Clear();
    DrawMilkyWay(s, ctx, p);
    EXPECT_NE(preview.Text(), first);
    preview.Clear();
    SeedMilkyWayRandomForTest(20240501);
    DrawMilkyWay(s, ctx, p);
    EXPECT_EQ(preview.Text(), first);
}

TEST(MilkyWayRandomTest, StaysInTheUnitInterval)
{
    SeedMilkyWayRandomForTest(7);
    double lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const double u = MilkyWayRandom();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
}

} // namespace
} // namespace sn::test
