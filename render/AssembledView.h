// The assembled planisphere: the star disc turned under the cut-out cover to a moment
// of Japan Standard Time, as a user sets it on paper, with the date of the date ring
// against the time of the hour ring.
//
// The sheet's year is the moment's year: a moment of 2031 is shown on the disc
// printed for 2031 (its date ring, its planets), so that every date of 2000-2050,
// 29 February included, has its own tick.
#pragma once

#include "astro/Projection.h"
#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Places.h"

#include <optional>
#include <string>
#include <vector>

namespace sn {

// The years the view turns to: the span of the planet series.
inline constexpr int kFirstMomentYear = 2000;
inline constexpr int kLastMomentYear = 2050;

struct JstMoment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool operator==(const JstMoment&) const = default;
};

// Days in a month of the civil calendar (Gregorian; within 2000-2050 the ring's
// every-fourth-year rule agrees with it).
int DaysInMonth(int year, int month);

// Why a moment cannot be shown (a message for the user), or nothing.
std::optional<std::string> MomentError(const JstMoment& t);

struct MomentParse {
    std::optional<JstMoment> moment;
    std::string error; // for the user, when `moment` is empty
};
// "YYYY-MM-DDTHH:MM", checked by MomentError.
MomentParse ParseMoment(const std::string& text);
std::string MomentText(const JstMoment& t); // "YYYY-MM-DDTHH:MM"

// The ring angle by which the disc turns (clockwise on the page) so that the tick
// of the moment's date stands at the hour ring's point of its time, at the place's
// east longitude in degrees.
double AssemblyTurn(bool isAllSky, bool preciseDates, const JstMoment& t, double longitude);
// How fast the disc turns with the clock, ring angle per hour: the hour ring's
// 15 degrees and the date ring's one day tick per 24 hours.
double TurnPerHour(bool isAllSky, int year);

// The render settings of the view of `t`: the captured panel with the moment's year.
RenderSettings MomentSettings(const RenderSettings& captured, const JstMoment& t);

// The white paper of the disc sheet out to its cut circle, then the disc as the
// render draws it, turned by `turn` about the centre.
void DrawTurnedDisc(const RenderSettings& s, RenderContext& ctx, double turn);
// The cover as cut out: its white paper out to the cut circle R (the hour ring's
// band is paper too), then the cover layout. The caller keeps the opening and the
// outside of R unpainted (PainterSurface::SetCutOut).
void DrawCutCover(const RenderSettings& s, RenderContext& ctx, const Places& places);
// The opening of the cover (the window's outline) for the chosen place.
std::vector<PagePoint> CoverOpening(const RenderSettings& s, const RenderContext& ctx, const Places& places);
// The window's outline and letters alone, in the window colour (the trace's cover).
void DrawWindowOnly(const RenderSettings& s, RenderContext& ctx, const Places& places);

} // namespace sn
