/*
 * Feeds any bytes to the figure reader, which must either throw DataError or return a bounded list
 * of lines.
 */
#include "FuzzCheck.h"
#include "core/DataError.h"
#include "data/Catalogue.h"
#include "data/StreamReaders.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto in = sn::FieldReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "DATA/SEIZA.DAT");
    try {
        const sn::FigureLines f = sn::ReadFigureFields(in);
        FUZZ_CHECK(f.size() <= static_cast<std::size_t>(sn::kFigureCapacity));
        for (const sn::FigureLine& line : f) {
            // An accepted line names at least one star, and its numbers run from 0 to
            // kStarCapacity inclusive.
            FUZZ_CHECK(!line.stars.empty());
            for (const int k : line.stars)
                FUZZ_CHECK(k >= 0 && k <= sn::kStarCapacity);
        }
    } catch (const sn::DataError&) {
    }
    return 0;
}
