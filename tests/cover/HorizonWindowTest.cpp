#include "cover/HorizonWindow.h"

#include "CoverFixture.h"

#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "cover/WindowOutline.h"

#include <gtest/gtest.h>

namespace sn::test {

namespace {

Places AtLatitude(double lat) { return MakePlaces({{1, 1, "試験県", "試験町", lat, 135.0, ""}}); }

std::vector<Pt> DrawWindow(Bench& b, bool allSky, double lat)
{
    b.surface->SetForeColor(0xFF0000); // windowTextColor as the layout sets it
    if (allSky)
        DrawAllSkyWindow(b.s, b.ctx, AtLatitude(lat));
    else
        DrawSouthernWindow(b.s, b.ctx, AtLatitude(lat));
    return OutlineOf(*b.surface);
}

TextOp Letter(const Bench& b, const std::string& text)
{
    for (const TextOp& t : Texts(*b.surface))
        if (t.text == text)
            return t;
    ADD_FAILURE() << "no letter " << text;
    return {};
}

void ExpectNear(Pt p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
}

void ExpectLetter(const Bench& b, const std::string& text, double x, double y, int esc)
{
    const TextOp t = Letter(b, text);
    EXPECT_EQ(t.x, x) << text;
    EXPECT_EQ(t.y, y) << text;
    EXPECT_EQ(t.esc, esc) << text;
    EXPECT_EQ(t.size, 12) << text;
    EXPECT_EQ(t.color, "#0000FF") << text;
}

// 361 points: a dot, then 360 lines each running back to the previous point with its
// y rounded; point 360 closes on point 0.
void ExpectClosedWalk(const Bench& b)
{
    const std::vector<std::string>& lines = b.Lines();
    const std::vector<LineOp> segs = Segments(*b.surface);
    ASSERT_EQ(segs.size(), 360u);
    ASSERT_EQ(b.surface->LinesOf("pset").size(), 1u);
    ASSERT_EQ(lines[0].rfind("pset ", 0), 0u);
    const std::vector<Pt> pts = OutlineOf(*b.surface);
    for (size_t i = 1; i < pts.size(); ++i) {
        EXPECT_EQ(segs[i - 1].x2, pts[i - 1].x) << i;
        EXPECT_EQ(segs[i - 1].y2, std::nearbyint(pts[i - 1].y)) << i;
        EXPECT_EQ(segs[i - 1].color, "#0000FF");
    }
    EXPECT_NEAR(pts[360].x, pts[0].x, 1e-6);
    EXPECT_NEAR(pts[360].y, pts[0].y, 1e-6);
}

} // namespace

TEST(HorizonWindow, AllSkyAt35DegreesOnThePreview)
{
    Bench b;
    b.s.coverColor = 0x00FFFF; // yellow, to see the box take it
    const std::vector<Pt> p = DrawWindow(b, true, 35);
    ExpectClosedWalk(b);
    ExpectNear(p[0], 543.111, 324, "south");
    ExpectNear(p[90], 324, 188, "west");
    ExpectNear(p[180], 271.111, 324, "north");
    ExpectNear(p[270], 324, 460, "east");
    double lowest = 0;
    for (const Pt& q : p)
        lowest = std::max(lowest, q.y);
    EXPECT_NEAR(lowest, 489.87, 0.01);

    // Each letter beside its point, moved straight out of the window until its cells
    // keep 1.8 mm (6.8 pixels) of paper from the outline.
    ExpectLetter(b, "南", 550, 332, 900);
    ExpectLetter(b, "西", 330, 172, 2250);
    ExpectLetter(b, "北", 264, 316, 2700);
    ExpectLetter(b, "東", 318, 464, -450);
    // The box blanks the hour ring under "南" and is drawn just before it.
    const std::vector<std::string>& l = b.Lines();
    auto south = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.find("\"南\"") != s.npos; });
    ASSERT_NE(south, l.begin());
    EXPECT_EQ(*(south - 1), "box 549 333 566 316 color=#FFFF00");
    EXPECT_EQ(b.surface->DrawWidth(), 1);
}

