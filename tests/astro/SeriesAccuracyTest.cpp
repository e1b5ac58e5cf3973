// The shipped coefficient files against the reference theory they were fitted to,
// through the program's own path (file reading, series, arc tangents).
#include "astro/PlanetSeries.h"
#include "astro/TimeScales.h"
#include "core/Numeric.h"
#include "data/SeriesFiles.h"
#include "tools/planets/PlanetReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace sn {

TEST(SeriesAccuracy, WithinATenthOfAnArcminuteOver2000To2050)
{
    constexpr double kLimitArcmin = 0.1;
    constexpr int kDayStep = 11; // 0 h JST dates fall between the noon TT fitting samples
    struct Planet { const char* key; int era; };
    for (const Planet p : {Planet{"VENUS", planets::kVenus}, {"MARS", planets::kMars},
                           {"JUPITER", planets::kJupiter}, {"SATURN", planets::kSaturn}}) {
        const PlanetSeriesTerms series = ReadPlanetSeries(p.key);
        double worst = 0;
        int worstDay = 0, dates = 0;
        const double first = DayNumber(2000, 1, 1), last = DayNumber(2050, 12, 31);
        for (int day = 0; first + day <= last; day += kDayStep) {
            // The planet layer's own time: 0 h JST of the date, delta T of its year.
            const int year = 2000 + static_cast<int>((day + 0.5) / 365.25);
            const double T = JulianCenturies(first + day, EphemerisHours(0, 0, 0, year));
            const EquatorialDirection d = PlanetPosition(series.u, series.v, series.w, T);
            const planets::Vec3 fit{std::cos(d.dec) * std::cos(d.ra), std::cos(d.dec) * std::sin(d.ra),
                                    std::sin(d.dec)};
            const double e = planets::AngleBetween(fit, planets::GeocentricJ2000(p.era, T)) * 180 / kPi * 60;
            ++dates;
            if (e > worst) {
                worst = e;
                worstDay = day;
            }
        }
        std::printf("%-8s worst %.4f' over %d dates (JD %.1f)\n", p.key, worst, dates, first + worstDay);
        EXPECT_LE(worst, kLimitArcmin) << p.key;
        EXPECT_GT(dates, 1500);
    }
}

// The reference stops rather than answer doubtfully: a planet ERFA does not know, and a
// date outside the span its fits hold (T = 15: the year 3500).
TEST(SeriesAccuracy, TheReferenceReportsErfaStatuses)
{
    const struct {
        int planet;
        double T;
        const char* says;
    } cases[] = {
        {9, 0, "eraPlan94 の状態が -1"},
        {planets::kMars, 15, "eraPlan94 の状態が 1"},
    };
    for (const auto& c : cases) {
        try {
            planets::GeocentricJ2000(c.planet, c.T);
            ADD_FAILURE() << "planet " << c.planet << " at T = " << c.T << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

} // namespace sn
