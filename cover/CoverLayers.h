// The cover sheet laid over the disc: hour ring, horizon window and captions.
#pragma once

#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Places.h"

namespace sn {

void DrawAllSkyCover(const RenderSettings& s, RenderContext& ctx, const Places& places, int margin);
void DrawSouthernCover(const RenderSettings& s, RenderContext& ctx, const Places& places, int margin);

} // namespace sn
