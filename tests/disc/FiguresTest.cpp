/*
 * Checks dashed lines and constellation figures by the exact trace they leave on the recording
 * surface, so end points, drawing direction, colour, width and order all count. Figure strings
 * become FigureLines through Figures, go into DrawFigures with a row of stars, and come back as
 * preview.Lines(). Each test gets a fresh fixture, but the cases looped over within one test share
 * its settings and recorder, which must be cleared or set again between them.
 */
#include "DiscFixture.h"

#include "disc/DiscGeometry.h"
#include "disc/DiscLayers.h"

namespace sn::test {
namespace {

using DashedLineTest = DiscFixture;

TEST_F(DashedLineTest, DashesFrom8To16PixelsAndNothingUnder8)
{
    // Dashes cover 8 to 16 px of every 16, and one that would pass the end is left out: at length
    // 30 (x 130) the second would need 32 px. Each is traced from its far end back.
    struct Case {
        int x2;
        std::vector<std::string> lines;
    } cases[] = {
        {130, {"line 116 50 108 50 color=#FF0000 width=1 style=solid"}},
        {116, {"line 116 50 108 50 color=#FF0000 width=1 style=solid"}},
        {107, {}},
        {140, {"line 116 50 108 50 color=#FF0000 width=1 style=solid",
               "line 132 50 124 50 color=#FF0000 width=1 style=solid"}},
        {40, {"line 84 50 92 50 color=#FF0000 width=1 style=solid",
              "line 68 50 76 50 color=#FF0000 width=1 style=solid",
              "line 52 50 60 50 color=#FF0000 width=1 style=solid"}},
    };
    for (const Case& c : cases) {
        preview.Clear();
        DrawDashedLine(ctx, 100, 50, c.x2, 50, Rgb(255, 0, 0));
        EXPECT_EQ(preview.Lines(), c.lines) << "to x " << c.x2;
    }
}

struct FiguresTest : DiscFixture {
    // Stars 1..20 on a row 10 px apart, class 1; star 9 is class 4.
    DiscPointArray stars;
    FiguresTest()
    {
        std::vector<DiscPoint> p;
        for (int i = 1; i <= 20; ++i)
            p.push_back({static_cast<double>(i * 10), 0, 1});
        // Index 8 is star 9, as figure strings count from 1; class 4 lies beyond the limit of 3
        // set below.
        p[8].magnitude = 4;
        stars = Points(p);
        s.faintestMagnitude = 3;
        s.constellationLineColor = Rgb(0, 0, 255);
        s.constellationLineWidth = 3;
        s.showConstellationLines = true;
    }
    // Hides the fixture's Lines(kind), so recorded lines are read through preview.Lines() here.
    static FigureLines Lines(const std::vector<std::string>& l) { return Figures(l); }
};

TEST_F(FiguresTest, AFaintStarBreaksTheChain)
{
    // Star 9 costs both links that touch it, and the empty field in 12--15 breaks that chain too.
    // Star i lands at x 324 - 10 * i, so 20 is at 124 and 12 at 204.
    DrawFigures(s, ctx, stars, Lines({"5-9-12", "5-9-12-20", "12--15", "7", "3-4-"}));
    // Only 12-20 (from the current star 20 back to 12) and 3-4 are drawn.
    const std::vector<std::string> want = {
        "line 124 324 204 324 color=#0000FF width=2 style=solid",
        "line 284 324 294 324 color=#0000FF width=2 style=solid",
    };
    EXPECT_EQ(preview.Lines(), want);
}

TEST_F(FiguresTest, HorizontalSpreadOfROver3IsNeverDrawn)
{
    // R/3 = 90.67: a spread of 90 is drawn however tall, 91 never.
    const DiscPointArray p = Points({{0, 0, 1}, {90, 250, 1}, {0, 100, 1}, {91, 100, 1}});
    DrawFigures(s, ctx, p, Lines({"1-2", "3-4"}));
    ASSERT_EQ(preview.Lines().size(), 1u);
    EXPECT_EQ(preview.Lines()[0], "line 234 74 324 324 color=#0000FF width=2 style=solid");
}

TEST_F(FiguresTest, EachKindOfLineFollowsItsOwnSwitch)
{
    const FigureLines l = Lines({"=1-3", "5-7"});
    struct Case {
        bool lines, triangles;
        std::vector<std::string> want;
    } cases[] = {
        {true, false, {"line 254 324 274 324 color=#0000FF width=2 style=solid"}},
        // Dashed from the current star 3 (x 294) toward star 1 (x 314): the dash 8-16
        // px out; the dotted pen
        // shows only at width 1.
        {false, true, {"line 310 324 302 324 color=#0000FF width=2 style=solid"}},
    };
    for (const Case& c : cases) {
        preview.Clear();
        s.showConstellationLines = c.lines;
        s.showGreatTriangles = c.triangles;
        DrawFigures(s, ctx, stars, l);
        EXPECT_EQ(preview.Lines(), c.want);
        EXPECT_EQ(preview.DrawStyle(), kSolid);
    }
    // The last case left only the triangles switched on, so the first line is the dash of =1-3.
    s.constellationLineWidth = 1;
    preview.Clear();
    DrawFigures(s, ctx, stars, l);
    EXPECT_EQ(preview.Lines().at(0), "line 310 324 302 324 color=#0000FF width=1 style=dot");
}

TEST_F(FiguresTest, WidthIsScaledOnThePreviewOnly)
{
    // The preview widths follow w / 3 + 1 in whole numbers: 5 gives 2, 6 gives 3.
    struct Case {
        int w, preview;
    } cases[] = {{1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {8, 3}, {9, 4}};
    for (const Case& c : cases) {
        s.constellationLineWidth = c.w;
        UsePreview();
        // Without figures no line is traced, yet the pen width must still be set.
        DrawFigures(s, ctx, stars, Lines({}));
        EXPECT_EQ(preview.DrawWidth(), c.preview) << c.w;
        UsePrinter();
        DrawFigures(s, ctx, stars, Lines({}));
        EXPECT_EQ(printer.DrawWidth(), c.w);
    }
}

TEST_F(FiguresTest, AStarNumberOutsideTheCatalogueIsAnError)
{
    EXPECT_THROW(DrawFigures(s, ctx, stars, Lines({"1-21"})), std::out_of_range);
}

} // namespace
} // namespace sn::test
