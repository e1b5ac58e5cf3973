#include "data/FieldReader.h"
#include "data/ShiftJisShape.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <memory>

namespace sn {

namespace {
#include "ShiftJisTable.inc"

// Writes the UTF-8 of `bytes` at `out` (room for 3 bytes per input byte and
// sjis::kPackedSlack more), read the way the table's maker found the decoder
// reading them (data/gen/MakeShiftJisTable.cpp); returns the end of what it wrote.
char* PutDecoded(std::string_view bytes, char* out)
{
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int row = sjis::kLeadRow[b];
        if (row < 0) {
            out = sjis::PutPacked(out, kSingleChars[b]);
            ++i;
        } else if (i + 1 == n) {
            break; // a lead byte cut off by the end of the text stands for nothing
        } else if (const int column = sjis::kTrailColumn[static_cast<unsigned char>(bytes[i + 1])]; column >= 0) {
            out = sjis::PutPacked(out, kPairChars[row + column]);
            i += 2;
        } else {
            out = sjis::PutPacked(out, kBrokenPairChar); // the byte after it is read on its own
            ++i;
        }
    }
    return out;
}
} // namespace

std::string DecodeShiftJis(std::string_view bytes)
{
    // Most fields are plain ASCII (numbers, position texts), which Shift-JIS and
    // UTF-8 share byte for byte; such a field is taken as it is, control bytes too.
    // (With any other byte in it, its control bytes are read by the table, as the
    // decoder read them.)
    std::size_t firstOther = 0;
    while (firstOther < bytes.size() && static_cast<unsigned char>(bytes[firstOther]) < 0x80)
        ++firstOther;
    if (firstOther == bytes.size())
        return std::string(bytes);
    // Every byte gives at most 3 bytes of UTF-8 (a half-width katakana); a field
    // of the usual size is decoded on the stack and copied out once.
    constexpr std::size_t kStackField = 256;
    char stack[3 * kStackField + sjis::kPackedSlack];
    std::unique_ptr<char[]> heap;
    char* buf = stack;
    if (bytes.size() > kStackField) {
        heap = std::make_unique<char[]>(3 * bytes.size() + sjis::kPackedSlack);
        buf = heap.get();
    }
    const char* end = PutDecoded(bytes, buf);
    return std::string(buf, static_cast<std::size_t>(end - buf));
}

std::string EncodeShiftJis(const std::string& utf8)
{
    QStringEncoder enc("Shift_JIS");
    const QByteArray b = enc.encode(QString::fromStdString(utf8));
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

} // namespace sn
