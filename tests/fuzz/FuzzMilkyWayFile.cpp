/*
 * Runs any bytes through the Milky Way reader and the sky record parser; DataError is an accepted
 * outcome, more than kMilkyWayCapacity records is not.
 */
#include "FuzzCheck.h"
#include "core/DataError.h"
#include "data/Catalogue.h"
#include "data/StreamReaders.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto in = sn::FieldReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "DATA/MILKYWAY.DAT");
    try {
        const sn::SkyArray s = sn::ParseSkyRecords(sn::ReadMilkyWayFields(in));
        FUZZ_CHECK(s.size() <= sn::kMilkyWayCapacity);
    } catch (const sn::DataError&) {
    }
    return 0;
}
