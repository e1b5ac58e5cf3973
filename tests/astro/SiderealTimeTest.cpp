// The mean sidereal time of the precise date ring, and the dates ERFA refuses.
#include "astro/SiderealTime.h"

#include "core/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sn {

namespace {
constexpr double kRadiansPerArcsecond = kPi / (180 * 3600);
} // namespace

// At 2000-01-01 12:00 UT1 the IAU 2006 GMST is the Earth rotation angle 2 pi x
// 0.7790572732640 plus the constant 0.014506" (IERS Conventions 2010, eqs. 5.15 and
// 5.32); TT - UT there (64.184 s) adds 1e-4" through the precession term.
TEST(SiderealTime, TheJ2000NoonValue)
{
    constexpr double kEraAtJ2000Turns = 0.7790572732640;
    constexpr double kGmstConstantArcsec = 0.014506;
    const double expected = 2 * kPi * kEraAtJ2000Turns + kGmstConstantArcsec * kRadiansPerArcsecond;
    EXPECT_NEAR(EveningSiderealTime(2000, 1, 1), expected, 1e-9);
}

// Past the leap-second table ERFA warns (status +1) and its last value stands: every
// year of the panel has its ring.
TEST(SiderealTime, YearsPastTheLeapSecondTableStillHaveAValue)
{
    for (const int year : {2035, 2050}) {
        const double gmst = EveningSiderealTime(year, 12, 31);
        EXPECT_GE(gmst, 0) << year;
        EXPECT_LT(gmst, 2 * kPi) << year;
    }
}

TEST(SiderealTime, ADateErfaRefusesIsReportedWithItsStatus)
{
    const struct {
        int year, month, day;
        const char* routine;
        int status;
    } cases[] = {
        {2026, 13, 1, "eraCal2jd", -2},
        {2026, 0, 1, "eraCal2jd", -2},
        {2026, 2, 30, "eraCal2jd", -3}, // eraCal2jd still gives a day for it; the status says no
        {-5000, 1, 1, "eraCal2jd", -1},
    };
    for (const auto& c : cases) {
        try {
            EveningSiderealTime(c.year, c.month, c.day);
            ADD_FAILURE() << c.year << "-" << c.month << "-" << c.day << " was taken";
        } catch (const SiderealTimeError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.routine), std::string::npos) << message;
            EXPECT_NE(message.find("状態 " + std::to_string(c.status)), std::string::npos) << message;
        }
    }
}

} // namespace sn