TEST(HorizonWindow, SouthernAt35DegreesOnThePreview)
{
    Bench b;
    const std::vector<Pt> p = DrawWindow(b, false, 35);
    ExpectClosedWalk(b);
    ExpectNear(p[0], 512.889, 324, "zenith");
    ExpectNear(p[90], 324, 188, "east");
    ExpectNear(p[180], 376.889, 324, "south");
    ExpectNear(p[270], 324, 460, "west");
    // East and west move out of their corners diagonally.
    ExpectLetter(b, "天頂", 536, 308, 2700);
    ExpectLetter(b, "東", 307, 171, 3150);
    ExpectLetter(b, "南", 369, 316, 2700);
    ExpectLetter(b, "西", 319, 465, 2250);
    EXPECT_TRUE(b.surface->LinesOf("box").empty());
}

TEST(HorizonWindow, PrinterAt600Dpi)
{
    {
        Bench b(2.4);
        b.surface->SetDrawWidth(1);
        DrawWindow(b, true, 35);
        ExpectLetter(b, "南", 3811, 2305, 900);
        EXPECT_EQ(b.surface->LinesOf("box").at(0), "box 3810 2306 3931 2185 color=#FFFFFF");
        EXPECT_EQ(Letter(b, "南").h, 120);
        EXPECT_EQ(b.surface->DrawWidth(), 2);
    }
    {
        Bench b(2.4);
        DrawWindow(b, false, 35);
        ExpectLetter(b, "天頂", 3721, 2125, 2700);
    }
}

// At 45 deg the all-sky north point and the southern south point are both R/4 out.
TEST(HorizonWindow, At45DegreesTheMeridianPointsMeet)
{
    Bench a, s;
    ExpectNear(DrawWindow(a, true, 45)[180], 324 - 68, 324, "all-sky north");
    ExpectNear(DrawWindow(s, false, 45)[180], 324 + 68, 324, "southern south");
}

TEST(HorizonWindow, BrushFaceOnlyWithBothSwitches)
{
    struct Case {
        bool edo, kanji;
        const char* face;
    };
    for (const Case c : {Case{true, true, "ＤＦ行書体"}, Case{true, false, "ＭＳ ゴシック"},
                         Case{false, true, "ＭＳ ゴシック"}}) {
        Bench b;
        b.s.edoEra = c.edo;
        b.s.kanjiDateTime = c.kanji;
        DrawWindow(b, false, 35);
        EXPECT_EQ(Letter(b, "天頂").face, c.face);
    }
}

// Scissors that follow the outline leave every letter on the paper with room to spare
// from the south of Okinawa to the north of Hokkaido, on the screen and on printers,
// and each letter still stands beside its own point: as close as that clearance
// allows, give or take a pixel step.
TEST(HorizonWindow, LettersKeepClearOfTheOutlineBesideTheirPoints)
{
    for (const double tpp : {15.0, 4.8, 2.4, 1.2})
        for (const bool allSky : {true, false})
            for (const double lat : {24.0, 26.2, 30.0, 33.75, 35.7, 40.0, 45.5}) {
                SCOPED_TRACE(std::to_string(tpp) + (allSky ? " all-sky " : " southern ") + std::to_string(lat));
                Bench b(tpp);
                const double pxPerMm = 56.7 / tpp;
                const WindowLayout w = allSky ? AllSkyWindowLayout(b.ctx, lat * kPi / 180)
                                              : SouthernWindowLayout(b.ctx, lat * kPi / 180);
                const KeepOut clear(w.points, {}, {}, kLetterClearanceMm * pxPerMm);
                const KeepOut near(w.points, {}, {}, (kLetterClearanceMm + 0.8) * pxPerMm + 2);
                for (const WindowLetter& l : w.letters) {
                    const auto cells =
                        TextCellBoxes(RotatedTextRun(b.ctx, {kWindowLetterPoints, kGothicFace, l.escapement}, {l.x, l.y}, l.text));
                    bool touches = false, close = false;
                    for (const InkGlyph& c : cells) {
                        touches = touches || clear.Hits(c);
                        close = close || near.Hits(c);
                    }
                    EXPECT_FALSE(touches) << l.text;
                    EXPECT_TRUE(close) << l.text << " has wandered from its point";
                    const PagePoint p = w.points[static_cast<std::size_t>(l.point)];
                    const InkBox& box = cells.front().box;
                    EXPECT_LT(std::hypot(box[0].x - p.x, box[0].y - p.y), 2.5 * w.letterHeight + kLetterClearanceMm * pxPerMm)
                        << l.text;
                }
            }
}

} // namespace sn::test
