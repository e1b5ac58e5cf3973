/*
 * Checks the planet symbols by their trace: a recording surface takes the drawing calls, and each
 * test compares the lines it wrote, which pins centre, radius, colour, pen, arc, aspect and
 * drawing order. The fixture sets pen width and fill once; colour and size go in as arguments. The
 * returned size is checked too, because Saturn's differs from the one given.
 */
#include "disc/PlanetSymbols.h"
#include "platform/RecordingSurface.h"

#include <gtest/gtest.h>

namespace sn {
namespace {

struct SymbolFixture : ::testing::Test {
    RecordingSurface rec;
    RenderContext ctx;
    SymbolFixture()
    {
        // The context only points at the recorder, so the fixture holds both.
        ctx.surface = &rec;
        rec.SetDrawWidth(2);
        rec.SetFillStyle(kFillTransparent);
    }
};

constexpr Color kRed = Rgb(255, 0, 0);

TEST_F(SymbolFixture, VenusIsACircleAndItsLowerHalfEllipse)
{
    EXPECT_EQ(DrawVenusSymbol(ctx, 100, 50, kRed, 5), 5); // drawn at the size given
    const std::vector<std::string> want = {
        "circle 100 50 5 color=#FF0000 width=2 style=solid fill=none",
        "circle 100 50 5 color=#FF0000 width=2 style=solid fill=none arc=3.141593,0 aspect=0.8",
    };
    EXPECT_EQ(rec.Lines(), want);
}

TEST_F(SymbolFixture, MarsArcsSitOnTheRoundedOffsets)
{
    // s = 10: d = round(8.66) = 9, g = round(5) = 5; ellipse at x + 10/1.8.
    EXPECT_EQ(DrawMarsSymbol(ctx, 100, 50, kRed, 10), 10); // drawn at the size given
    // The first arc is centred on (x + d, y - g) = (109, 45), the second on (x, y + s) = (100,
    // 60); the ellipse's centre stays unrounded.
    const std::vector<std::string> want = {
        "circle 100 50 10 color=#FF0000 width=2 style=solid fill=none",
        "circle 105.555556 50 4 color=#FF0000 width=2 style=solid fill=none aspect=2",
        "circle 109 45 12 color=#FF0000 width=2 style=solid fill=none arc=2.827433,4.39823",
        "circle 100 60 8 color=#FF0000 width=2 style=solid fill=none arc=0.628319,2.513274",
    };
    EXPECT_EQ(rec.Lines(), want);
}

TEST_F(SymbolFixture, JupiterChordsEndOnTheCircle)
{
    // s = 10: c = round(3.09) = 3, f = round(9.51) = 10; ellipse at y + 10/3.
    EXPECT_EQ(DrawJupiterSymbol(ctx, 100, 50, kRed, 10), 10); // drawn at the size given
    // The chords stand at x + c and x - c and run from y - f to y + f. The ellipse is centred on
    // the left one.
    const std::vector<std::string> want = {
        "circle 100 50 10 color=#FF0000 width=2 style=solid fill=none",
        "line 103 40 103 60 color=#FF0000 width=2 style=solid",
        "line 97 40 97 60 color=#FF0000 width=2 style=solid",
        "circle 97 53.333333 4.545455 color=#FF0000 width=2 style=solid fill=none aspect=1.8",
    };
    EXPECT_EQ(rec.Lines(), want);
}

TEST_F(SymbolFixture, SaturnDrawsAFifthSmallerAndReturnsThatSize)
{
    // Four fifths of the given size, rounded: 4 gives 3.2 and is drawn as 3.
    struct Case {
        int given, drawn;
    } cases[] = {{5, 4}, {4, 3}, {10, 8}, {35, 28}};
    for (const Case& c : cases) {
        // Drops the previous case's lines, so indices 0 and 1 below belong to this case; pen width
        // and fill survive it.
        rec.Clear();
        EXPECT_EQ(DrawSaturnSymbol(ctx, 100, 50, kRed, c.given), c.drawn) << c.given;
        ASSERT_EQ(rec.Lines().size(), 2u);
        EXPECT_EQ(rec.Lines()[0], "circle 100 50 " + std::to_string(c.drawn) +
                                      " color=#FF0000 width=2 style=solid fill=none");
        // The ellipse follows the drawn size, not the given one: 5 is drawn as 4, so its radius is
        // 6.
        EXPECT_EQ(rec.Lines()[1], "circle 100 50 " + TraceNumber(1.5 * c.drawn) +
                                      " color=#FF0000 width=2 style=solid fill=none arc=0.628319,5.654867 aspect=2");
    }
}

} // namespace
} // namespace sn
