// Layers not built yet: the pipeline skips them. Each moves to its own file when built.
#include "cover/CoverLayers.h"

namespace sn {
void DrawAllSkyCover(const RenderSettings&, RenderContext&, const Places&, int) {}
void DrawSouthernCover(const RenderSettings&, RenderContext&, const Places&, int) {}
} // namespace sn
