/*
 * Pins the star dots two ways: the radius function alone, then the exact circle calls that
 * DrawStars records on a page and on a printer.
 */
#include "DiscFixture.h"

#include "disc/DiscGeometry.h"
#include "disc/DiscLayers.h"

namespace sn::test {
namespace {

TEST(StarRadius, GrowsOneStepOfROver400PerClass)
{
    struct Case {
        // Each expected radius is (6 - m) * R / 400, rounded: class 3 at R = 1890 gives 14.175, so
        // 14.
        int m, r272, r1890;
    } cases[] = {{-1, 5, 33}, {0, 4, 28}, {1, 3, 24}, {2, 3, 19}, {3, 2, 14}, {4, 1, 9}, {5, 1, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(StarDotRadius(272, c.m), c.r272) << c.m;
        EXPECT_EQ(StarDotRadius(1890, c.m), c.r1890) << c.m;
    }
}

using StarsTest = DiscFixture;

TEST_F(StarsTest, DrawsDownToTheFaintestClassAtRoundedPagePoints)
{
    s.starColor = Rgb(255, 255, 0);
    s.faintestMagnitude = 3;
    // 1.5 and 2.5 round to even: page x 324 - 1.5 = 322.5 -> 322; 324 - (-2.5) = 326.5 -> 326.
    const DiscPointArray stars = Points({{1.5, 0, -1}, {-2.5, 100, 3}, {10, 10, 4}, {20, 20, 6}});
    DrawStars(s, ctx, stars);
    const std::vector<std::string> want = {
        "circle 322 324 5 color=#FFFF00 width=1 style=solid fill=none",
        "circle 326 224 2 color=#FFFF00 width=1 style=solid fill=none",
    };
    EXPECT_EQ(Rec().Lines(), want);
}

TEST_F(StarsTest, FillsOnlyWhenAskedAndKeepsTheInheritedWidth)
{
    s.starColor = Rgb(255, 255, 255);
    s.faintestMagnitude = 5;
    const DiscPointArray stars = Points({{0, 0, 1}});
    UsePrinter();
    printer.SetDrawWidth(3); // left by figure lines of width 3
    // The dotted style must not reach the outlines: both circles come out solid, and the printer
    // stays solid afterwards, while width 3 carries through.
    printer.SetDrawStyle(kDot);
    DrawStars(s, ctx, stars);
    s.fillStars = true;
    DrawStars(s, ctx, stars);
    const std::vector<std::string> want = {
        "circle 2245 2245 24 color=#FFFFFF width=3 style=solid fill=none",
        "circle 2245 2245 24 color=#FFFFFF width=3 style=solid fill=#FFFFFF",
    };
    EXPECT_EQ(printer.Lines(), want);
    EXPECT_EQ(printer.DrawStyle(), kSolid);
}

} // namespace
} // namespace sn::test
