// Any bytes: fields come out without separators or line ends, line numbers only grow,
// and the reader always reaches the end.
#include "FuzzCheck.h"
#include "core/DataError.h"
#include "data/FieldReader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto in = sn::FieldReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    int last = 0;
    std::size_t fields = 0;
    while (!in.AtEnd()) {
        const std::string f = in.ReadField();
        FUZZ_CHECK(f.find('\n') == std::string::npos && f.find('\r') == std::string::npos);
        FUZZ_CHECK(in.Line() >= last);
        last = in.Line();
        FUZZ_CHECK(++fields <= size + 1);
        try {
            in.Rounded(f);
        } catch (const sn::DataError&) {
        }
        sn::LeadingNumber(f);
    }
    return 0;
}
