// The layers of the turning star disc, in the order the pipeline draws them. Each
// reads its own settings, draws on ctx.surface and inherits the surface state the
// previous layer left.
#pragma once

#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Records.h"
#include "data/SeriesFiles.h"
#include "disc/DiscPoints.h"
#include "disc/PlanetTable.h"

namespace sn {

void DrawDateRing(const RenderSettings& s, RenderContext& ctx, bool isAllSky, int margin);
void DrawMilkyWay(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& points);
void DrawRaLines(const RenderSettings& s, RenderContext& ctx, bool isAllSky);
void DrawDecCircles(const RenderSettings& s, RenderContext& ctx, bool isAllSky);
void DrawEquator(const RenderSettings& s, RenderContext& ctx, bool isAllSky);
void DrawEcliptic(const RenderSettings& s, RenderContext& ctx, bool isAllSky);
void DrawFigures(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& stars, const FigureLines& lines);
void DrawStars(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& stars);
void DrawNames(const RenderSettings& s, RenderContext& ctx, bool isAllSky, const NameArray& names,
               const DiscPointArray& stars, const SkyArray& starRecords);
// The marks of one planet from its series as the render read them; months indexed 1..12.
void DrawPlanetPositions(const RenderSettings& s, RenderContext& ctx, Planet planet, int year, int month, int day,
                         const MonthFlags& months, bool isAllSky, const PlanetSeriesTerms& series);

} // namespace sn
