#include "DiscFixture.h"

#include "disc/DiscLayers.h"

namespace sn::test {
namespace {

struct GridTest : DiscFixture {
    GridTest()
    {
        s.gridColor = Rgb(0, 128, 0);
        s.equatorColor = Rgb(255, 0, 0);
        s.eclipticColor = Rgb(255, 128, 0);
    }
};

TEST_F(GridTest, HourLinesSolidEverySixHoursFromROver18ToTheRim)
{
    s.gridLineWidth = 2;
    DrawRaLines(s, ctx, true);
    const auto lines = Lines("line");
    ASSERT_EQ(lines.size(), 24u);
    // 0 h: from (324 + 272, 324) to (324 + 272/18 = 339.1 -> 339, 324).
    EXPECT_EQ(lines[0], "line 596 324 339 324 color=#008000 width=1 style=solid");
    // 6 h lies straight up: outer (324, 52).
    EXPECT_EQ(lines[6], "line 324 52 324 309 color=#008000 width=1 style=solid");
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(Attr(lines[i], "style"), i % 6 == 0 ? "solid" : "dot") << i;
    EXPECT_EQ(preview.DrawStyle(), kDot) << "the dotted pen stays for the next layer";

    UsePrinter();
    DrawRaLines(s, ctx, true);
    EXPECT_EQ(Attr(printer.Lines().at(1), "width"), "2");
    EXPECT_EQ(Attr(printer.Lines().at(1), "style"), "solid") << "a dotted 2 px pen draws solid";
}

TEST_F(GridTest, DeclinationCirclesEveryThirtyDegreesOnlyTheEquatorSolid)
{
    s.gridLineWidth = 5;
    preview.SetForeColor(kBlack);
    DrawDecCircles(s, ctx, true);
    const std::vector<std::string> want = {
        "circle 324 324 0 color=#008000 width=1 style=dot fill=none",
        "circle 324 324 45.333333 color=#008000 width=1 style=dot fill=none",
        "circle 324 324 90.666667 color=#008000 width=1 style=dot fill=none",
        "circle 324 324 136 color=#008000 width=1 style=solid fill=none",
        "circle 324 324 181.333333 color=#008000 width=1 style=dot fill=none",
        "circle 324 324 226.666667 color=#008000 width=1 style=dot fill=none",
    };
    EXPECT_EQ(preview.Lines(), want);
    EXPECT_EQ(preview.ForeColor(), s.gridColor);
}

TEST_F(GridTest, EquatorAndEclipticWidthsAndTheirSolidPen)
{
    struct Case {
        int w, preview;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {8, 3}, {9, 4}};
    for (const Case& c : cases) {
        s.gridLineWidth = c.w;
        UsePreview();
        preview.Clear();
        preview.SetDrawStyle(kDot); // as the grid layers leave it
        DrawEquator(s, ctx, true);
        DrawEcliptic(s, ctx, true);
        EXPECT_EQ(preview.Lines().at(0), "circle 324 324 136 color=#FF0000 width=" + std::to_string(c.preview) +
                                             " style=solid fill=none");
        EXPECT_EQ(Attr(preview.Lines().at(2), "width"), std::to_string(c.preview));
        EXPECT_EQ(Attr(preview.Lines().at(2), "style"), "solid");
        UsePrinter();
        printer.Clear();
        DrawEquator(s, ctx, true);
        EXPECT_EQ(Attr(printer.Lines().at(0), "width"), std::to_string(c.w));
    }
}

TEST_F(GridTest, EclipticIsNinetyDashesAfterADotInTheCurrentPenColour)
{
    preview.SetForeColor(s.gridColor); // left by the declination circles
    DrawEcliptic(s, ctx, true);
    const auto& all = preview.Lines();
    ASSERT_EQ(all.size(), 91u);
    // Longitude 0 is the vernal point: right ascension 0 on the equator circle.
    EXPECT_EQ(all[0], "pset 188 324 color=#008000 width=1");
    double nearest = 1e9, farthest = 0, nearestY = 0, nearestX = 0;
    for (std::size_t i = 1; i < all.size(); ++i) {
        ASSERT_EQ(all[i].substr(0, 5), "line ");
        EXPECT_EQ(Attr(all[i], "color"), "#FF8000");
        // The earlier end's y was rounded to a pixel when it was kept.
        EXPECT_EQ(Num(all[i], 4), std::round(Num(all[i], 4)));
        for (int e = 0; e < 2; ++e) {
            const double x = Num(all[i], 1 + 2 * e), y = Num(all[i], 2 + 2 * e);
            const double r = std::hypot(x - 324, y - 324);
            if (r < nearest)
                nearest = r, nearestX = x, nearestY = y;
            farthest = std::max(farthest, r);
        }
    }
    // Between declinations +23.5 and -23.5: radii 0.369 R and 0.631 R.
    EXPECT_NEAR(nearest, 0.3694 * 272, 0.6);
    EXPECT_NEAR(farthest, 0.6306 * 272, 0.6);
    // Northern extreme at 6 h, straight above the centre on the all-sky disc.
    EXPECT_NEAR(nearestX, 324, 1.0);
    EXPECT_LT(nearestY, 324);
    // The last dash ends where the dot is (longitude 360 = 0).
    EXPECT_EQ(Num(all.back(), 1), 188);
    EXPECT_EQ(Num(all.back(), 2), 324);

    // Without the declination circles the dot takes the date ring's black. The
    // southern disc mirrors the track: the 6 h point (+23.5, now the farthest from
    // the south pole at the centre) lies below the centre.
    preview.Clear();
    preview.SetForeColor(kBlack);
    DrawEcliptic(s, ctx, false);
    EXPECT_EQ(preview.Lines()[0], "pset 188 324 color=#000000 width=1");
    double farY = 0;
    for (std::size_t i = 1; i < preview.Lines().size(); ++i) {
        const std::string& l = preview.Lines()[i];
        if (std::hypot(Num(l, 1) - 324, Num(l, 2) - 324) > 0.63 * 272)
            farY = Num(l, 2);
    }
    EXPECT_GT(farY, 324);
}

} // namespace
} // namespace sn::test
