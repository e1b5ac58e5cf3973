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
        FUZZ_CHECK(f.size() == sn::kFigureCapacity + 1);
        const int n = std::stoi(f[0]);
        FUZZ_CHECK(n >= 0 && n <= sn::kFigureCapacity);
        for (int i = 1; i <= n; ++i)
            FUZZ_CHECK(f[i].empty() || (f[i][0] != ':' && f[i].back() != ' '));
    } catch (const sn::DataError&) {
    }
    return 0;
}
