// Right ascension and declination of a planet from its three geocentric components.
#include "astro/PlanetSeries.h"

#include <cmath>

namespace sn {

EquatorialDirection PlanetPosition(const std::string& planet, double T)
{
    const double u = EvaluateSeries(planet, "U", T);
    const double v = EvaluateSeries(planet, "V", T);
    const double w = EvaluateSeries(planet, "W", T);
    return {Atan2(v, u), Atan2(w, std::sqrt(u * u + v * v))};
}

} // namespace sn
