#include "astro/PlanetSeries.h"

#include <cmath>

namespace sn {

EquatorialDirection PlanetPosition(std::span<const SeriesTerm> u, std::span<const SeriesTerm> v,
                                   std::span<const SeriesTerm> w, double T)
{
    const double x = EvaluateSeries(u, T);
    const double y = EvaluateSeries(v, T);
    const double z = EvaluateSeries(w, T);
    // The root is never negative, which keeps the declination within a quarter turn of zero; with
    // x and y both 0, ra is 0.
    return {Atan2(y, x), Atan2(z, std::sqrt(x * x + y * y))};
}

} // namespace sn
