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
        FUZZ_CHECK(a.size() == sn::kLabelCapacity + 1);
        const int n = sn::RecordCount(a);
        FUZZ_CHECK(n >= 0 && n <= sn::kLabelCapacity);
        for (int i = 1; i <= n; ++i)
            FUZZ_CHECK(a[i].starNumber >= 0 && a[i].starNumber <= sn::kStarCapacity);
    } catch (const sn::DataError&) {
    }
    return 0;
}
