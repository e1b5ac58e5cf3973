#include "core/Numeric.h"
#include "data/FieldReader.h"
#include "data/Places.h"

namespace sn {

namespace {
bool Inside(const auto& grid, int p, int m)
{
    return p >= 0 && m >= 0 && p < static_cast<int>(grid.size()) && m < static_cast<int>(grid[p].size());
}
} // namespace

std::string PrefectureName(const PlaceTable& t, int p) { return Inside(t, p, 0) ? t[p][0].name : std::string(); }

int MunicipalityCount(const PlaceTable& t, int p)
{
    if (!Inside(t, p, 0))
        return 0;
    const double n = LeadingNumber(t[p][0].extraText);
    // A count the grid cannot hold gives the rows that exist; a negative one none.
    const double rows = static_cast<double>(t[p].size()) - 1;
    if (!(n > 0))
        return 0;
    return static_cast<int>(RoundHalfEven(n < rows ? n : rows));
}

std::string MunicipalityName(const PlaceTable& t, int p, int m)
{
    return (m >= 1 && Inside(t, p, m)) ? t[p][m].name : std::string();
}

const PlaceEntry& PlaceAt(const PlaceTable& t, int p, int m)
{
    static const PlaceEntry empty;
    return Inside(t, p, m) ? t[p][m] : empty;
}

const std::string& CoordText(const PlaceTextGrid& raw, int p, int m)
{
    static const std::string empty;
    return Inside(raw, p, m) ? raw[p][m].coordText : empty;
}

} // namespace sn
