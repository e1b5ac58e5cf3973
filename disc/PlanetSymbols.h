// The pictorial planet symbols of the disc's planet marks and of the cover legend,
// centred on an integer page point, size s in device pixels. They draw with the
// surface's current DrawWidth and FillStyle.
#pragma once

#include "core/Color.h"
#include "core/RenderContext.h"

namespace sn {

void DrawVenusSymbol(RenderContext& ctx, int x, int y, Color c, int size);
void DrawMarsSymbol(RenderContext& ctx, int x, int y, Color c, int size);
void DrawJupiterSymbol(RenderContext& ctx, int x, int y, Color c, int size);
// Replaces `size` by round(0.8 * size) and draws with it; callers use the reduced value.
void DrawSaturnSymbol(RenderContext& ctx, int x, int y, Color c, int& size);

} // namespace sn
