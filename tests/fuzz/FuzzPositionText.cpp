// Any text as right ascension and declination: finite results, never a read past
// the text. The text is decoded by the table exactly as by Qt's own decoder.
#include "FuzzCheck.h"
#include "data/Catalogue.h"
#include "data/FieldReader.h"
#include "data/TextColumns.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = sn::DecodeShiftJis(bytes);
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) {
        QStringDecoder decoder("Shift_JIS");
        const QString reference = decoder.decode(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        FUZZ_CHECK(text == reference.toStdString());
    } else {
        FUZZ_CHECK(text == bytes);
    }
    const std::string ra = sn::FixedWidth(text, 6), dec = sn::FixedWidth(text, 5);
    FUZZ_CHECK(sn::CharCount(ra) == 6 && sn::CharCount(dec) == 5);
    FUZZ_CHECK(std::isfinite(sn::ParseRightAscension(ra)) && std::isfinite(sn::ParseDeclination(dec)));
    FUZZ_CHECK(std::isfinite(sn::ParseRightAscension(text)) && std::isfinite(sn::ParseDeclination(text)));
    return 0;
}
