// The disc projection: azimuthal equidistant about a celestial pole, the whole
// sphere inside the disc. The north pole is at the centre of the all-sky disc, the
// equator at R/2, the south pole on the rim at R; the southern disc is centred on
// the south pole and mirrored. Angles in radians; offsets in device pixels.
#pragma once

#include "core/RenderContext.h"
#include "data/Records.h"

namespace sn {

// x factor on a unit disc: (0.5 - dec/pi) * cos(ra).
double ProjectX(double ra, double dec);
// y factor on a unit disc: (0.5 - dec/pi) * sin(ra).
double ProjectY(double ra, double dec);

// Projects every record for one disc version at radius R (unrounded offsets). The
// southern disc uses ProjectX/Y(-ra, -dec).
DiscPointArray ProjectRecords(bool isAllSky, std::int32_t discRadius, const SkyArray& records);

struct PagePoint {
    double x;
    double y;
};
// (centerX - x, centerY - y); each layer rounds as it needs.
PagePoint ToPage(const RenderContext& ctx, double x, double y);

} // namespace sn
