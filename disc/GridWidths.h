// Pen widths of the grid layers, device pixels: the hour lines and declination
// circles are hairlines on the preview; the equator and ecliptic (and the planet
// marks, with their own width) get w div 3 + 1 there. The printer uses w itself.
#pragma once

#include "core/RenderContext.h"

namespace sn {

inline int GridHairlineWidth(const RenderContext& ctx, int w) { return ctx.toPrinter ? w : 1; }
inline int ScaledLineWidth(const RenderContext& ctx, int w) { return ctx.toPrinter ? w : w / 3 + 1; }

} // namespace sn
