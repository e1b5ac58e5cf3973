// Layers not built yet: the pipeline skips them. Each moves to its own file when built.
#include "disc/DiscLayers.h"

namespace sn {
// Empty bodies that keep the drawing layers' signatures callable: each takes the settings as const
// and the render context by mutable reference, touches neither and returns at once, so a call puts
// nothing on the surface and leaves its pen width and colours as the layer before set them.
void DrawDateRing(const RenderSettings&, RenderContext&, bool, int) {}
void DrawMilkyWay(const RenderSettings&, RenderContext&, const DiscPointArray&) {}
void DrawRaLines(const RenderSettings&, RenderContext&, bool) {}
void DrawDecCircles(const RenderSettings&, RenderContext&, bool) {}
void DrawEquator(const RenderSettings&, RenderContext&, bool) {}
void DrawEcliptic(const RenderSettings&, RenderContext&, bool) {}
void DrawFigures(const RenderSettings&, RenderContext&, const DiscPointArray&, const FigureLines&) {}
void DrawStars(const RenderSettings&, RenderContext&, const DiscPointArray&) {}
void DrawNames(const RenderSettings&, RenderContext&, bool, const NameArray&, const DiscPointArray&, const SkyArray&) {}
void DrawPlanetPositions(const RenderSettings&, RenderContext&, const std::string&, int, int, int, const MonthFlags&,
                         bool)
{
}
} // namespace sn

