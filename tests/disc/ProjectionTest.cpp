/*
 * Checks the way from sky to paper: records of magnitude, right ascension and declination become
 * offsets from the disc's centre, and ToPage turns an offset into a page position. The distance
 * from the centre is proportional to the angle from the disc's own pole and reaches R at the
 * opposite pole. The southern disc uses the same formulas with both angles negated, which keeps x
 * and flips y.
 */
#include "disc/DiscPoints.h"

#include "core/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sn {

namespace {
constexpr std::int32_t kR = 272;

SkyArray Stars(std::initializer_list<SkyRecord> stars) { return SkyArray(stars); }
} // namespace

TEST(Projection, WorkedValuesOnBothDiscs)
{
    // Results are indexed from 1. Declination 0 lies at R/2 = 136; pi/4 lies 272 * (pi/2 - pi/4) /
    // pi = 68 from the northern centre and 272 * 3/4 = 204 from the southern.
    const SkyArray stars = Stars({{1, 0, 0}, {3, kPi / 2, kPi / 4}});
    const DiscPointArray north = ProjectRecords(true, kR, stars);
    EXPECT_EQ(north[1].x, 136);
    EXPECT_EQ(north[1].y, 0);
    EXPECT_DOUBLE_EQ(north[2].y, 68);
    // The shortened pi leaves cos(pi/2) a little above zero.
    EXPECT_GT(north[2].x, 0);
    EXPECT_NEAR(north[2].x, 1.1e-13, 0.05e-13);
    EXPECT_EQ(north[2].x, 68 * std::cos(kPi / 2));

    const DiscPointArray south = ProjectRecords(false, kR, stars);
    EXPECT_EQ(south[1].x, 136);
    EXPECT_DOUBLE_EQ(south[2].y, -204);
    // The expected x is only about 3.3e-13, so a looser tolerance such as 1e-12 would let a plain
    // zero pass.
    EXPECT_NEAR(south[2].x, 204 * std::cos(kPi / 2), 1e-25);
}

TEST(Projection, RecordsKeepCountIndicesAndMagnitudes)
{
    const SkyArray stars = Stars({{-1, 1.0, 0.3}, {4, 2.5, -0.7}, {6, 5.9, 1.2}});
    for (const bool allSky : {true, false}) {
        const DiscPointArray p = ProjectRecords(allSky, kR, stars);
        ASSERT_EQ(p.size(), 3);
        const double s = allSky ? 1 : -1;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(p[i].magnitude, stars[i].magnitude);
            EXPECT_EQ(p[i].x, kR * ProjectX(s * stars[i].ra, s * stars[i].dec));
            EXPECT_EQ(p[i].y, kR * ProjectY(s * stars[i].ra, s * stars[i].dec));
        }
    }
    // The same star on the two discs: x of one sign, y of opposite signs, distances
    // adding up to R.
    const DiscPointArray n = ProjectRecords(true, kR, stars), s = ProjectRecords(false, kR, stars);
    // The sign checks need right ascensions away from multiples of pi/2, where x or y would
    // vanish.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(n[i].x * s[i].x, 0);
        EXPECT_LT(n[i].y * s[i].y, 0);
        EXPECT_DOUBLE_EQ(std::hypot(n[i].x, n[i].y) + std::hypot(s[i].x, s[i].y), kR);
    }
}

TEST(Projection, PolesAndRim)
{
    // 3.5 and 6.0 lie beyond pi, where atan2 answers with a negative angle; the remainder below
    // takes 6.0 to about -0.283 to match.
    for (const double ra : {0.0, 1.0, 3.5, 6.0}) {
        const SkyArray stars = Stars({{0, ra, kPi / 2}, {0, ra, -kPi / 2}});
        const DiscPointArray n = ProjectRecords(true, kR, stars), s = ProjectRecords(false, kR, stars);
        EXPECT_EQ(std::hypot(n[1].x, n[1].y), 0) << ra;
        EXPECT_EQ(std::hypot(s[2].x, s[2].y), 0) << ra;
        EXPECT_DOUBLE_EQ(std::hypot(n[2].x, n[2].y), kR) << ra;
        EXPECT_DOUBLE_EQ(std::hypot(s[1].x, s[1].y), kR) << ra;
        // The rim point lies in the direction of its right ascension.
        EXPECT_NEAR(std::atan2(n[2].y, n[2].x), std::remainder(ra, 2 * kPi), 1e-12) << ra;
    }
}

TEST(Projection, ToPageMeasuresFromTheCentre)
{
    RenderContext ctx;
    ctx.centerX = 358;
    ctx.centerY = 360;
    // Both offsets are subtracted, 358 - 136 and 360 + 204, so positive x runs left and positive y
    // up the page.
    const PagePoint p = ToPage(ctx, 136, -204);
    EXPECT_EQ(p.x, 222);
    EXPECT_EQ(p.y, 564);
}

} // namespace sn
