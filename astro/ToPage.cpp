// Disc offsets are measured leftward and upward from the centre; the page grows
// rightward and downward.
#include "astro/Projection.h"

namespace sn {

PagePoint ToPage(const RenderContext& ctx, double x, double y) { return {ctx.centerX - x, ctx.centerY - y}; }

} // namespace sn
