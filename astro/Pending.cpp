// Not built yet. Each moves to its own file when built.
#include "astro/Projection.h"

namespace sn {
double ProjectX(double, double) { return 0; }
double ProjectY(double, double) { return 0; }
// The result has as many elements as the input array; neither the flag nor the radius affects it.
DiscPointArray ProjectRecords(bool, std::int32_t, const SkyArray& r) { return DiscPointArray(r.size()); }
// Offsets are subtracted, so positive x goes left and positive y goes up: centre (100, 100) with
// offset (10, 20) gives (90, 80).
PagePoint ToPage(const RenderContext& ctx, double x, double y) { return {ctx.centerX - x, ctx.centerY - y}; }
} // namespace sn

#include "astro/PlanetSeries.h"
#include "astro/TimeScales.h"

namespace sn {
double DayNumber(int, int, int) { return 0; }
double EphemerisHours(int, int, int, int) { return 0; }
double JulianCenturies(double, double) { return 0; }
double DateToCenturies(int, int, int, int, int, int) { return 0; }
double EvaluateSeries(const std::string&, const std::string&, double) { return 0; }
EquatorialDirection PlanetPosition(const std::string&, double) { return {0, 0}; }
double Atan2(double, double) { return 0; }
} // namespace sn
