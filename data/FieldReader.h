// Sequential reading of the comma-separated data files.
//
// The files are Shift-JIS (code page 932) text; fields are separated by commas and
// line ends, may be enclosed in double quotes (then they may hold commas), and
// leading blanks of an unquoted field are skipped. Every field is read as text;
// numbers come from text by the leading-number rule (LeadingNumber).
#pragma once

#include "core/Utf8.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sn {

// The value of the longest leading part of `text` that reads as a decimal number:
// blanks skipped, an optional sign and one decimal point allowed, reading stops at
// the first other character; 0 when the text does not begin with a number. A number
// beyond the range of a double reads as an infinity of its sign, so that every range
// check refuses it (it must never pass as 0).
double LeadingNumber(std::string_view text);

// Where the leading number of `text` lies: its digits and point run from `first` to
// `end` (after the blanks and the sign); `found` is false when there is no digit.
struct LeadingNumberSpan {
    bool found = false;
    bool negative = false;
    std::size_t first = 0;
    std::size_t end = 0;
};
LeadingNumberSpan ScanLeadingNumber(std::string_view text);

// Decodes Shift-JIS (CP932) bytes to UTF-8, by a table made from Qt's decoder (see
// data/gen/MakeShiftJisTable.cpp): the same text that decoder gives, at a fraction
// of its cost.
std::string DecodeShiftJis(std::string_view bytes);
// Encodes UTF-8 to Shift-JIS (CP932); characters without a CP932 form become '?'.
std::string EncodeShiftJis(const std::string& utf8);

// A field as a message shows it: at most kShownFieldChars characters (then "…"),
// control characters as \xNN, so a huge or hostile field cannot flood or steer the
// terminal. Quoted with 「」.
inline constexpr std::size_t kShownFieldChars = kShownChars;
std::string ShownField(const std::string& utf8);

class FieldReader {
public:
    // Reads DATA/<name> below the data folder whole (ReadWholeFile). Throws DataError
    // (line 0) naming the path tried and the reason when it cannot be read.
    explicit FieldReader(const std::string& name);
    // Reads from a given path; `displayName` names it in errors about its lines.
    FieldReader(const std::filesystem::path& path, std::string displayName);
    // Reads from bytes already in memory (fuzzing, tests).
    static FieldReader FromBytes(std::string bytes, std::string displayName);

    // True when no further field exists: only blanks, line ends or a Ctrl-Z mark
    // remain. An empty line inside the file still yields one empty field, as
    // sequential input does.
    bool AtEnd() const;
    // The next field, decoded to UTF-8. At the end of the file an empty field.
    std::string ReadField();
    // One record of `count` fields on one line; lines holding only blanks before it
    // are passed over. A record with fewer or more fields fails at its own line, so
    // a lost or extra comma is reported where it is, not where the shift shows.
    std::vector<std::string> ReadRecord(int count);
    // The same record's fields as they stand in the file (quotes and the blanks round
    // them removed, not decoded), for a reader that decodes only the fields it keeps
    // (Decode); valid while this reader lives.
    std::vector<std::string_view> ReadRawRecord(int count);
    static std::string Decode(std::string_view raw);
    // Passes over the rest of the current line (a title line, whatever it holds).
    void SkipLine();
    // The line of the field read last (1-based).
    int Line() const { return line_; }
    const std::string& Name() const { return name_; }

    // Rounded number of a field into 16 bits; throws DataError naming this file and
    // the current line when it does not fit.
    std::int16_t Rounded(const std::string& field) const;
    // DataError for this file at the current line.
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    FieldReader() = default;
    std::string_view FindField();
    std::string bytes_;
    std::size_t pos_ = 0;
    // First byte at or after pos_ that is not a blank or line end, as far as known;
    // kept so that AtEnd over a long run of blank lines is not rescanned per field.
    mutable std::size_t contentAt_ = std::string::npos;
    bool endedLine_ = true; // the field read last ended its line (or the file)
    int line_ = 0;
    int nextLine_ = 1;
    std::string name_;
};

} // namespace sn
