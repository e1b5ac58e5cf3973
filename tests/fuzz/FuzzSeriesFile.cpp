/*
 * Parses any bytes as series terms: unless DataError is thrown, the count is bounded and all four
 * coefficients of a term are finite, so neither NaN nor infinity gets through.
 */
#include "FuzzCheck.h"
#include "core/DataError.h"
#include "data/StreamReaders.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto in = sn::FieldReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "DATA/VENUSU.DAT");
    try {
        const sn::SeriesTerms terms = sn::ReadSeriesFields(in);
        FUZZ_CHECK(terms.size() <= static_cast<std::size_t>(sn::kMaxSeriesTerms));
        for (const sn::SeriesTerm& t : terms)
            FUZZ_CHECK(std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d));
    } catch (const sn::DataError&) {
    }
    return 0;
}
