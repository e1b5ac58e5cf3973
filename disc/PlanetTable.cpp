/*
 * Binds each planet to its symbol function and, through member pointers, to its own fields of
 * RenderSettings, so one loop over the table can serve whichever settings it is given.
 */
#include "disc/PlanetTable.h"

#include "disc/PlanetSymbols.h"

#include <stdexcept>
#include <string>

namespace sn {

const std::array<PlanetInfo, 4> kPlanets = {{
    {kVenus, "VENUS", "金星", &RenderSettings::showVenus, &RenderSettings::venusColor, &RenderSettings::venusMonths,
     DrawVenusSymbol},
    {kMars, "MARS", "火星", &RenderSettings::showMars, &RenderSettings::marsColor, &RenderSettings::marsMonths,
     DrawMarsSymbol},
    {kJupiter, "JUPITER", "木星", &RenderSettings::showJupiter, &RenderSettings::jupiterColor,
     &RenderSettings::jupiterMonths, DrawJupiterSymbol},
    {kSaturn, "SATURN", "土星", &RenderSettings::showSaturn, &RenderSettings::saturnColor,
     &RenderSettings::saturnMonths, DrawSaturnSymbol},
}};

const PlanetInfo& PlanetOf(Planet p)
{
    // Matched by the planet field, so the entries' order does not matter here.
    for (const PlanetInfo& info : kPlanets)
        if (info.planet == p)
            return info;
    throw std::invalid_argument("惑星の番号が不明です: " + std::to_string(static_cast<int>(p)));
}

} // namespace sn
