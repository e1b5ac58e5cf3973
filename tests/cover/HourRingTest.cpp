#include "cover/HourRing.h"

#include "CoverFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace sn::test {

namespace {

Places AtLongitude(double lon)
{
    return MakePlaces({{1, 1, "試験県", "試験町", 35.0, lon, ""}});
}

// The label drawn for a step, found by its text; fails when it is missing or doubled.
TextOp LabelNamed(const Bench& b, const std::string& text)
{
    std::vector<TextOp> found;
    for (const TextOp& t : Texts(*b.surface))
        if (t.text == text)
            found.push_back(t);
    EXPECT_EQ(found.size(), 1u) << text;
    return found.empty() ? TextOp{} : found.front();
}

bool HasLine(const Bench& b, double x1, double y1, double x2, double y2)
{
    for (const LineOp& l : Segments(*b.surface))
        if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2)
            return true;
    return false;
}

} // namespace

// Where the hours fall and how their labels turn: at 135 deg E the all-sky sheet has
// 0 h left, 6 h below, 12 h right, 18 h above; the southern sheet 0 h right, 6 h below.
// 5 deg more longitude turns the all-sky ring counter-clockwise, the southern clockwise.
TEST(HourRing, HourLabelsTurnWithLongitude)
{
    struct Case {
        bool allSky;
        double lon;
        const char* label;
        int esc;
    };
    const Case cases[] = {
        {true, 135, " 0時", 2700},  {true, 135, " 6時", 3600},  {true, 135, " 12時", 4500},
        {true, 135, " 18時", 5400}, {false, 135, " 0時", 900},  {false, 135, " 6時", 0},
        {false, 135, " 12時", -900}, {false, 135, " 18時", -1800}, {true, 140, " 0時", 2750},
        {true, 140, " 6時", 3650},  {false, 140, " 0時", 850},  {false, 140, " 6時", -50},
    };
    for (const Case& c : cases) {
        Bench b;
        DrawHourRing(b.s, b.ctx, AtLongitude(c.lon), c.allSky, b.ctx.margin);
        EXPECT_EQ(LabelNamed(b, c.label).esc, c.esc) << c.allSky << " " << c.lon << " " << c.label;
    }
}

// Preview lengths (m = 51, w6 = 8, w10 = 13): the hour label's cell spans R - 38.5 to
// R - 25.5 and is centred on its tick; the hour tick runs R to R - 25.5 and on from
// R - 38.5 to the cover disc at R - 51.
TEST(HourRing, PreviewHourTickAndLabelPositions)
{
    Bench b;
    DrawHourRing(b.s, b.ctx, AtLongitude(135), true, b.ctx.margin);
    // 6 h straight below: label upright, anchor 13 px left of the tick, top at R - 38.5.
    const TextOp six = LabelNamed(b, " 6時");
    EXPECT_EQ(six.x, 311);
    EXPECT_EQ(six.y, 558); // 324 + 233.5, half to even
    EXPECT_EQ(six.size, 10);
    EXPECT_EQ(six.h, 13);
    EXPECT_EQ(six.face, "ＭＳ ゴシック");
    EXPECT_TRUE(HasLine(b, 324, 596, 324, 570));    // R to R - 25.5 (570.5 to even)
    EXPECT_TRUE(HasLine(b, 324, 558, 324, 545));    // R - 38.5 (557.5 to even) to R - 51
    // 0 h straight left, text running down the page.
    const TextOp zero = LabelNamed(b, " 0時");
    EXPECT_EQ(zero.x, 90);
    EXPECT_EQ(zero.y, 311);
    EXPECT_TRUE(HasLine(b, 52, 324, 78, 324));
    EXPECT_TRUE(HasLine(b, 90, 324, 103, 324));
}

