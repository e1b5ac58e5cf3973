/*
 * Gives the name reader any bytes: it may refuse them with DataError, but accepted records stay
 * within the label capacity.
 */
#include "FuzzCheck.h"
#include "core/DataError.h"
#include "data/Catalogue.h"
#include "data/StreamReaders.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto in = sn::FieldReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "DATA/NAME.DAT");
    try {
        const sn::NameArray a = sn::ReadNameFields(in);
        FUZZ_CHECK(a.size() <= sn::kLabelCapacity);
        // Both ends are allowed: 0 and kStarCapacity itself pass.
        for (const sn::NameRecord& r : a)
            FUZZ_CHECK(r.starNumber >= 0 && r.starNumber <= sn::kStarCapacity);
    } catch (const sn::DataError&) {
    }
    return 0;
}
