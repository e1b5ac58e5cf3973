// Points and the even-odd inside test of a drawn outline, for the tests that read a
// window from a trace and ask which stars lie within it.
#pragma once

#include <cstddef>
#include <vector>

namespace sn::test {

struct Pt {
    double x, y;
};

// Even-odd rule: a ray to the right crosses the outline an odd number of times.
inline bool Inside(const std::vector<Pt>& poly, double x, double y)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

} // namespace sn::test