// Minute steps, put on the axis by choosing the longitude: at 142.5 deg E the
// 23:30 tick of the all-sky sheet lies straight left, at 137.5 deg E the 23:50 tick.
TEST(HourRing, PreviewMinuteTicksAndLabels)
{
    {
        Bench b;
        DrawHourRing(b.s, b.ctx, AtLongitude(142.5), true, b.ctx.margin);
        bool found = false;
        for (const TextOp& t : Texts(*b.surface))
            if (t.text == " 30" && t.esc == 2700) {
                found = true;
                EXPECT_EQ(t.x, 73); // R - 12.75 - 8 = 251.25 from the centre
                EXPECT_EQ(t.y, 316); // shifted 8 px along the ring
                EXPECT_EQ(t.h, 8);
            }
        EXPECT_TRUE(found);
        EXPECT_TRUE(HasLine(b, 52, 324, 65, 324)); // R to R - 12.75
    }
    {
        Bench b;
        DrawHourRing(b.s, b.ctx, AtLongitude(137.5), true, b.ctx.margin);
        bool found = false;
        for (const TextOp& t : Texts(*b.surface))
            if (t.text == " 50" && t.esc == 2700) {
                found = true;
                EXPECT_EQ(t.x, 68); // R - 8.5 - 8 = 255.5 from the centre
                EXPECT_EQ(t.y, 316);
            }
        EXPECT_TRUE(found);
        EXPECT_TRUE(HasLine(b, 52, 324, 60, 324)); // R to R - 8.5
    }
}

// With both Edo-era and kanji on: kanji hours and minutes in the brush face. Each
// minute label is its tens character above "十"; 10 minutes is "十" alone.
TEST(HourRing, KanjiLabels)
{
    Bench b;
    b.s.edoEra = b.s.kanjiDateTime = true;
    DrawHourRing(b.s, b.ctx, AtLongitude(137.5), true, b.ctx.margin);
    std::map<std::string, int> count;
    for (const TextOp& t : Texts(*b.surface)) {
        ++count[t.text];
        EXPECT_EQ(t.face, "ＤＦ行書体");
    }
    EXPECT_EQ(count["十"], 120); // every minute step
    for (const char* tens : {"二", "三", "四", "五"})
        EXPECT_EQ(count[tens], 24) << tens;
    EXPECT_EQ(count["零時"], 1);
    EXPECT_EQ(count["二十三時"], 1);
    EXPECT_EQ(count.size(), 5u + 24u);

    // 23:50 straight left: "五" nearer the centre, "十" outside it, 4 px along the ring.
    std::vector<TextOp> atLeft;
    for (const TextOp& t : Texts(*b.surface))
        if (t.esc == 2700)
            atLeft.push_back(t);
    ASSERT_EQ(atLeft.size(), 2u);
    EXPECT_EQ(atLeft[0].text, "五");
    EXPECT_EQ(atLeft[0].x, 76); // R - 8.5 - 16
    EXPECT_EQ(atLeft[0].y, 320);
    EXPECT_EQ(atLeft[1].text, "十");
    EXPECT_EQ(atLeft[1].x, 68); // R - 8.5 - 8
    EXPECT_EQ(atLeft[1].y, 320);
}

TEST(HourRing, OneSwitchAloneKeepsDecimalLabels)
{
    for (bool edo : {true, false}) {
        Bench b;
        b.s.edoEra = edo;
        b.s.kanjiDateTime = !edo;
        DrawHourRing(b.s, b.ctx, AtLongitude(135), true, b.ctx.margin);
        const TextOp six = LabelNamed(b, " 6時");
        EXPECT_EQ(six.face, "ＭＳ ゴシック");
    }
}

// The sheet under the scale: black cut circle at R, cover disc at R - m. A white
// disc gets a black edge; a coloured one none. Ticks and labels stay black whatever
// the colours, and the surface is left transparent, solid, black.
TEST(HourRing, CoverDiscAndFinalState)
{
    struct Case {
        Color cover;
        const char* edge;
        const char* fill;
    };
    for (const Case c : {Case{kWhite, "#000000", "#FFFFFF"}, Case{0xFFFF80, "#80FFFF", "#80FFFF"}}) {
        Bench b;
        b.s.coverColor = c.cover;
        b.s.windowTextColor = 0x00FF00;
        b.surface->SetDrawStyle(kDot);
        b.surface->SetFillStyle(kFillSolid);
        b.surface->SetForeColor(0x0000FF);
        DrawHourRing(b.s, b.ctx, AtLongitude(135), true, b.ctx.margin);
        const std::vector<CircleOp> circles = Circles(*b.surface);
        ASSERT_EQ(circles.size(), 2u);
        EXPECT_EQ(b.Lines()[0], "circle 324 324 272 color=#000000 width=1 style=solid fill=none");
        EXPECT_EQ(circles[1].r, 221);
        EXPECT_EQ(circles[1].color, c.edge);
        EXPECT_EQ(circles[1].fill, c.fill);
        const std::vector<LineOp> lines = Segments(*b.surface);
        EXPECT_EQ(lines.size(), 144u + 24u); // every tick once, plus the inner hour ticks
        for (const LineOp& l : lines)
            EXPECT_EQ(l.color, "#000000");
        for (const TextOp& t : Texts(*b.surface))
            EXPECT_EQ(t.color, "#000000");
        EXPECT_EQ(b.surface->FillStyle(), kFillTransparent);
        EXPECT_EQ(b.surface->DrawStyle(), kSolid);
        EXPECT_EQ(b.surface->ForeColor(), kBlack);
    }
}

