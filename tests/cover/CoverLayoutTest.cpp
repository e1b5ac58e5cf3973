#include "cover/CoverLayers.h"

#include "CoverFixture.h"

#include <gtest/gtest.h>

namespace sn::test {

namespace {

// 府中 at 35.7 deg N: its "北" stands clear of the captions, as everywhere south of
// about 41 deg N. 稚内 at 45.4 deg N: the window's north point comes so near the
// centre that "北" would stand on the edition.
const Places kPlaces = MakePlaces({{13, 1, "東京都", "府中市", 35.669, 139.478, "E139.28.40.0 N35.40.08.0"},
                                   {1, 1, "北海道", "稚内市", 45.415, 141.673, "E141.40.23.0 N45.24.54.0"},
                                   {47, 1, "沖縄県", "那覇市", 26.2124, 127.6809, "E127.40.51.0 N26.12.45.0"}});

struct Caption {
    int x, y, size;
    const char* text;
};

// The captions: every text written down the page, in drawing order.
std::vector<TextOp> CaptionsOf(const Bench& b)
{
    std::vector<TextOp> out;
    for (const TextOp& t : Texts(*b.surface))
        if (t.esc == -900)
            out.push_back(t);
    return out;
}

void ExpectCaptions(const Bench& b, const std::vector<Caption>& want, const std::string& face)
{
    const std::vector<TextOp> got = CaptionsOf(b);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << i;
        EXPECT_EQ(got[i].x, want[i].x) << want[i].text;
        EXPECT_EQ(got[i].y, want[i].y) << want[i].text;
        EXPECT_EQ(got[i].size, want[i].size) << want[i].text;
        EXPECT_EQ(got[i].face, face) << want[i].text;
        EXPECT_EQ(got[i].color, "#0000FF") << want[i].text;
    }
}

bool HasCircle(const Bench& b, double x, double y, double r, const std::string& color)
{
    for (const CircleOp& c : Circles(*b.surface))
        if (std::fabs(c.x - x) < 1e-9 && std::fabs(c.y - y) < 1e-9 && std::fabs(c.r - r) < 1e-9 && c.color == color)
            return true;
    return false;
}

Bench Sheet(int prefecture = 13)
{
    Bench b;
    b.s.prefectureNo = prefecture;
    b.s.windowTextColor = 0xFF0000; // blue
    b.s.starColor = 0x0000FF;       // red
    b.s.venusColor = 0x00FF00;
    b.s.marsColor = 0x000080;
    b.s.jupiterColor = 0x0080FF;
    b.s.saturnColor = 0x808080;
    return b;
}

} // namespace

// The preview at 8 cm: R 272, centre (324, 324), t 15.
TEST(CoverLayout, AllSkyStandardCaptions)
{
    Bench b = Sheet();
    DrawAllSkyCover(b.s, b.ctx, kPlaces, b.ctx.margin);
    ExpectCaptions(b,
                   {{256, 475, 8, "金星"},
                    {241, 475, 8, "火星"},
                    {226, 475, 8, "木星"},
                    {211, 475, 8, "土星"},
                    {256, 425, 8, "１等星"},
                    {241, 425, 8, "２等星"},
                    {226, 425, 8, "３等星"},
                    {211, 425, 8, "４等星"},
                    {233, 161, 6, " 惑星の位置計算は、"},
                    {224, 161, 6, " ERFA ライブラリの"},
                    {215, 161, 6, "「plan94・epv00」"},
                    {206, 161, 6, " の近似解による"},
                    {246, 272, 16, " 2025年版"},
                    {223, 244, 24, "星座早見盤"},
                    {188, 275, 11, "東京都府中市用"}, // 7 characters of 14 px
                    {173, 264, 6, "(E139.28.40.0 N35.40.08.0)"},
                    {156, 292, 10, "ミナモ学習館"},
                    {142, 298, 10, "カササギ班"}},
                   "ＭＳ ゴシック");
    // Star legend rings: the disc's dot radii 5R/400 .. 2R/400, in the star colour.
    EXPECT_TRUE(HasCircle(b, 251, 420, 3.4, "#FF0000"));
    EXPECT_TRUE(HasCircle(b, 236, 420, 2.72, "#FF0000"));
    EXPECT_TRUE(HasCircle(b, 221, 420, 2.04, "#FF0000"));
    EXPECT_TRUE(HasCircle(b, 206, 420, 1.36, "#FF0000"));
    // Planet symbols of size 5 one text height before their names: each begins with
    // its planet's outline circle (Saturn's at 0.8 of the size).
    EXPECT_TRUE(HasCircle(b, 251, 465, 5, "#00FF00"));
    EXPECT_TRUE(HasCircle(b, 236, 465, 5, "#800000"));
    EXPECT_TRUE(HasCircle(b, 221, 465, 5, "#FF8000"));
    EXPECT_TRUE(HasCircle(b, 206, 465, 4, "#808080"));
    // Centre mark: a 4 px ring in the text colour, right after the window.
    EXPECT_TRUE(HasCircle(b, 324, 324, 4, "#0000FF"));
    EXPECT_EQ(b.surface->FillStyle(), kFillTransparent);
    EXPECT_EQ(b.surface->ForeColor(), 0xFF0000u);
}

