// The scale and target of one render, rebuilt for every version drawn and read by
// every layer. Device coordinates are 32-bit: a 50 cm disc at 1200 dpi has
// R = 23625 pixels, beyond any 16-bit field.
#pragma once

#include "core/DrawingSurface.h"

#include <cstdint>

namespace sn {

struct RenderContext {
    DrawingSurface* surface = nullptr;
    bool toPrinter = false;
    bool isAllSky = true;
    std::int32_t discRadius = 0; // R, device pixels
    std::int32_t margin = 0;     // 1.5 cm in device pixels
    std::int32_t centerX = 0;    // margin + R + 1
    std::int32_t centerY = 0;
};

// The pen of the outlines (the disc, the hour ring, the horizon windows): two device
// pixels on the printer, one on the preview.
inline constexpr int kPrinterOutlineWidth = 2;
inline int OutlinePenWidth(const RenderContext& ctx) { return ctx.toPrinter ? kPrinterOutlineWidth : 1; }

} // namespace sn