// A 600 dpi printer at 8 cm: R 1890, m 354, t = 2, so w6 = 60 and w10 = 100; the
// hour label spans R - 277 to R - 177, the inner hour tick R - 277 to R - 354.
TEST(HourRing, PrinterScale)
{
    Bench b(2.4);
    ASSERT_EQ(b.ctx.discRadius, 1890);
    ASSERT_EQ(b.ctx.margin, 354);
    DrawHourRing(b.s, b.ctx, AtLongitude(135), true, b.ctx.margin);
    const TextOp six = LabelNamed(b, " 6時");
    EXPECT_EQ(six.x, 2145);
    EXPECT_EQ(six.y, 3858);
    EXPECT_EQ(six.h, 100);
    EXPECT_TRUE(HasLine(b, 2245, 4135, 2245, 3958)); // R to R - 177
    EXPECT_TRUE(HasLine(b, 2245, 3858, 2245, 3781)); // R - 277 to R - 354
    EXPECT_EQ(b.surface->DrawWidth(), 2);
    for (const LineOp& l : Segments(*b.surface))
        EXPECT_EQ(l.width, 2);
}

} // namespace sn::test

namespace sn::test {

// Minute labels where they fit: on 5 and 6 cm sheets neighbours would come within
// 0.3 mm ("1020 30 4050"), so only the half hours keep theirs; from 7 cm every step
// has its label. The hour labels always stay. The same on the preview and at 600 dpi,
// in digits and in kanji (三 above 十 at the half hour).
TEST(HourRing, MinuteLabelsThinToTheHalfHoursWhereTheyWouldCrowd)
{
    const Places places = AtLongitude(135);
    struct Case {
        int cm;
        bool kanji;
        std::map<std::string, int> minutes; // each minute text and how often it is drawn
    };
    const std::map<std::string, int> halfHours = {{" 30", 24}};
    const std::map<std::string, int> all = {{" 10", 24}, {" 20", 24}, {" 30", 24}, {" 40", 24}, {" 50", 24}};
    const std::map<std::string, int> kanjiHalfHours = {{"三", 24}, {"十", 24}};
    const std::map<std::string, int> kanjiAll = {{"二", 24}, {"三", 24}, {"四", 24}, {"五", 24}, {"十", 120}};
    const Case cases[] = {{5, false, halfHours}, {6, false, halfHours}, {7, false, all},           {12, false, all},
                          {5, true, kanjiHalfHours}, {6, true, kanjiHalfHours}, {7, true, kanjiAll}, {12, true, kanjiAll}};
    for (double tpp : {15.0, 2.4})
        for (const Case& c : cases) {
            Bench b(tpp, c.cm);
            b.s.edoEra = b.s.kanjiDateTime = c.kanji;
            DrawHourRing(b.s, b.ctx, places, true, b.ctx.margin);
            std::map<std::string, int> minutes;
            int hours = 0;
            for (const TextOp& t : Texts(*b.surface))
                if (t.text.find("時") != std::string::npos)
                    ++hours;
                else
                    ++minutes[t.text];
            EXPECT_EQ(hours, 24) << tpp << " " << c.cm;
            EXPECT_EQ(minutes, c.minutes) << tpp << " " << c.cm << " kanji " << c.kanji;
        }
}

} // namespace sn::test
