#include "astro/TimeScales.h"

#include <gtest/gtest.h>

namespace sn {

TEST(TimeScales, DayNumberOfGregorianDates)
{
    struct Case { int y, m, d; double jd; };
    for (const Case c : {Case{2000, 1, 1, 2451544.5}, {2000, 3, 1, 2451604.5}, {2005, 3, 1, 2453430.5},
                         {2020, 12, 31, 2459214.5}, {2050, 12, 31, 2470171.5}, {2000, 2, 29, 2451603.5},
                         {1582, 10, 15, 2299160.5}}) {
        EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.jd) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(TimeScales, EphemerisHoursAddDeltaTOfTheYear)
{
    EXPECT_DOUBLE_EQ(EphemerisHours(0, 0, 0, 2005), -9 + 70.0 / 3600);
    EXPECT_DOUBLE_EQ(EphemerisHours(9, 0, 0, 1990), 58.0 / 3600); // 9:00 JST is 0 h UT
    EXPECT_DOUBLE_EQ(EphemerisHours(21, 30, 15, 2020), 12 + 30.0 / 60 + (15 + 82.0) / 3600);
}

TEST(TimeScales, DateToCenturies)
{
    EXPECT_NEAR(DateToCenturies(2005, 3, 1, 0, 0, 0), 0.0516119318325855, 1e-16);
    // A January date takes delta T from its own year (66.8 s in 2001), not from the
    // year before that the day number shifts January into.
    const double t = DateToCenturies(2001, 1, 1, 9, 0, 0);
    EXPECT_NEAR((t - (DayNumber(2001, 1, 1) - 2451545.0) / 36525) * 36525 * 86400, 66.8, 1e-6);
}

} // namespace sn
