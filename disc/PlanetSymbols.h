// The pictorial planet symbols of the disc's planet marks and of the cover legend,
// centred on an integer page point, size s in device pixels. They draw with the
// surface's current DrawWidth and FillStyle and return the size they drew with,
// which the caller places the label by.
#pragma once

#include "core/Color.h"
#include "core/PanelModel.h"
#include "core/RenderContext.h"

namespace sn {

int DrawVenusSymbol(RenderContext& ctx, int x, int y, Color c, int size);
int DrawMarsSymbol(RenderContext& ctx, int x, int y, Color c, int size);
int DrawJupiterSymbol(RenderContext& ctx, int x, int y, Color c, int size);
// Draws at round(0.8 * size) and returns that.
int DrawSaturnSymbol(RenderContext& ctx, int x, int y, Color c, int size);

// The size the symbol of `planet` draws with when given `size`, and how far its lines
// reach from its centre at that drawn size (the pen not counted).
int SymbolDrawnSize(Planet planet, int size);
double SymbolReach(Planet planet, int drawnSize);

} // namespace sn
