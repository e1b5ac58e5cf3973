// The lines a child cuts along on a printed kit, and how they are marked: dashed
// 切り取り線 as paper kits print them, wide enough to follow with scissors and to
// survive a school copier at any printer resolution.
//
// The all-sky window holds the pivot (the north celestial pole), so cutting the whole
// window would throw the pivot away. Its cut line leaves a bridge of paper instead: a
// strip from the window's north edge along the meridian to the pole, ending in a pad
// round the pivot that takes the split pin. The strip covers the sky just below the
// pole (stars at their lowest, low in the north, the part of the sky least used) and
// the pad the stars within a few degrees of the pole; Polaris, 0.7 deg from the pole
// (0.3 mm at 8 cm), lies under the pin's head whatever the design. Nothing needs
// film or a clear sheet: the kit is paper, scissors and one split pin.
#pragma once

#include "astro/Projection.h"
#include "core/Color.h"
#include "core/RenderContext.h"

#include <optional>
#include <vector>

namespace sn {

// Width of the strip: a child's scissors wander about a millimetre either side of a
// line, and a paper strip of 4 mm or more, this short, does not tear when the disc
// is turned under it.
inline constexpr double kBridgeWidthMm = 6;
// Radius of the pad: a school split pin's head is 6 to 8 mm across and should rest
// on paper all round, with paper left round the hole a needle or thumbtack makes.
inline constexpr double kPadRadiusMm = 5;

// The cut line's pen: 0.3 mm rounded up to whole device pixels, so it stays at least
// 0.25 mm wide at every resolution (a 600 dpi outline pen is 0.085 mm).
inline constexpr double kCutLineMm = 0.3;
// The dashes and the white between them as they show on paper (the pen's round ends
// included).
inline constexpr double kCutDashMm = 2.5;
inline constexpr double kCutGapMm = 1.2;

// The cut pen's width in device pixels at `pxPerMm`.
int CutPenWidth(double pxPerMm);

// A circle as a closed polyline fine enough that no chord strays 0.01 mm from it.
std::vector<PagePoint> CirclePath(PagePoint centre, double radius, double pxPerMm);

// The all-sky window's cut line: the outline (closed, as WindowOpening gives it, in
// page coordinates) with the bridge and the pad round `pivot` left uncut. Returns
// the closed polyline of the part that is cut away; an outline too close to the
// pivot for a pad keeps its plain outline.
std::vector<PagePoint> BridgedWindow(const std::vector<PagePoint>& outline, PagePoint pivot, double pxPerMm);

// The stretch of the all-sky outline that the bridge crosses, which stays uncut: the
// box round the outline's points inside the strip (page coordinates), for the kit to
// blank the sheet's own outline there. Empty when BridgedWindow keeps the plain outline.
struct MouthBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<MouthBox> BridgeMouth(const std::vector<PagePoint>& outline, PagePoint pivot, double pxPerMm);

// Draws a closed polyline as dashes of the cut pen in `ink`: each dash a few Line
// pieces, solid pen, so every surface prints it alike. `width` other than 0 draws
// the same dashes with another pen (a figure's picture of a cut line).
void DrawCutLine(RenderContext& page, const std::vector<PagePoint>& path, Color ink, int width = 0);

// Whether `p` lies inside the closed polyline (even-odd).
bool InsidePath(const std::vector<PagePoint>& path, PagePoint p);
// The least distance from `p` to the polyline.
double DistanceToPath(const std::vector<PagePoint>& path, PagePoint p);

} // namespace sn
