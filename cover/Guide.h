// The assembly guide of a printed kit: what a sheet on paper carries outside its cut
// circle (its name, the place and year, the cut line's label, a 10 cm check bar), the
// pivot cross at its centre, and the page that tells how to put the wheel together.
// All of it is drawn in page coordinates on the paper's surface, never through the
// sheet's own drawing state, so the sheets themselves stay as they are.
#pragma once

#include "core/RenderContext.h"

#include <string>
#include <vector>

namespace sn {

// Room the marks need between the cut circle and the edge of the usable area: the
// name and place lines and the cut label above, the check bar and its note below.
inline constexpr double kGuideTopBandMm = 19;
inline constexpr double kGuideBottomBandMm = 12;
inline constexpr double kCheckBarMm = 100;

// Device pixels per millimetre of the context's surface (567 twips per centimetre).
double PixelsPerMm(const RenderContext& page);

// The area of the paper the marks keep to, in the surface's pixels.
struct GuideArea {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct GuideSheet {
    std::string name;         // 星の盤（全天用）, ...
    std::string placeAndYear; // 北海道稚内市　2026年
    double centerX = 0, centerY = 0;
    double cutRadius = 0;     // the circle the sheet is cut along
    GuideArea area;
};

// A small cross through (x, y), black on a white edge so it shows on any disc colour.
void DrawPivotCross(RenderContext& page, double x, double y);
// The name and place lines at the top of the area, "切り取り線" with a scissors mark
// just above the cut circle, the pivot cross, and the check bar at the bottom.
void DrawSheetGuide(RenderContext& page, const GuideSheet& sheet);
// A 10 cm bar with centimetre ticks, centred on `centreX`, its note ending at `bottom`.
void DrawCheckBar(RenderContext& page, double centreX, double bottom);

// Which sheets the job holds, so the guide tells only what applies.
struct GuidePage {
    std::string placeAndYear;
    bool allSky = false;
    bool southern = false;
    bool cover = false;
    GuideArea area;
};
// The page of assembly steps: cut, the window (film or clear sheet for the all-sky
// cover), pin, set the date against the time, hold it overhead.
void DrawAssemblyGuide(RenderContext& page, const GuidePage& guide);
// The lines of that page, in order (tests read them).
std::vector<std::string> AssemblyGuideLines(const GuidePage& guide);

} // namespace sn
