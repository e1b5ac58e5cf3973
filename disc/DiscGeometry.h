// Small pieces of the disc layers that tests and other layers reuse. Device pixels.
#pragma once

#include "core/RenderContext.h"
#include "core/RenderSettings.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sn {

// Radius of a star dot of a magnitude class: round(R / 400 * (6 - class)).
int StarDotRadius(std::int32_t discRadius, int magnitudeClass);

// Dashes of 8 pixels with 8-pixel gaps from (x1, y1) toward (x2, y2); the first
// 8 pixels stay empty and a remainder shorter than a dash pair is not drawn. The
// dash lengths are device pixels whatever the resolution.
void DrawDashedLine(RenderContext& ctx, int x1, int y1, int x2, int y2, Color c);

// The (month, day) pairs a planet is marked at: with month 0 day `day` of every
// flagged month; otherwise the 1st and the last day of `month`, flags ignored.
std::vector<std::pair<int, int>> PlanetDates(int year, int month, int day, const MonthFlags& flags);

// 0.3 mm of the sheet in device pixels: the least paper a label keeps from any other
// ink, on both sheets.
double LabelClearance(const RenderSettings& s, const RenderContext& ctx);

} // namespace sn