TEST(CoverLayout, EditionWithAMonth)
{
    Bench b = Sheet();
    b.s.year = 2010;
    b.s.month = 12;
    DrawAllSkyCover(b.s, b.ctx, kPlaces, b.ctx.margin);
    const std::vector<TextOp> c = CaptionsOf(b);
    ASSERT_GT(c.size(), 12u);
    EXPECT_EQ(c[12].text, " 2010年 12月版");
    EXPECT_EQ(c[12].x, 246);
    EXPECT_EQ(c[12].y, 256); // centred on 6.5 characters
}

TEST(CoverLayout, AllSkyEdoCaptions)
{
    for (bool kanji : {false, true}) {
        Bench b = Sheet();
        b.s.edoEra = true;
        b.s.kanjiDateTime = kanji;
        DrawAllSkyCover(b.s, b.ctx, kPlaces, b.ctx.margin);
        // The period block stands 6 pixels left of round(cx - R/4), the room "北" keeps
        // from the window at 35.7 deg N.
        ExpectCaptions(b,
                       {{250, 240, 32, "天文成象"},
                        {204, 254, 8, "幕府天文方鷹野一雲・雪尾選定"},
                        {193, 249, 8, "江戸時代の星図「天文成象」より"},
                        {173, 285, 10, "ミナモ学習館"},
                        {159, 292, 10, "カササギ班"}},
                       kanji ? "ＤＦ行書体" : "ＭＳ ゴシック");
        // No legends on the period sheet.
        EXPECT_FALSE(HasCircle(b, 251, 420, 3.4, "#FF0000"));
    }
}

// Where "北" would stand on the edition, the caption block (edition to maker, or the
// whole period block) moves left as one, and only as far as "北" needs; the legends
// and the planet credit keep their places.
TEST(CoverLayout, BlockMovesLeftOfTheNorthLetterAtHighLatitudes)
{
    for (bool edo : {false, true}) {
        SCOPED_TRACE(edo ? "edo" : "standard");
        Bench south = Sheet(13), north = Sheet(1);
        south.s.edoEra = north.s.edoEra = edo;
        DrawAllSkyCover(south.s, south.ctx, kPlaces, south.ctx.margin);
        DrawAllSkyCover(north.s, north.ctx, kPlaces, north.ctx.margin);
        const std::vector<TextOp> a = CaptionsOf(south), b = CaptionsOf(north);
        ASSERT_EQ(a.size(), b.size());
        const std::size_t firstMoved = edo ? 0 : 12; // legends and credit stay
        const double shift = a[firstMoved].x - b[firstMoved].x;
        EXPECT_GT(shift, 0);
        EXPECT_LT(shift, 16); // less than the letter's height
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(b[i].y, a[i].y) << a[i].text;
            EXPECT_EQ(a[i].x - b[i].x, i < firstMoved ? 0 : shift) << a[i].text;
        }
    }
}

