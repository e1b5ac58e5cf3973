#include "data/FieldReader.h"

#include "core/DataError.h"
#include "core/Numeric.h"
#include "core/Utf8.h"
#include "data/DataFiles.h"

#include "data/WholeFile.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace sn {

namespace {
bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes that end an unquoted field (a comma or a line end) and those that end a
// quoted one (its closing quote or a line end), looked up per byte.
constexpr std::array<bool, 256> ByteSet(std::string_view members)
{
    std::array<bool, 256> set{};
    for (const char c : members)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}
constexpr std::array<bool, 256> kEndsUnquoted = ByteSet(",\r\n");
constexpr std::array<bool, 256> kEndsQuoted = ByteSet("\"\r\n");

// Numbers of up to this many characters (digits and point) are read without from_chars.
constexpr std::size_t kExactDigits = 15;

// The span of the leading number, and its digits read as one integer with the count
// of those after the point (the integer is only used while it is exact, see
// LeadingNumber). One scan for both, inlined where most fields are read.
struct ScannedNumber {
    LeadingNumberSpan span;
    std::uint64_t digits = 0;
    std::size_t decimals = 0;
};

inline ScannedNumber Scan(std::string_view text)
{
    ScannedNumber s;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        s.span.negative = text[i++] == '-';
    const std::size_t first = i;
    std::size_t point = std::string_view::npos;
    std::uint64_t digits = 0; // wraps harmlessly when the number is long
    for (; i < n; ++i) {
        const unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (d <= 9)
            digits = digits * 10 + d;
        else if (text[i] == '.' && point == std::string_view::npos)
            point = i;
        else
            break;
    }
    s.span.first = first;
    s.span.end = i;
    const bool hasPoint = point != std::string_view::npos;
    s.span.found = i - first > (hasPoint ? 1u : 0u); // at least one digit
    s.digits = digits;
    s.decimals = hasPoint ? i - point - 1 : 0;
    return s;
}

// A number longer than kExactDigits characters, read apart from the short ones so
// that their path stays small.
[[gnu::noinline]] double LongNumber(std::string_view text, const LeadingNumberSpan& span)
{
    // The span holds only digits and one point, the fixed format of from_chars,
    // which reads it exactly and far faster than strtod.
    double v = 0.0;
    const auto r = std::from_chars(text.data() + span.first, text.data() + span.end, v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large when a non-zero digit stands before the point (a double holds
        // up to 309 integer digits); otherwise too small, which is 0.
        bool large = false;
        for (std::size_t i = span.first; i < span.end && text[i] != '.'; ++i)
            large = large || text[i] != '0';
        v = large ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return span.negative ? -v : v;
}
} // namespace

LeadingNumberSpan ScanLeadingNumber(std::string_view text) { return Scan(text).span; }

double LeadingNumber(std::string_view text)
{
    const ScannedNumber scanned = Scan(text);
    const LeadingNumberSpan& span = scanned.span;
    if (!span.found)
        return 0.0;
    // Up to 15 digits are an integer a double holds exactly, and so is a power of ten
    // up to 10^15: their quotient is then the correctly rounded value, the same one
    // from_chars gives, without its general machinery (most fields are short).
    static constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (span.end - span.first <= kExactDigits) {
        const double v = static_cast<double>(scanned.digits) / kPowersOfTen[scanned.decimals];
        return span.negative ? -v : v;
    }
    return LongNumber(text, span);
}

std::string ShownField(const std::string& utf8) { return ShownText(utf8, kShownFieldChars); }

FieldReader::FieldReader(const std::string& name)
    : FieldReader(DataFilePath(name), DataFilePath(name).string())
{
}

FieldReader::FieldReader(const std::filesystem::path& path, std::string displayName)
    : bytes_(ReadWholeFile(path)), name_(std::move(displayName))
{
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
    // Everything between pos_ and a content byte found before is blank, so the scan
    // resumes there: over the whole file each byte is looked at once.
    if (contentAt_ == std::string::npos || contentAt_ < pos_) {
        std::size_t p = pos_;
        while (p < bytes_.size() && IsBlankOrLineEnd(bytes_[p]))
            ++p;
        contentAt_ = p;
    }
    return contentAt_ == bytes_.size() || bytes_[contentAt_] == '\x1a';
}

std::string FieldReader::ReadField() { return DecodeShiftJis(FindField()); }

std::string FieldReader::Decode(std::string_view raw) { return DecodeShiftJis(raw); }

std::string_view FieldReader::FindField()
{
    line_ = nextLine_;
    // The field's bytes are found in place and decoded from there, with no copy of
    // their own. Separators and line ends are found before decoding: no Shift-JIS
    // trail byte is a comma, quote, blank or line end, so no character is cut.
    std::size_t first = 0, last = 0; // the field's bytes: [first, last)
    std::size_t p = pos_;
    const std::size_t n = bytes_.size();
    while (p < n && (bytes_[p] == ' ' || bytes_[p] == '\t'))
        ++p;
    if (p < n && bytes_[p] == '"') {
        ++p;
        first = p;
        while (p < n && !kEndsQuoted[static_cast<unsigned char>(bytes_[p])])
            ++p;
        last = p;
        if (p < n && bytes_[p] == '"')
            ++p;
        // Anything after the closing quote up to the separator is dropped.
        while (p < n && !kEndsUnquoted[static_cast<unsigned char>(bytes_[p])])
            ++p;
    } else {
        first = p;
        while (p < n && !kEndsUnquoted[static_cast<unsigned char>(bytes_[p])])
            ++p;
        last = p;
        // Blanks before the separator do not belong to an unquoted field (only a
        // quoted field can end in blanks).
        while (last > first && (bytes_[last - 1] == ' ' || bytes_[last - 1] == '\t'))
            --last;
    }
    endedLine_ = true;
    if (p < n) {
        if (bytes_[p] == ',') {
            ++p;
            endedLine_ = false;
        } else {
            if (bytes_[p] == '\r' && p + 1 < n && bytes_[p + 1] == '\n')
                ++p;
            ++p;
            ++nextLine_;
        }
    }
    pos_ = p;
    return std::string_view(bytes_).substr(first, last - first);
}

std::vector<std::string> FieldReader::ReadRecord(int count)
{
    std::vector<std::string> fields;
    fields.reserve(static_cast<std::size_t>(count));
    for (const std::string_view raw : ReadRawRecord(count))
        fields.push_back(DecodeShiftJis(raw));
    return fields;
}

std::vector<std::string_view> FieldReader::ReadRawRecord(int count)
{
    // Pass over lines of blanks only, so the record's own line is the one reported.
    for (;;) {
        std::size_t p = pos_;
        while (p < bytes_.size() && (bytes_[p] == ' ' || bytes_[p] == '\t'))
            ++p;
        if (p >= bytes_.size() || (bytes_[p] != '\r' && bytes_[p] != '\n'))
            break;
        if (bytes_[p] == '\r' && p + 1 < bytes_.size() && bytes_[p + 1] == '\n')
            ++p;
        pos_ = p + 1;
        ++nextLine_;
    }
    std::vector<std::string_view> fields;
    fields.reserve(static_cast<std::size_t>(count));
    for (int f = 0; f < count; ++f) {
        if (f > 0 && endedLine_)
            Fail("欄が " + std::to_string(count) + " 個ありません (" + std::to_string(f) + " 個で行が終わっています)");
        fields.push_back(FindField());
    }
    if (!endedLine_)
        Fail("1 行の欄が " + std::to_string(count) + " 個より多くあります");
    return fields;
}

void FieldReader::SkipLine()
{
    line_ = nextLine_;
    std::size_t p = pos_;
    while (p < bytes_.size() && bytes_[p] != '\r' && bytes_[p] != '\n')
        ++p;
    if (p < bytes_.size()) {
        if (bytes_[p] == '\r' && p + 1 < bytes_.size() && bytes_[p + 1] == '\n')
            ++p;
        ++p;
        ++nextLine_;
    }
    pos_ = p;
    endedLine_ = true;
}

std::int16_t FieldReader::Rounded(const std::string& field) const
{
    try {
        return RoundToInt16(LeadingNumber(field));
    } catch (const NumericOverflow&) {
        Fail("数値が 16 ビットの範囲 (-32768〜32767) を超えています: " + ShownField(field));
    }
}

void FieldReader::Fail(const std::string& problem) const { throw DataError(name_, line_, problem); }

} // namespace sn
