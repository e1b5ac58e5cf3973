// The four planets the wheel can mark, in the order of the panel, the render and the
// cover legend: what each one reads (its series files, its settings) and draws.
#pragma once

#include "core/Color.h"
#include "core/PanelModel.h"
#include "core/RenderContext.h"
#include "core/RenderSettings.h"

#include <array>

namespace sn {

// Draws a planet's symbol centred on (x, y) at size `size` and returns the size it
// drew, which its label is placed by.
using PlanetSymbolFunction = int (*)(RenderContext& ctx, int x, int y, Color c, int size);

struct PlanetInfo {
    Planet planet;
    const char* seriesStem; // DATA/<stem>U.DAT, V, W
    const char* name;       // the legend's text
    bool RenderSettings::*shown;
    Color RenderSettings::*color;
    MonthFlags RenderSettings::*months;
    PlanetSymbolFunction symbol;
};

extern const std::array<PlanetInfo, 4> kPlanets;

// The entry of `p`; throws std::invalid_argument for a value outside the enum.
const PlanetInfo& PlanetOf(Planet p);

} // namespace sn
