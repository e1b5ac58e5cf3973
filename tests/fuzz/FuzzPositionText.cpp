// Any text as right ascension and declination: finite results, never a read past
// the text.
#include "FuzzCheck.h"
#include "data/Catalogue.h"
#include "data/FieldReader.h"
#include "data/TextColumns.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = sn::DecodeShiftJis(std::string(reinterpret_cast<const char*>(data), size));
    const std::string ra = sn::FixedWidth(text, 6), dec = sn::FixedWidth(text, 5);
    FUZZ_CHECK(sn::CharCount(ra) == 6 && sn::CharCount(dec) == 5);
    FUZZ_CHECK(std::isfinite(sn::ParseRightAscension(ra)) && std::isfinite(sn::ParseDeclination(dec)));
    FUZZ_CHECK(std::isfinite(sn::ParseRightAscension(text)) && std::isfinite(sn::ParseDeclination(text)));
    return 0;
}
