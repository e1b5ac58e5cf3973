#include "data/FieldReader.h"
#include "data/ShiftJisShape.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace sn {

namespace {
#include "ShiftJisTable.inc"

// Calls `put` with the UTF-16 unit of every character of `bytes`, read the way the
// table's maker found the decoder reading them (data/gen/MakeShiftJisTable.cpp).
template <typename Put> void ForEachUnit(std::string_view bytes, Put&& put)
{
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!sjis::IsLead(b)) {
            put(kSingleUnits[b]);
            ++i;
        } else if (i + 1 == n) {
            break; // a lead byte cut off by the end of the text stands for nothing
        } else if (const auto t = static_cast<unsigned char>(bytes[i + 1]); sjis::IsTrail(t)) {
            put(kPairUnits[sjis::PairIndex(b, t)]);
            i += 2;
        } else {
            put(kBrokenPairUnit); // the byte after it is read on its own
            ++i;
        }
    }
}

std::size_t Utf8Length(char16_t u) { return u < 0x80 ? 1 : u < 0x800 ? 2 : 3; }

// The table holds no surrogates (its maker refuses them), so three bytes at most.
char* PutUtf8(char* out, char16_t u)
{
    if (u < 0x80) {
        *out++ = static_cast<char>(u);
    } else if (u < 0x800) {
        *out++ = static_cast<char>(0xC0 | (u >> 6));
        *out++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (u >> 12));
        *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}
} // namespace

std::string DecodeShiftJis(std::string_view bytes)
{
    // Most fields are plain ASCII (numbers, position texts), which Shift-JIS and UTF-8 share
    // byte for byte; such a field is taken as it is, control bytes too.
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return std::string(bytes);
    // Measured first, so the text is made at its final size in one allocation.
    std::size_t length = 0;
    ForEachUnit(bytes, [&](char16_t u) { length += Utf8Length(u); });
    std::string out(length, '\0');
    char* p = out.data();
    ForEachUnit(bytes, [&](char16_t u) { p = PutUtf8(p, u); });
    return out;
}

std::string EncodeShiftJis(const std::string& utf8)
{
    QStringEncoder enc("Shift_JIS");
    const QByteArray b = enc.encode(QString::fromStdString(utf8));
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

} // namespace sn
