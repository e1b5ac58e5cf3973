// The hour ring of the cover sheet, and the sheet itself: the black cut circle at
// radius R, the cover disc of radius R - margin filled with coverColor, and a
// Japan Standard Time scale in the band between them (a tick every 10 minutes, a
// label at every tick), turned by the place's longitude difference from 135 deg E.
//
// Ring angle theta (radians): the point at radius r is (cx - r cos theta,
// cy - r sin theta), so theta = 0 is left of the centre and grows clockwise on the
// page, as on the disc's date ring. Time runs counter-clockwise on the all-sky sheet
// (0 h left of the centre at 135 deg E) and clockwise on the southern sheet (0 h right).
// Set against a date of the date ring this shows the local sidereal time
//   all-sky:  pi + alphaD + t pi/12 + (lambda - 135) pi/180
//   southern: t pi/12 + (lambda - 135) pi/180 + (n + 103) 2 pi / D
// exactly (up to the pixel rounding of the ticks).
//
// Leaves the surface with the pen width of the target (2 printer, 1 preview), a
// solid pen, a transparent fill and a black foreground: the window and the captions
// rely on that.
#pragma once

#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Places.h"

#include <vector>

namespace sn {

class KeepOut;

// Ring angle of step k (0..5, 10 minutes each) of hour hr (0..23) at longitude
// shift L = (lambda - 135) / 180 * pi. All-sky: the time of the step is hr - k/6 h;
// southern: hr + k/6 h.
double HourRingAngle(bool isAllSky, int hr, int k, double longitudeShift);

// Ring angle of any time of day, `hours` of Japan Standard Time (0 <= hours < 24,
// fractions between the ticks as a reader interpolates them), at east longitude
// `longitude` degrees: the same line the ticks of HourRingAngle lie on.
double HourRingTimeAngle(bool isAllSky, double hours, double longitude);

// With `keepOut`, each tick or part of a tick that would cross it is left out, and
// with `labelKeepOut` each label. Minute labels are thinned to the half hours, or
// left out, where they would come within 0.3 mm of each other or of an hour label.
// Returns the ink of the labels it drew.
std::vector<InkGlyph> DrawHourRing(const RenderSettings& s, RenderContext& ctx, const Places& places, bool isAllSky,
                                   int margin, const KeepOut* keepOut = nullptr, const KeepOut* labelKeepOut = nullptr);

} // namespace sn
