// The worked example of the guide page: set to a moment, which bright stars the wheel
// of the chosen place shows in its window, found with the wheel's own geometry (the
// disc turned by the date and hour rings, the window of the place's latitude) and
// the positions of the star catalogue.
#pragma once

#include "core/RenderSettings.h"
#include "cover/Guide.h"
#include "data/Places.h"
#include "data/Records.h"

namespace sn {

// The first-magnitude stars a child can look for, by name, and where the catalogue
// must hold them (J2000, degrees) to be taken for them.
struct NamedStar {
    const char* name;
    double raDeg, decDeg;
};

// Stars that stand this high or higher are "up": well inside the window, clear of
// the horizon's haze and buildings.
inline constexpr double kExampleLeastAltitudeDeg = 10;
inline constexpr int kExampleStars = 3;

// The example at 12月20日 21時 of the settings' year for the version `isAllSky`:
// the brightest named stars in the window, at most kExampleStars, brightest first
// (the catalogue lists its stars brightest first).
GuideExample WorkedExample(const RenderSettings& s, const Places& places, bool isAllSky, const SkyArray& stars);

} // namespace sn
