#include "disc/DiscGeometry.h"

#include "core/Numeric.h"

#include <algorithm>

namespace sn {

int LabelTwipsPerPixel(double twipsPerPixel)
{
    // Below 0.5 twips per pixel (finer than 2880 dpi) the rounded value is 0: the
    // text primitive then sizes its fonts with 1, and so must the labels' geometry.
    return std::max<int>(1, static_cast<int>(RoundHalfEven(twipsPerPixel)));
}

} // namespace sn
