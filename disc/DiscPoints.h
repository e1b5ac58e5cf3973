// Catalogue records projected onto one disc version, in device pixels.
#pragma once

#include "astro/Projection.h"
#include "core/RenderContext.h"
#include "data/Records.h"

#include <cstdint>

namespace sn {

// Offsets from the disc centre, measured leftward (x) and upward (y): the page point
// is (centerX - x, centerY - y). Points keep their records' numbers.
struct DiscPoint {
    double x = 0;
    double y = 0;
    std::int16_t magnitude = 0;
};
using DiscPointArray = Numbered<DiscPoint>;

// Every record projected at radius R (unrounded offsets); the southern disc uses
// ProjectX/Y(-ra, -dec).
DiscPointArray ProjectRecords(bool isAllSky, std::int32_t discRadius, const SkyArray& records);

// (centerX - x, centerY - y); each layer rounds as it needs.
PagePoint ToPage(const RenderContext& ctx, double x, double y);

} // namespace sn