// South of about 33.75 deg N the all-sky window runs into the hour ring's band: the
// ring leaves out only what the window and "南" would cross or come near, at 那覇 the
// inner parts of a few hour ticks around noon and the few minute labels within 1.8 mm
// of the window or under "南" (cutting the window out would cut into them). Further
// north it keeps everything.
TEST(CoverLayout, WindowInTheRingBandTakesOnlyWhatItCrosses)
{
    auto ring = [](const Bench& b) {
        std::vector<std::string> labels;
        for (const TextOp& t : Texts(*b.surface))
            if (t.color == "#000000")
                labels.push_back(t.text);
        int ticks = 0;
        for (const LineOp& l : Segments(*b.surface))
            ticks += l.color == "#000000";
        return std::pair{labels, ticks};
    };
    for (double tpp : {15.0, 2.4}) {
        Bench fuchu(tpp), naha(tpp);
        fuchu.s = Sheet(13).s;
        naha.s = Sheet(47).s;
        DrawAllSkyCover(fuchu.s, fuchu.ctx, kPlaces, fuchu.ctx.margin);
        DrawAllSkyCover(naha.s, naha.ctx, kPlaces, naha.ctx.margin);
        const auto [fuchuLabels, fuchuTicks] = ring(fuchu);
        const auto [nahaLabels, nahaTicks] = ring(naha);
        EXPECT_EQ(fuchuLabels.size(), 144u);
        EXPECT_EQ(fuchuTicks, 144 + 24); // every tick, and the inner parts of the hour ticks
        // The labels within 1.8 mm of the window, and at 600 dpi " 12時", which would
        // stand within 0.3 mm of "南", are left out: only hours around noon.
        std::vector<std::string> missing;
        for (const std::string& l : fuchuLabels)
            if (std::find(nahaLabels.begin(), nahaLabels.end(), l) == nahaLabels.end())
                missing.push_back(l);
        EXPECT_LT(nahaLabels.size(), 144u);
        EXPECT_GE(nahaLabels.size(), 139u) << "only labels of the hours around noon";
        if (tpp != 15.0)
            EXPECT_NE(std::find(missing.begin(), missing.end(), " 12時"), missing.end());
        EXPECT_LT(nahaTicks, fuchuTicks);
        EXPECT_GE(nahaTicks, fuchuTicks - 7) << "no more than the inner ticks of 9 to 15時";
    }
}

TEST(CoverLayout, SouthernCaptions)
{
    struct Case {
        bool edo;
        std::vector<Caption> want;
    };
    const Case cases[] = {
        {false, {{297, 272, 16, "（南天用）"}, {233, 244, 24, "星座早見盤"}, {198, 285, 10, "ミナモ学習館"},
                 {184, 292, 10, "カササギ班"}}},
        {true, {{297, 272, 16, "（南天用）"}, {233, 240, 32, "天文成象"}, {187, 285, 10, "ミナモ学習館"},
                {173, 292, 10, "カササギ班"}}},
    };
    for (const Case& c : cases) {
        Bench b = Sheet();
        b.s.edoEra = c.edo;
        DrawSouthernCover(b.s, b.ctx, kPlaces, b.ctx.margin);
        ExpectCaptions(b, c.want, "ＭＳ ゴシック");
        EXPECT_TRUE(HasCircle(b, 324, 324, 4, "#0000FF"));
    }
}

// The layer order of a sheet: cut circle first, then the ring, the window (from its
// dot on), the centre mark, the captions.
TEST(CoverLayout, DrawingOrder)
{
    Bench b = Sheet();
    DrawSouthernCover(b.s, b.ctx, kPlaces, b.ctx.margin);
    const std::vector<std::string>& l = b.Lines();
    EXPECT_EQ(l.front().rfind("circle 324 324 272 ", 0), 0u);
    size_t dot = 0, mark = 0, firstCaption = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i].rfind("pset ", 0) == 0)
            dot = i;
        if (l[i].rfind("circle 324 324 4 ", 0) == 0)
            mark = i;
        if (!firstCaption && l[i].find(" esc=-900 ") != std::string::npos)
            firstCaption = i;
    }
    EXPECT_EQ(dot, 2u + 144u + 24u + 144u); // two circles, the ring's ticks and labels
    EXPECT_EQ(mark, dot + 360u + 4u + 1u);           // the outline and its four letters
    EXPECT_EQ(firstCaption, mark + 1);
}

// On a 600 dpi printer the centre mark is 60 div 2 = 30 px and the pen 2 px.
TEST(CoverLayout, PrinterCentreMark)
{
    Bench b(2.4);
    DrawSouthernCover(b.s, b.ctx, kPlaces, b.ctx.margin);
    EXPECT_TRUE(HasCircle(b, 2245, 2245, 30, "#000000"));
    for (const CircleOp& c : Circles(*b.surface))
        EXPECT_EQ(c.width, 2);
}

} // namespace sn::test
