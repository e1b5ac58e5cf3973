#include "data/FieldReader.h"

#include "core/DataError.h"
#include "core/Numeric.h"
#include "data/DataFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sn {

LeadingNumberSpan ScanLeadingNumber(const std::string& text)
{
    LeadingNumberSpan span;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        span.negative = text[i++] == '-';
    span.first = i;
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    span.end = i;
    span.found = digits;
    return span;
}

double LeadingNumber(const std::string& text)
{
    const LeadingNumberSpan span = ScanLeadingNumber(text);
    if (!span.found)
        return 0.0;
    // The span holds only digits and one point, the fixed format of from_chars,
    // which reads it exactly and far faster than strtod.
    double v = 0.0;
    std::from_chars(text.data() + span.first, text.data() + span.end, v, std::chars_format::fixed);
    return span.negative ? -v : v;
}

std::string DecodeShiftJis(const std::string& bytes)
{
    // Most fields are plain ASCII (numbers, position texts), which Shift-JIS and
    // UTF-8 share byte for byte; the decoder is costly to create, so skip it then.
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return bytes;
    // One decoder per thread, reset per field: creating it is the costly part.
    thread_local QStringDecoder dec("Shift_JIS");
    dec.resetState();
    const QString s = dec.decode(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return s.toStdString();
}

std::string EncodeShiftJis(const std::string& utf8)
{
    QStringEncoder enc("Shift_JIS");
    const QByteArray b = enc.encode(QString::fromStdString(utf8));
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

FieldReader::FieldReader(const std::string& name)
    : FieldReader(DataFilePath(name), "DATA/" + name)
{
}

FieldReader::FieldReader(const std::filesystem::path& path, std::string displayName) : name_(std::move(displayName))
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DataError(name_, 0, "ファイルを開けません");
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes_ = ss.str();
}

FieldReader FieldReader::FromBytes(std::string bytes, std::string displayName)
{
    FieldReader r;
    r.bytes_ = std::move(bytes);
    r.name_ = std::move(displayName);
    return r;
}

bool FieldReader::AtEnd() const
{
    // Only blanks, line ends and a Ctrl-Z end-of-file mark left: nothing more to read.
    // A file saved with a final empty line must not yield an extra, empty record.
    for (std::size_t p = pos_; p < bytes_.size(); ++p) {
        const char c = bytes_[p];
        if (c == '\x1a')
            return true;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

std::string FieldReader::ReadField()
{
    line_ = nextLine_;
    std::string raw;
    std::size_t p = pos_;
    const std::size_t n = bytes_.size();
    while (p < n && (bytes_[p] == ' ' || bytes_[p] == '\t'))
        ++p;
    if (p < n && bytes_[p] == '"') {
        ++p;
        const std::size_t start = p;
        while (p < n && bytes_[p] != '"' && bytes_[p] != '\n' && bytes_[p] != '\r')
            ++p;
        raw.assign(bytes_, start, p - start);
        if (p < n && bytes_[p] == '"')
            ++p;
        // Anything after the closing quote up to the separator is dropped.
        while (p < n && bytes_[p] != ',' && bytes_[p] != '\n' && bytes_[p] != '\r')
            ++p;
    } else {
        const std::size_t start = p;
        while (p < n && bytes_[p] != ',' && bytes_[p] != '\n' && bytes_[p] != '\r')
            ++p;
        raw.assign(bytes_, start, p - start);
        // Blanks before the separator do not belong to an unquoted field (only a
        // quoted field can end in blanks).
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t'))
            raw.pop_back();
    }
    if (p < n) {
        if (bytes_[p] == ',') {
            ++p;
        } else {
            if (bytes_[p] == '\r' && p + 1 < n && bytes_[p + 1] == '\n')
                ++p;
            ++p;
            ++nextLine_;
        }
    }
    pos_ = p;
    return DecodeShiftJis(raw);
}

std::int16_t FieldReader::Rounded(const std::string& field) const
{
    try {
        return RoundToInt16(LeadingNumber(field));
    } catch (const NumericOverflow&) {
        Fail("数値が 16 ビットの範囲 (-32768〜32767) を超えています: " + field);
    }
}

void FieldReader::Fail(const std::string& problem) const { throw DataError(name_, line_, problem); }

} // namespace sn
