// The place file, the table built from it and every look-up the panel can make,
// including numbers outside the table.
#include "FuzzCheck.h"
#include "core/DataError.h"
#include "data/Places.h"
#include "data/StreamReaders.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto in = sn::FieldReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "DATA/IDOKEIDO.DAT");
    try {
        const sn::PlaceTextGrid raw = sn::ReadPlaceFields(in);
        const sn::PlaceTable table = sn::BuildPlaceTable(raw);
        // Both tables have kPrefectureSlots rows however little the input held, so the look-ups
        // below meet full-sized tables.
        FUZZ_CHECK(raw.size() == sn::kPrefectureSlots && table.size() == sn::kPrefectureSlots);
        // Runs one past each end: -1 and kPrefectureSlots are not rows of the table, yet must
        // still give a count in range.
        for (int p = -1; p <= sn::kPrefectureSlots; ++p) {
            const int n = sn::MunicipalityCount(table, p);
            FUZZ_CHECK(n >= 0 && n <= sn::kMaxMunicipalities);
            sn::PrefectureName(table, p);
            // Takes in the last municipality n, the number just after it and the column just past
            // kRowSlots - 1.
            for (int m : {-1, 0, 1, n, n + 1, sn::kRowSlots}) {
                sn::MunicipalityName(table, p, m);
                // Volatile keeps the compiler from dropping the otherwise unused read.
                volatile double lat = sn::PlaceAt(table, p, m).latitude;
                (void)lat;
                sn::CoordText(raw, p, m);
            }
        }
    } catch (const sn::DataError&) {
    }
    return 0;
}
