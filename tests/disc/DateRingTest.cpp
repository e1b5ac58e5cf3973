#include "DiscFixture.h"

#include "core/Numeric.h"
#include "disc/DateRing.h"
#include "disc/DiscLayers.h"

namespace sn::test {
namespace {

struct DateRingTest : DiscFixture {
    std::vector<std::string> ticks;
    std::vector<std::string> texts;
    void Draw(int year, bool allSky, bool precise = false)
    {
        s.year = year;
        s.preciseDates = precise;
        Rec().Clear();
        DrawDateRing(s, ctx, allSky, ctx.margin);
        ticks = Lines("line");
        texts = Lines("text");
    }
    // A huge disc so that rounding to pixels costs under 0.001 degree; its
    // coordinates are far beyond 16 bits.
    void UseHugeDisc()
    {
        ctx.discRadius = 100000;
        ctx.margin = 5000;
        ctx.centerX = ctx.centerY = 105001;
    }
    // Ring angle of a tick in degrees, (-180, 180]: the inner end is (cx - R cos, cy - R sin).
    double TickDegrees(int dayOfYear)
    {
        const std::string& l = ticks.at(dayOfYear - 1);
        return std::atan2(ctx.centerY - Num(l, 2), ctx.centerX - Num(l, 1)) * 180 / kPi;
    }
    double TickLength(int dayOfYear)
    {
        const std::string& l = ticks.at(dayOfYear - 1);
        return std::hypot(Num(l, 3) - Num(l, 1), Num(l, 4) - Num(l, 2));
    }
};

double Wrap(double deg) { return std::remainder(deg, 360.0); }

TEST_F(DateRingTest, AllSkyAnglesOfACommonAndALeapYear)
{
    UseHugeDisc();
    struct Case {
        int year, n;
        double deg;
    } cases[] = {
        {2001, 1, -77.92}, {2001, 80, 0}, {2001, 172, 90.74}, {2001, 266, 183.45}, {2001, 365, 281.10},
        {2000, 81, 0}, {2020, 81, 0}, {2000, 1, -78.69}, {2000, 366, 280.33},
    };
    for (const Case& c : cases) {
        Draw(c.year, true);
        EXPECT_NEAR(Wrap(TickDegrees(c.n) - c.deg), 0, 0.006) << c.year << " day " << c.n;
    }
    Draw(2001, true);
    EXPECT_EQ(ticks.size(), 365u);
    Draw(2000, true);
    EXPECT_EQ(ticks.size(), 366u);
}

TEST_F(DateRingTest, SouthernNineteenthOfSeptemberLiesStraightLeftInEveryYear)
{
    // 19 September: day 262 of a common year, 263 of a leap year; -(n + 103) * 360 / D = -360.
    Draw(2001, false);
    EXPECT_EQ(ticks.at(261).substr(0, 18), "line 52 324 42 324");
    Draw(2004, false);
    EXPECT_EQ(ticks.at(262).substr(0, 18), "line 52 324 42 324");
    UseHugeDisc();
    Draw(2001, false);
    EXPECT_NEAR(Wrap(TickDegrees(80) + 180.49), 0, 0.006); // 21 March
    Draw(2004, false);
    EXPECT_NEAR(Wrap(TickDegrees(81) + 180.98), 0, 0.006);
}

TEST_F(DateRingTest, PreviewTickLengthsByDayOfMonth)
{
    Draw(2001, true);
    // 51 on the 1st, 17 on the 10th/20th/30th, 13 on the 5th/15th/25th, 10 else;
    // both ends are rounded to pixels, hence the tolerance of one.
    struct Case {
        int n;
        double len;
    } cases[] = {{1, 51}, {10, 17}, {20, 17}, {30, 17}, {5, 13}, {25, 13}, {2, 10}, {31, 10}, {59, 10},
                 {60, 51}, {335, 51}, {365, 10}};
    for (const Case& c : cases)
        EXPECT_NEAR(TickLength(c.n), c.len, 1.0) << "day " << c.n;
    Draw(2000, true);
    EXPECT_NEAR(TickLength(60), 10, 1.0) << "29 February is an ordinary day";
    EXPECT_NEAR(TickLength(61), 51, 1.0) << "1 March";
    // The tick at 21 March (angle 0) is exact: from the rim straight out to the left.
    Draw(2001, true);
    EXPECT_EQ(ticks.at(79), "line 52 324 42 324 color=#000000 width=1 style=solid");
}

TEST_F(DateRingTest, CutLineFirstThenTheRimAllInBlackWithTheInheritedWidth)
{
    UsePrinter();
    printer.SetDrawWidth(2);
    printer.SetFillStyle(kFillSolid);
    printer.SetForeColor(kWhite);
    s.starColor = s.nameColor = kWhite;
    Draw(2001, true);
    ASSERT_GE(printer.Lines().size(), 2u);
    EXPECT_EQ(printer.Lines()[0], "circle 2245 2245 2244 color=#000000 width=2 style=solid fill=none");
    EXPECT_EQ(printer.Lines()[1], "circle 2245 2245 1890 color=#000000 width=2 style=solid fill=none");
    for (const std::string& l : printer.Lines())
        EXPECT_EQ(Attr(l, "color"), "#000000") << l;
    for (const std::string& l : ticks)
        EXPECT_EQ(Attr(l, "width"), "2");
}

TEST_F(DateRingTest, LabelsTextsAndRadiiOfThePreview)
{
    Draw(2001, true);
    // 12 month numbers, 12 "月", 35 day labels (February has no 30th).
    ASSERT_EQ(texts.size(), 59u);
    int months = 0, words = 0, days = 0;
    for (const std::string& l : texts) {
        const std::string t = TextOf(l);
        const double r = std::hypot(Num(l, 1) - 324, Num(l, 2) - 324);
        EXPECT_EQ(Attr(l, "face"), "ＭＳ ゴシック");
        if (t == "月") {
            ++words;
            EXPECT_NEAR(r, 272 + 30, 0.71) << l;
            EXPECT_EQ(Attr(l, "size"), "10");
        } else if (t.find("日") != std::string::npos) {
            ++days;
            // Top of the text at R + 17, moved 10 px along the ring.
            EXPECT_NEAR(r, std::hypot(272 + 17, 10), 0.71) << l;
            EXPECT_EQ(Attr(l, "size"), "8");
        } else {
            ++months;
            EXPECT_NEAR(r, 272 + 30, 0.71) << l;
        }
    }
    EXPECT_EQ(months, 12);
    EXPECT_EQ(words, 12);
    EXPECT_EQ(days, 35);
    // Order of the first month: " 10日" (10th), "月" (13th), " 20日", " 1" (22nd), " 30日".
    EXPECT_EQ(TextOf(texts[0]), " 10日");
    EXPECT_EQ(TextOf(texts[1]), "月");
    EXPECT_EQ(TextOf(texts[3]), " 1");
    // 13 March: theta = -8 * 360 / 365 = -7.89 degrees, rho = round((270 + 7.89) * 10).
    // January gives 5 labels, February 4 (no 30th): March's "月" is the eleventh.
    const std::string march13 = texts[10];
    EXPECT_EQ(TextOf(march13), "月");
    EXPECT_EQ(Attr(march13, "esc"), "2779");

    Draw(2001, false);
    for (const std::string& l : texts) {
        const std::string t = TextOf(l);
        const double r = std::hypot(Num(l, 1) - 324, Num(l, 2) - 324);
        if (t.find("日") != std::string::npos)
            EXPECT_NEAR(r, std::hypot(272 + 17, 20), 0.71) << l;
        else
            EXPECT_NEAR(r, 272 + 25, 0.71) << l;
    }
    // Southern order: the number on the 11th before "月" on the 21st.
    EXPECT_EQ(TextOf(texts[0]), " 10日");
    EXPECT_EQ(TextOf(texts[1]), " 1");
    EXPECT_EQ(TextOf(texts[2]), " 20日");
    EXPECT_EQ(TextOf(texts[3]), "月");
    // 20 September (day 263): theta = -366 * 360 / 365, rho = round((270 + 360.986) * 10).
    bool found = false;
    for (const std::string& l : texts)
        found |= Attr(l, "esc") == "6310" && TextOf(l) == " 20日";
    EXPECT_TRUE(found);
}

TEST_F(DateRingTest, DayLabelsOfAPrinterFinerThan2880DpiShiftByTheirOwnHeight)
{
    // 5760 dpi: 0.25 twips per pixel would round to 0; text is sized with 1, so the
    // 8-point day label is 160 px high and moves 160 px along the ring.
    RecordingSurface fine{0.25};
    ctx.surface = &fine;
    ctx.toPrinter = true;
    ctx.discRadius = 18144; // 8 cm
    ctx.margin = 3402;
    ctx.centerX = ctx.centerY = 21547;
    Draw(2001, true);
    ASSERT_EQ(texts.size(), 59u);
    const std::string& day10 = texts[0];
    EXPECT_EQ(TextOf(day10), " 10日");
    EXPECT_EQ(Attr(day10, "h"), "160");
    EXPECT_NEAR(std::hypot(Num(day10, 1) - 21547, Num(day10, 2) - 21547), std::hypot(18144 + 1134, 160), 0.71);
}

TEST_F(DateRingTest, KanjiDatesOnlyWithBothSwitches)
{
    s.edoFontName = "ＤＦ行書体";
    struct Case {
        bool edo, kanji;
        const char* face;
        const char* firstDay;
        const char* december;
    } cases[] = {{false, true, "ＭＳ ゴシック", " 10日", " 12"},
                 {true, false, "ＭＳ ゴシック", " 10日", " 12"},
                 {true, true, "ＤＦ行書体", "十日", "十二"}};
    for (const Case& c : cases) {
        s.edoEra = c.edo;
        s.kanjiDateTime = c.kanji;
        Draw(2001, true);
        EXPECT_EQ(Attr(texts[0], "face"), c.face);
        EXPECT_EQ(TextOf(texts[0]), c.firstDay);
        EXPECT_EQ(TextOf(texts[texts.size() - 2]), c.december);
    }
}

// Greenwich mean sidereal time at 12:00 UTC by the IAU 1982 expression in UT
// (Meeus, Astronomical Algorithms, eq. 12.4), independent of the ring's own theory;
// it agrees with IAU 2006 to far below the 0.005 deg asked here. The southern ring
// turns the other way and half a turn on: 180 - GMST.
TEST_F(DateRingTest, PreciseAnglesAreTheSiderealTimeOf21Jst)
{
    UseHugeDisc();
    struct Case {
        int year, month, day;
        double gmstDeg;
    } cases[] = {
        {2000, 1, 1, 280.4606},  {2001, 3, 21, 359.0737}, {2026, 3, 21, 359.0198}, {2026, 9, 19, 178.4076},
        {2026, 12, 20, 269.0872}, {2048, 2, 29, 338.9835}, {2050, 12, 31, 280.1142},
    };
    for (const Case& c : cases) {
        static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        const int n = before[c.month - 1] + c.day + (c.year % 4 == 0 && c.month > 2 ? 1 : 0);
        Draw(c.year, true, true);
        EXPECT_NEAR(Wrap(TickDegrees(n) - c.gmstDeg), 0, 0.005) << c.year << "-" << c.month << "-" << c.day;
        Draw(c.year, false, true);
        EXPECT_NEAR(Wrap(TickDegrees(n) - (180 - c.gmstDeg)), 0, 0.005) << c.year << "-" << c.month << "-" << c.day;
    }
}

// The angle the ring draws is the angle others turn the disc by, with the switch on or
// off; the precise day stays within a few degrees of the classic one and steps on by
// the sidereal day's lead over the solar day.
TEST_F(DateRingTest, DrawnTicksAreTheSharedRingAngle)
{
    UseHugeDisc();
    // The sky's lead per solar day: 1.00273790935 sidereal turns a day, less one turn.
    constexpr double kDailyLeadDeg = 360 * 0.00273790935;
    for (int year : {2000, 2026, 2050})
        for (bool allSky : {true, false}) {
            Draw(year, allSky, true);
            std::vector<std::string> precise = ticks;
            Draw(year, allSky, false);
            const int days = year % 4 == 0 ? 366 : 365;
            ASSERT_EQ(precise.size(), static_cast<size_t>(days));
            static const int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            int n = 0;
            double previous = 0;
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= (month == 2 && days == 365 ? 28 : lengths[month - 1]); ++day) {
                    ++n;
                    const double classicDeg = TickDegrees(n);
                    EXPECT_NEAR(Wrap(classicDeg - DateRingAngle(year, false, allSky, month, day) * 180 / kPi), 0,
                                0.001);
                    const double preciseTheta = DateRingAngle(year, true, allSky, month, day);
                    const double preciseDeg = preciseTheta * 180 / kPi;
                    const std::string& l = precise[static_cast<size_t>(n - 1)];
                    const double drawn = std::atan2(ctx.centerY - Num(l, 2), ctx.centerX - Num(l, 1)) * 180 / kPi;
                    EXPECT_NEAR(Wrap(drawn - preciseDeg), 0, 0.001) << year << "-" << month << "-" << day;
                    const double classicTheta = DateRingAngle(year, false, allSky, month, day);
                    EXPECT_LT(std::fabs(preciseTheta - classicTheta) * 180 / kPi, 3.0);
                    if (n > 1) {
                        EXPECT_NEAR(Wrap(preciseDeg - previous) * (allSky ? 1 : -1), kDailyLeadDeg, 0.001)
                            << year << " day " << n;
                    }
                    previous = preciseDeg;
                }
        }
}

// Every tick and label of a precise ring is its classic counterpart turned by its
// own day's difference: same texts in the same order, same lengths and radii.
TEST_F(DateRingTest, PreciseLabelsAndTickLengthsGoWithTheirDays)
{
    UseHugeDisc();
    for (bool allSky : {true, false}) {
        Draw(2026, allSky, false);
        const std::vector<std::string> classicTicks = ticks, classicTexts = texts;
        Draw(2026, allSky, true);
        ASSERT_EQ(ticks.size(), classicTicks.size());
        ASSERT_EQ(texts.size(), classicTexts.size());
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(std::hypot(Num(ticks[i], 3) - Num(ticks[i], 1), Num(ticks[i], 4) - Num(ticks[i], 2)),
                        std::hypot(Num(classicTicks[i], 3) - Num(classicTicks[i], 1),
                                   Num(classicTicks[i], 4) - Num(classicTicks[i], 2)), 3.0)
                << "tick " << i << ": four rounded ends";
        const double c = ctx.centerX;
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string &p = texts[i], &q = classicTexts[i];
            EXPECT_EQ(TextOf(p), TextOf(q));
            EXPECT_NEAR(std::hypot(Num(p, 1) - c, Num(p, 2) - c), std::hypot(Num(q, 1) - c, Num(q, 2) - c), 1.5);
            // The turn of the anchor about the centre is the turn of the text's baseline.
            const double turn = Wrap((std::atan2(c - Num(p, 2), c - Num(p, 1)) - std::atan2(c - Num(q, 2), c - Num(q, 1))) *
                                     180 / kPi);
            const double escTurn = -(std::stoi(Attr(p, "esc")) - std::stoi(Attr(q, "esc"))) / 10.0;
            EXPECT_NEAR(turn, escTurn, 0.1) << TextOf(p) << " #" << i << ": two escapements rounded to 0.1 deg";
            EXPECT_GT(std::fabs(turn), 0.05) << "the precise ring differs in 2026 by more than 0.05 deg on every day";
            EXPECT_LT(std::fabs(turn), 3.0);
        }
    }
}

} // namespace
} // namespace sn::test
