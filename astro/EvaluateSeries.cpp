#include "astro/PlanetSeries.h"

#include "core/Numeric.h"

#include <cmath>

namespace sn {

double EvaluateSeries(std::span<const SeriesTerm> terms, double T)
{
    double sum = 0;
    // k is unsigned, so it is tested before it is decremented: the body sees size - 1 down to 0,
    // and an empty span leaves the sum at 0.
    for (auto k = terms.size(); k-- > 0;) {
        const SeriesTerm& t = terms[k];
        const double angle = (t.c * T + t.d) / 180 * kPi;
        if (t.b == 1)
            sum = sum + (t.a * T) * std::cos(angle);
        else
            sum = sum + std::cos(angle) * t.a;
    }
    return sum;
}

} // namespace sn
