#include "core/DataError.h"
#include "core/Numeric.h"
#include "data/DataFiles.h"
#include "data/FieldReader.h"
#include "data/Places.h"
#include "data/TextColumns.h"

#include <algorithm>

namespace sn {

namespace {
// The fixed character columns of a coordinate text (as Columns counts them), found
// in one walk over its first characters rather than one walk per column.
class CoordColumns {
public:
    static constexpr std::size_t kChars = 24; // the last column read: the latitude's seconds

    explicit CoordColumns(std::string_view text) : text_(text)
    {
        std::size_t c = 1; // character 0 begins at byte 0
        for (std::size_t p = 1; p < text.size() && c <= kChars; ++p)
            if (BeginsChar(text, p))
                start_[c++] = p;
        for (; c <= kChars; ++c)
            start_[c] = text.size();
    }
    // The leading number of characters `first` to `last` (1-based, inclusive).
    double Number(std::size_t first, std::size_t last) const
    {
        return LeadingNumber(text_.substr(start_[first - 1], start_[last] - start_[first - 1]));
    }
    // Degrees + minutes/60 + seconds/3600.
    double Sexagesimal(std::size_t d0, std::size_t d1, std::size_t m0, std::size_t m1, std::size_t s0,
                       std::size_t s1) const
    {
        return Number(d0, d1) + Number(m0, m1) / 60 + Number(s0, s1) / 60 / 60;
    }

private:
    std::string_view text_;
    std::size_t start_[kChars + 1] = {}; // byte where each character begins (size() past the end)
};
} // namespace

PlaceTable BuildPlaceTable(const PlaceTextGrid& raw)
{
    // Row 0 of every slot, and as many rows as a prefecture counts (cells of the grid
    // not read are the table's empty cells).
    PlaceTable table(kPrefectureSlots);
    for (auto& rows : table)
        rows.resize(1);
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
        // end with prefecture 47); a count that large would reach past the grid.
        if (n > kMaxMunicipalities)
            throw DataError(DataFilePath("IDOKEIDO.DAT").string(), 0,
                            "都道府県 " + std::to_string(p) + " の市町村数 " + rows[0].extraText + " が上限 " +
                                std::to_string(kMaxMunicipalities) + " を超えています");
        table[p].resize(static_cast<std::size_t>(std::max(n, 0)) + 1);
        table[p][0].name = rows[0].name;
        table[p][0].extraText = rows[0].extraText;
        for (int m = 1; m <= n && m < static_cast<int>(rows.size()); ++m) {
            const PlaceTextEntry& cell = rows[m];
            if (cell.name.empty() && cell.coordText.empty() && cell.extraText.empty())
                continue; // not read (or blank): the table's empty cell, coordinates 0
            PlaceEntry& out = table[p][m];
            out.name = cell.name;
            const CoordColumns coord(cell.coordText);
            out.longitude = coord.Sexagesimal(2, 4, 6, 7, 9, 12);
            out.latitude = coord.Sexagesimal(15, 16, 18, 19, 21, 24);
            out.extraText = cell.extraText;
        }
    }
    return table;
}

} // namespace sn
