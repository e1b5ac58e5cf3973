// Not built yet. Each moves to its own file when built.
#include "astro/Projection.h"

namespace sn {
double ProjectX(double, double) { return 0; }
double ProjectY(double, double) { return 0; }
DiscPointArray ProjectRecords(bool, std::int32_t, const SkyArray& r) { return DiscPointArray(r.size()); }
PagePoint ToPage(const RenderContext& ctx, double x, double y) { return {ctx.centerX - x, ctx.centerY - y}; }
} // namespace sn
