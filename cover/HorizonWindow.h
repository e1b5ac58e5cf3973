// The horizon window of the cover sheet: the outline the user cuts open, and its
// compass letters, for the latitude of the chosen place.
//
// A direction of the local sky (azimuth A from north through east, altitude a, both
// radians) at latitude phi goes to the page where the unturned disc of the same
// version draws a star of right ascension pi - H and declination delta (H the hour
// angle, delta the declination of that direction), so the drawn disc shows the sky
// of local sidereal time 12 h. The outline points are exact doubles; only the
// segment ends noted below are rounded.
//
// All-sky window: the whole horizon, 361 points from the south point through west,
// north and east back to the south point. Southern window: zenith, down the eastern
// prime vertical, along the horizon through south to west, up the western prime
// vertical back to the zenith.
//
// Both draw in the surface's ForeColor (the caller sets windowTextColor), set the
// pen width of the target (2 printer, 1 preview) and rely on the solid pen the hour
// ring leaves.
#pragma once

#include "astro/Projection.h"
#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "cover/KeepOut.h"
#include "data/Places.h"

#include <string>
#include <vector>

namespace sn {

// Paper kept between the window's outline and the cells of its letters: 1.5 mm from
// the edge of the widest cut line a kit draws along it (0.3 mm at the coarsest
// resolution a kit is printed at), so scissors following the outline never cut a
// letter and a child reads every letter on the paper that stays.
inline constexpr double kLetterClearanceMm = 1.8;

// Page position of the local-sky direction (A, a) at latitude phi, radians.
PagePoint WindowPoint(const RenderContext& ctx, bool isAllSky, double latitude, double azimuth, double altitude);

// Point i (0..360) of the window's outline at latitude phi (radians), as drawn.
PagePoint WindowOutlinePoint(const RenderContext& ctx, bool isAllSky, double latitude, int i);
// The whole outline, the opening a user cuts out of the cover.
std::vector<PagePoint> WindowOpening(const RenderContext& ctx, bool isAllSky, double latitude);

// The window as it will be drawn: the 361 outline points and the compass letters with
// their anchors, for the place's latitude.
struct WindowLetter {
    int point;      // drawn right after this outline point
    int escapement;
    int x, y;       // anchor
    const char* text;
    bool groundBox; // the all-sky "南" stands on a box of the cover colour
};
struct WindowLayout {
    std::vector<PagePoint> points;
    std::vector<WindowLetter> letters;
    int letterHeight; // h = 240 div t
};
WindowLayout AllSkyWindowLayout(const RenderContext& ctx, double latitude);
WindowLayout SouthernWindowLayout(const RenderContext& ctx, double latitude);
// The latitude of the chosen place in radians.
double WindowLatitude(const RenderSettings& s, const Places& places);
// What the hour ring must leave free: the outline and each letter's ink in `face` as
// the target surface measures it, kept `clearance` pixels away ("南" blanks the ticks
// under it with its box, as ever).
// `labelClearance`, when given, is what a glyph keeps from the outline (cover/KeepOut.h).
KeepOut WindowKeepOut(const RenderContext& ctx, const WindowLayout& w, const std::string& face, double clearance,
                      double labelClearance = -1);
// The ink of the letters as the target measures it.
std::vector<InkGlyph> WindowLetterInk(const RenderContext& ctx, const WindowLayout& w, const std::string& face);

void DrawAllSkyWindow(const RenderSettings& s, RenderContext& ctx, const Places& places);
void DrawSouthernWindow(const RenderSettings& s, RenderContext& ctx, const Places& places);

} // namespace sn
