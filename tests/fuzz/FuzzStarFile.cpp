/*
 * Reads any bytes as the star catalogue, then parses its position texts; a DataError from either
 * step ends the run normally.
 */
#include "FuzzCheck.h"
#include "core/DataError.h"
#include "data/Catalogue.h"
#include "data/StreamReaders.h"
#include "data/TextColumns.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto in = sn::FieldReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "DATA/KOSEI.DAT");
    try {
        const sn::SkyTextArray t = sn::ReadStarFields(in);
        FUZZ_CHECK(t.size() <= sn::kStarCapacity);
        // Widths are counted in characters, not bytes; a record with an empty raText is exempt.
        for (const sn::SkyTextRecord& r : t)
            FUZZ_CHECK(r.raText.empty() || (sn::CharCount(r.raText) == 6 && sn::CharCount(r.decText) == 5));
        const sn::SkyArray s = sn::ParseSkyRecords(t);
        // Parsing keeps one record per text record, dropping none.
        FUZZ_CHECK(s.size() == t.size());
    } catch (const sn::DataError&) {
    }
    return 0;
}
