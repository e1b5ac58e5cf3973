#include "core/DataError.h"
#include "core/Numeric.h"
#include "data/DataFiles.h"
#include "data/FieldReader.h"
#include "data/Places.h"
#include "data/TextColumns.h"

namespace sn {

namespace {
// Degrees + minutes/60 + seconds/3600 from the fixed columns of a coordinate text.
double Sexagesimal(const std::string& t, std::size_t d0, std::size_t d1, std::size_t m0, std::size_t m1,
                   std::size_t s0, std::size_t s1)
{
    return LeadingNumber(Columns(t, d0, d1)) + LeadingNumber(Columns(t, m0, m1)) / 60 +
           LeadingNumber(Columns(t, s0, s1)) / 60 / 60;
}
} // namespace

PlaceTable BuildPlaceTable(const PlaceTextGrid& raw)
{
    PlaceTable table(kPrefectureSlots, std::vector<PlaceEntry>(kRowSlots));
    for (int p = 1; p <= kPrefectureCount && p < static_cast<int>(raw.size()); ++p) {
        const auto& rows = raw[p];
        if (rows.empty())
            continue;
        int n = 0;
        try {
            n = RoundToInt16(LeadingNumber(rows[0].extraText));
        } catch (const NumericOverflow&) {
            n = kMaxMunicipalities + 1;
        }
        // Row 0 of the last group can keep its own field 4 (when the file does not
        // end with prefecture 47); a count that large would read past the grid.
        if (n > kMaxMunicipalities || n >= static_cast<int>(rows.size()))
            throw DataError(DataFilePath("IDOKEIDO.DAT").string(), 0,
                            "都道府県 " + std::to_string(p) + " の市町村数 " + rows[0].extraText + " が上限 " +
                                std::to_string(kMaxMunicipalities) + " を超えています");
        table[p][0].name = rows[0].name;
        table[p][0].extraText = rows[0].extraText;
        for (int m = 1; m <= n; ++m) {
            const PlaceTextEntry& cell = rows[m];
            PlaceEntry& out = table[p][m];
            out.name = cell.name;
            out.longitude = Sexagesimal(cell.coordText, 2, 4, 6, 7, 9, 12);
            out.latitude = Sexagesimal(cell.coordText, 15, 16, 18, 19, 21, 24);
            out.extraText = cell.extraText;
        }
    }
    return table;
}

} // namespace sn
