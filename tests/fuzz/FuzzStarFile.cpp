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
        FUZZ_CHECK(t.size() == sn::kStarCapacity + 1);
        for (std::size_t i = 1; i < t.size(); ++i)
            FUZZ_CHECK(t[i].raText.empty() || (sn::CharCount(t[i].raText) == 6 && sn::CharCount(t[i].decText) == 5));
        const sn::SkyArray s = sn::ParseSkyRecords(t);
        FUZZ_CHECK(s.size() == t.size() && s[0].magnitude <= sn::kStarCapacity);
    } catch (const sn::DataError&) {
    }
    return 0;
}
