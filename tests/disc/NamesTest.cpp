#include "DiscFixture.h"

#include "core/Numeric.h"
#include "disc/DiscLayers.h"

namespace sn::test {
namespace {

struct NamesTest : DiscFixture {
    // Star 1: right ascension 0, declination 0, so 136 px left of the centre on
    // both discs (page 188, 324). Star 2: right ascension 6 h, all-sky above the centre.
    DiscPointArray stars = Points({{136, 0, 1}, {0, 136, 1}});
    SkyArray records = {SkyRecord{}, SkyRecord{0, kPi / 2, 0}};
    NamesTest()
    {
        s.nameColor = Rgb(255, 255, 0);
        s.nameFontSize = 9; // h = 12 on the 15-twip screen
        s.faintestMagnitude = 5;
    }
    static NameArray Names(const std::vector<NameRecord>& r) { return NameArray(r); }
    std::string Draw(bool allSky, const std::vector<NameRecord>& r)
    {
        preview.Clear();
        DrawNames(s, ctx, allSky, Names(r), stars, records);
        return preview.Text();
    }
};

TEST_F(NamesTest, EightPlacementsAroundAStarAtRightAscensionZero)
{
    // G = round(10 * 272 / 400) = 7; a four-character label is 48 px long. At
    // alpha = 0 the text runs down the page (rho = -900) with its top to the right,
    // toward the centre; "T" has Xo = -24, Yo = 19.
    struct Case {
        const char* code;
        int x, y;
    } cases[] = {{"R", 194, 331}, {"TR", 205, 329}, {"T", 207, 300}, {"TL", 205, 271},
                 {"L", 194, 269}, {"BL", 183, 271}, {"B", 181, 300}, {"BR", 183, 329}};
    for (const Case& c : cases) {
        const std::string want = "text " + std::to_string(c.x) + " " + std::to_string(c.y) +
                                 " size=9 h=12 w=6 esc=-900 face=\"ＭＳ ゴシック\" color=#FFFF00 \"おうし座\"\n";
        EXPECT_EQ(Draw(true, {{1, c.code, 10, 1, "おうし座"}}), want) << c.code;
    }
}

TEST_F(NamesTest, TheSouthernFrameTurnsTheTopAwayFromTheCentre)
{
    // Same star, same record: rho = +900, the text runs up the page with its top
    // to the left, away from the centre; the box spans x 169..181, its lower edge
    // G = 7 px left of the star at x 188.
    EXPECT_EQ(Draw(false, {{1, "T", 10, 1, "おうし座"}}),
              "text 169 348 size=9 h=12 w=6 esc=900 face=\"ＭＳ ゴシック\" color=#FFFF00 \"おうし座\"\n");
    // 6 h: all-sky rho = round((-90 - 90) * 10), southern round((90 + 90) * 10).
    EXPECT_EQ(Attr(Draw(true, {{2, "R", 10, 1, "A"}}), "esc"), "-1800");
    EXPECT_EQ(Attr(Draw(false, {{2, "R", 10, 1, "A"}}), "esc"), "1800");
}

TEST_F(NamesTest, RecordsAreDrawnLastFirstAndAnUnknownCodeKeepsTheLastOffset)
{
    const std::vector<std::string> lines = [&] {
        Draw(true, {{1, "X", 10, 1, "後"}, {1, "R", 10, 1, "先"}, {1, "r", 10, 1, "小"}});
        return preview.Lines();
    }();
    ASSERT_EQ(lines.size(), 3u);
    // "r" is drawn first: no label before it, so offset (0, 0): the star's own point.
    EXPECT_EQ(TextOf(lines[0]), "小");
    EXPECT_EQ(Fields(lines[0])[1] + " " + Fields(lines[0])[2], "188 324");
    EXPECT_EQ(TextOf(lines[1]), "先");
    EXPECT_EQ(Fields(lines[1])[1] + " " + Fields(lines[1])[2], "194 331");
    EXPECT_EQ(TextOf(lines[2]), "後");
    EXPECT_EQ(Fields(lines[2])[1] + " " + Fields(lines[2])[2], "194 331");
}

TEST_F(NamesTest, MagnitudeAndGreatTriangleFilter)
{
    const std::vector<NameRecord> r = {{1, "R", 10, 0, "零"}, {1, "R", 10, 3, "三"}, {1, "R", 10, 99, "夏の大三角"}};
    struct Case {
        int faintest;
        bool triangles;
        std::vector<std::string> texts;
    } cases[] = {{0, false, {"零"}}, {3, false, {"三", "零"}}, {0, true, {"夏の大三角", "零"}},
                 {5, true, {"夏の大三角", "三", "零"}}};
    for (const Case& c : cases) {
        s.faintestMagnitude = c.faintest;
        s.showGreatTriangles = c.triangles;
        Draw(true, r);
        std::vector<std::string> got;
        for (const std::string& l : preview.Lines())
            got.push_back(TextOf(l));
        EXPECT_EQ(got, c.texts) << c.faintest << c.triangles;
    }
}

TEST_F(NamesTest, OnlyTheTwoClusterNamesAreNarrowAndTheFaceFollowsBothSwitches)
{
    Draw(true, {{1, "R", 10, 1, "プレアデス星団"}, {1, "R", 10, 1, "ヒアデス星団"}, {1, "R", 10, 1, "プレアデス星団付近"}});
    ASSERT_EQ(preview.Lines().size(), 3u);
    EXPECT_EQ(Attr(preview.Lines()[0], "w"), "6");
    EXPECT_EQ(Attr(preview.Lines()[1], "w"), "4");
    EXPECT_EQ(Attr(preview.Lines()[2], "w"), "4");

    s.edoFontName = "ＤＦ行書体";
    struct Case {
        bool edo, kanji;
        const char* face;
    } cases[] = {{true, false, "ＭＳ ゴシック"}, {false, true, "ＭＳ ゴシック"}, {true, true, "ＤＦ行書体"}};
    for (const Case& c : cases) {
        s.edoEra = c.edo;
        s.kanjiDateTime = c.kanji;
        EXPECT_EQ(Attr(Draw(true, {{1, "R", 10, 1, "昴"}}), "face"), c.face);
    }
}

TEST_F(NamesTest, TheClassPresetRaisesSmallNamesToEightPoints)
{
    struct Case {
        bool large;
        int size, drawn;
    } cases[] = {{false, 4, 4}, {true, 4, 8}, {true, 7, 8}, {true, 8, 8}, {true, 12, 12}};
    for (const Case& c : cases) {
        s.largeText = c.large;
        s.nameFontSize = c.size;
        EXPECT_EQ(Attr(Draw(true, {{1, "R", 10, 1, "星"}}), "size"), std::to_string(c.drawn)) << c.large << c.size;
    }
}

TEST_F(NamesTest, PrinterHeightAndGapScaleWithTheDisc)
{
    UsePrinter(); // twips per pixel 2.4 rounds to 2: h = 90
    stars = Points({{945, 0, 1}});
    // G = round(10 * 1890 / 400) = round(47.25) = 47; "R": Xo = 47, Yo = 45.
    Draw(true, {{1, "R", 10, 1, "星"}});
    ASSERT_EQ(printer.Lines().size(), 1u);
    EXPECT_EQ(printer.Lines()[0],
              "text 1345 2292 size=9 h=90 w=45 esc=-900 face=\"ＭＳ ゴシック\" color=#FFFF00 \"星\"");
}

TEST_F(NamesTest, APrinterFinerThan2880DpiPlacesLabelsByTheirDrawnHeight)
{
    // 0.25 twips per pixel rounds to 0; the text is sized with 1: h = 180 for 9 points.
    RecordingSurface fine{0.25};
    ctx.surface = &fine;
    ctx.toPrinter = true;
    ctx.discRadius = 18144;
    ctx.centerX = ctx.centerY = 21547;
    // G = round(10 * 18144 / 400) = 454; "R" at alpha 0: o = h/2 = 90, t = G.
    DrawNames(s, ctx, true, Names({{1, "R", 10, 1, "星"}}), stars, records);
    ASSERT_EQ(fine.Lines().size(), 1u);
    EXPECT_EQ(fine.Lines()[0],
              "text 21501 22001 size=9 h=180 w=90 esc=-900 face=\"ＭＳ ゴシック\" color=#FFFF00 \"星\"");
}

TEST_F(NamesTest, AShownLabelOnAStarOutsideTheCatalogueIsAnError)
{
    // The file allows star numbers 0..1050; the catalogue drawn with it has two.
    for (const std::int16_t k : {std::int16_t{0}, std::int16_t{3}})
        EXPECT_THROW(Draw(true, {{k, "R", 10, 1, "星"}}), std::out_of_range) << k;
    // A label too faint to be shown is never looked up.
    EXPECT_NO_THROW(Draw(true, {{3, "R", 10, 6, "星"}}));
}

} // namespace
} // namespace sn::test
