#include "astro/PlanetSeries.h"

#include "core/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sn {

TEST(Atan2, Quadrants)
{
    struct Case { double y, x, angle; };
    for (const Case c : {Case{0, -1, kPi}, {0, 1, 0}, {1, 0, kPi / 2}, {-1, 0, -kPi / 2}, {0, 0, 0},
                         {-1, -1, -(kPi - std::atan(1.0))}, {1, -1, std::atan(-1.0) + kPi},
                         {1, 1, std::atan(1.0)}, {-1, 1, std::atan(-1.0)}}) {
        EXPECT_EQ(Atan2(c.y, c.x), c.angle) << c.y << ", " << c.x;
    }
    // Just below the negative x axis: just above -pi, never below it.
    const double a = Atan2(-1e-9, -1);
    EXPECT_GT(a, -kPi);
    EXPECT_NEAR(a, -kPi + 1e-9, 1e-15);
}

using Terms = std::vector<SeriesTerm>;

TEST(EvaluateSeries, PowerOneMultipliesByTOnlyWhenExactlyOne)
{
    const Terms u = {{2, 1, 0, 0}, {3, 0, 0, 60}};
    EXPECT_DOUBLE_EQ(EvaluateSeries(u, 0), 3 * std::cos(kPi / 3));
    EXPECT_DOUBLE_EQ(EvaluateSeries(u, 0.5), 2 * 0.5 + 3 * std::cos(kPi / 3));
    // Rate in degrees per century: 360 per century turns a quarter in T = 0.25.
    const Terms v = {{4, 0, 360, 0}, {5, 1.5, 0, 0}, {2, 1, 720, 0}};
    EXPECT_NEAR(EvaluateSeries(v, 0.25), 4 * std::cos(kPi / 2) + 5 + 2 * 0.25 * std::cos(kPi), 1e-15);
    EXPECT_EQ(EvaluateSeries(Terms{}, 0.3), 0);
}

TEST(EvaluateSeries, AddsTheLastTermFirst)
{
    // 1 + 1e-16 + 1e-16 is 1 in double when the large term comes first, and just
    // above 1 when the small ones are added to each other before it.
    const Terms t = {{1, 0, 0, 0}, {1e-16, 0, 0, 0}, {1e-16, 0, 0, 0}};
    EXPECT_EQ(EvaluateSeries(t, 0), 1e-16 + 1e-16 + 1.0);
    EXPECT_GT(EvaluateSeries(t, 0), 1.0);
}

TEST(PlanetPosition, FromTheThreeComponents)
{
    // U < 0 and V slightly negative: right ascension just above -pi.
    const EquatorialDirection d = PlanetPosition(Terms{{-1, 0, 0, 0}}, Terms{{-0.001, 0, 0, 0}}, Terms{{1, 0, 0, 0}}, 0.1);
    EXPECT_NEAR(d.ra, -kPi + std::atan(0.001), 1e-15);
    EXPECT_GT(d.ra, -kPi);
    EXPECT_NEAR(d.dec, std::atan(1 / std::sqrt(1 + 1e-6)), 1e-15);

    // At the pole.
    EXPECT_EQ(PlanetPosition(Terms{{0, 0, 0, 0}}, Terms{{0, 0, 0, 0}}, Terms{{-2, 0, 0, 0}}, 0.1).dec, -kPi / 2);
}

} // namespace sn
