// Bulk projection of a catalogue array for one disc version. The southern disc is
// centred on the south pole and mirrored, which is the same projection with both
// coordinates negated.
#include "astro/Projection.h"

#include <stdexcept>
#include <string>

namespace sn {

DiscPointArray ProjectRecords(bool isAllSky, std::int32_t discRadius, const SkyArray& records)
{
    const int count = RecordCount(records);
    // The count in element 0 must index inside the array (its capacity).
    if (count < 0 || (count > 0 && static_cast<std::size_t>(count) >= records.size()))
        throw std::out_of_range("投影する記録の数 " + std::to_string(count) + " が配列の大きさを超えています");

    DiscPointArray points(records.empty() ? 1 : records.size());
    points[0].magnitude = static_cast<std::int16_t>(count);
    const double r = static_cast<double>(discRadius);
    const double sign = isAllSky ? 1.0 : -1.0;
    for (int i = 1; i <= count; ++i) {
        const SkyRecord& rec = records[static_cast<std::size_t>(i)];
        DiscPoint& p = points[static_cast<std::size_t>(i)];
        p.magnitude = rec.magnitude;
        p.x = r * ProjectX(sign * rec.ra, sign * rec.dec);
        p.y = r * ProjectY(sign * rec.ra, sign * rec.dec);
    }
    return points;
}

} // namespace sn
