/*
 * Answers questions about the place grids by prefecture and row number, and turns a render's
 * settings into the place it draws for. The look-ups share one bounds test and give empty results
 * when it fails. PlaceOf combines them for a listed place, or formats the user's own coordinates
 * in the same text form.
 */
#include "core/Numeric.h"
#include "data/FieldReader.h"
#include "data/Places.h"

#include <cstdio>

namespace sn {

namespace {
bool Inside(const auto& grid, int p, int m)
{
    // The order matters: p is proved valid before grid[p] is touched, and the row limit is that
    // slot's own, as slots can differ in length.
    return p >= 0 && m >= 0 && p < static_cast<int>(grid.size()) && m < static_cast<int>(grid[p].size());
}
} // namespace

std::string PrefectureName(const PlaceTable& t, int p) { return Inside(t, p, 0) ? t[p][0].name : std::string(); }

int MunicipalityCount(const PlaceTable& t, int p)
{
    if (!Inside(t, p, 0))
        return 0;
    // Row 0 carries the municipality count as text in extraText.
    const double n = LeadingNumber(t[p][0].extraText);
    // A count the grid cannot hold gives the rows that exist; a negative one none.
    const double rows = static_cast<double>(t[p].size()) - 1;
    // Written as a negation so that a NaN would also give 0.
    if (!(n > 0))
        return 0;
    // Limited before rounding, so the result fits an int: a count of 30 over 21 rows gives 20.
    return static_cast<int>(RoundHalfEven(n < rows ? n : rows));
}

std::string MunicipalityName(const PlaceTable& t, int p, int m)
{
    // Row 0 is the prefecture itself, so m = 0 gives no municipality name.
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

namespace {
// Degrees, minutes and seconds to 0.1″, the seconds two digits before the point.
std::string Sexagesimal(double degrees, const char* degreeFormat)
{
    constexpr double kTenthsPerDegree = 36000; // 3600″ a degree
    // Rounding once, before splitting, lets carries reach minutes and degrees, so 60.0″ is never
    // printed. 35°00′15.1″ is 1260151 tenths: 35 degrees, 0 minutes, 15 seconds, 1 tenth.
    const std::int64_t tenths = RoundHalfEven(degrees * kTenthsPerDegree);
    char buf[32];
    std::snprintf(buf, sizeof buf, degreeFormat, static_cast<int>(tenths / 36000));
    char rest[32];
    std::snprintf(rest, sizeof rest, "%02d′%02d.%d″", static_cast<int>(tenths / 600 % 60),
                  static_cast<int>(tenths / 10 % 60), static_cast<int>(tenths % 10));
    return std::string(buf) + rest;
}
} // namespace

std::string CoordinateText(double latitude, double longitude)
{
    return "E" + Sexagesimal(longitude, "%03d°") + "N" + Sexagesimal(latitude, "%02d°");
}

DrawnPlace PlaceOf(const Places& places, const RenderSettings& s)
{
    if (s.ownPlace)
        return {"", s.ownPlaceName, "", CoordinateText(s.ownLatitude, s.ownLongitude), s.ownLatitude, s.ownLongitude};
    const PlaceEntry& entry = PlaceAt(places.table, s.prefectureNo, s.municipalityNo);
    return {PrefectureName(places.table, s.prefectureNo), entry.name, entry.extraText,
            CoordText(places.raw, s.prefectureNo, s.municipalityNo), entry.latitude, entry.longitude};
}

} // namespace sn
