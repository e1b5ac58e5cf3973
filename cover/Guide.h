// The assembly guide of a printed kit: what a sheet on paper carries outside its cut
// circle (its name, the place and year, the cut line's label, a 10 cm check bar), the
// dashed cut lines over the sheet (the cut circle, the window with 「ここを切り抜く」),
// the pivot cross at its centre, and the page that tells a child how to build and
// read the wheel. All of it is drawn in page coordinates on the paper's surface, never
// through the sheet's own drawing state, so the sheets themselves stay as they are.
// Texts a child reads are marked with their readings (cover/Ruby.h).
#pragma once

#include "astro/Projection.h"
#include "core/Color.h"
#include "core/RenderContext.h"

#include <string>
#include <vector>

namespace sn {

// Room the marks need between the cut circle and the edge of the usable area: the
// name and place lines and the cut label above, the check bar and its note below.
inline constexpr double kGuideTopBandMm = 19;
inline constexpr double kGuideBottomBandMm = 12;
inline constexpr double kCheckBarMm = 100;
// Paper kept between any text of a kit and a line to cut.
inline constexpr double kTextToCutMm = 1.5;

// Device pixels per millimetre of the context's surface (567 twips per centimetre).
double PixelsPerMm(const RenderContext& page);

// The area of the paper the marks keep to, in the surface's pixels.
struct GuideArea {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct GuideSheet {
    std::string name;         // 星の{盤|ばん}（全天用）, ...
    std::string placeAndYear; // 北海道{稚内市|わっかないし}　2026年
    double centerX = 0, centerY = 0;
    double cutRadius = 0;     // the circle the sheet is cut along
    GuideArea area;
    // A cover's window outline (page coordinates, closed, as the sheet draws it);
    // empty on a disc. `bridged`: the pivot lies in the window (the all-sky cover),
    // so the cut leaves the bridge to it (cover/CutLines.h).
    std::vector<PagePoint> windowOutline;
    bool bridged = false;
    Color windowInk = kBlack; // the window's colour on the sheet
    Color coverColor = kWhite; // the cover's ground, which blanks the outline where the bridge crosses it
};

// The window's line to cut on that sheet (empty on a disc).
std::vector<PagePoint> WindowCutLine(const GuideSheet& sheet, double pxPerMm);

// A small cross through (x, y), black on a white edge so it shows on any disc colour.
void DrawPivotCross(RenderContext& page, double x, double y);
// The name and place lines at the top of the area, "切り取り線" with a scissors mark
// just above the cut circle, the dashed cut lines, 「ここを切り抜く」 in the window,
// the pivot cross, and the check bar at the bottom.
void DrawSheetGuide(RenderContext& page, const GuideSheet& sheet);
// A 10 cm bar with centimetre ticks, centred on `centreX`, its note ending at `bottom`.
void DrawCheckBar(RenderContext& page, double centreX, double bottom);

// The worked example of the guide: at a moment, the bright stars the wheel shows.
struct GuideExample {
    int month = 12, day = 20, hour = 21;
    std::vector<std::string> stars; // brightest first
};

// Which sheets the job holds, so the guide tells only what applies.
struct GuidePage {
    std::string placeAndYear; // marked
    std::string place;        // the municipality, marked
    bool allSky = false;
    bool southern = false;
    bool cover = false;
    GuideArea area;
    GuideExample example;
};
// The page of assembly steps, the first of a job: what to prepare, which version to
// build first, then each step beside a small figure of it.
void DrawAssemblyGuide(RenderContext& page, const GuidePage& guide);
// The lines of that page before wrapping, marked with their readings, in order: a
// heading starts with '#' (tests read them).
std::vector<std::string> AssemblyGuideLines(const GuidePage& guide);

// The label the window carries, marked.
inline constexpr const char* kCutOutLabel = "ここを切り{抜|ぬ}く";

} // namespace sn
