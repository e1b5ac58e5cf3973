// Where the date ring puts the tick of a calendar day, for turning the disc to a
// moment. The one place outside the ring that knows its angle: when the ring's
// angle of a day becomes a function of its own, this is to call it.
#pragma once

namespace sn {

// Ring angle (radians, 0 left of the centre, growing clockwise on the page) of the
// tick DrawDateRing draws for `month`/`day` on the ring of `year`. The day must
// exist on that ring's calendar (no century rule: February has 29 days when the
// year divides by 4).
double DateTickAngle(bool isAllSky, int year, int month, int day);

} // namespace sn
