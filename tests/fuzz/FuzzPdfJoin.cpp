// The joiner of PDF pages painted apart, given any bytes as its documents (twice, so
// the second copy is renumbered): it refuses or joins, and a joined file ends with
// its table and trailer, the table where startxref says.
#include "FuzzCheck.h"
#include "platform/PdfJoin.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray document(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::string joined;
    const auto error = sn::JoinPdfDocuments({&document, &document}, [&joined](const void* bytes, std::size_t n) {
        joined.append(static_cast<const char*>(bytes), n);
        return true;
    });
    if (!error) {
        const std::size_t start = joined.rfind("startxref\n");
        FUZZ_CHECK(start != std::string::npos && joined.size() - joined.rfind("%%EOF\n") == 6);
        FUZZ_CHECK(joined.compare(std::stoull(joined.substr(start + 10)), 5, "xref\n") == 0);
    }
    return 0;
}
