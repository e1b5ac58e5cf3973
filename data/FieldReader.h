// Sequential reading of the comma-separated data files.
//
// The files are Shift-JIS (code page 932) text; fields are separated by commas and
// line ends, may be enclosed in double quotes (then they may hold commas), and
// leading blanks of an unquoted field are skipped. Every field is read as text;
// numbers come from text by the leading-number rule (LeadingNumber).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace sn {

// The value of the longest leading part of `text` that reads as a decimal number:
// blanks skipped, an optional sign and one decimal point allowed, reading stops at
// the first other character; 0 when the text does not begin with a number.
double LeadingNumber(const std::string& text);

// Where the leading number of `text` lies: its digits and point run from `first` to
// `end` (after the blanks and the sign); `found` is false when there is no digit.
struct LeadingNumberSpan {
    bool found = false;
    bool negative = false;
    std::size_t first = 0;
    std::size_t end = 0;
};
LeadingNumberSpan ScanLeadingNumber(const std::string& text);

// Decodes Shift-JIS (CP932) bytes to UTF-8.
std::string DecodeShiftJis(const std::string& bytes);
// Encodes UTF-8 to Shift-JIS (CP932); characters without a CP932 form become '?'.
std::string EncodeShiftJis(const std::string& utf8);

class FieldReader {
public:
    // Opens DATA/<name> below the data folder. Throws DataError (line 0) when the
    // file cannot be opened.
    explicit FieldReader(const std::string& name);
    // Reads from a given path; `displayName` names it in errors.
    FieldReader(const std::filesystem::path& path, std::string displayName);
    // Reads from bytes already in memory (fuzzing, tests).
    static FieldReader FromBytes(std::string bytes, std::string displayName);

    // True when no further field exists: only blanks, line ends or a Ctrl-Z mark
    // remain. An empty line inside the file still yields one empty field, as
    // sequential input does.
    bool AtEnd() const;
    // The next field, decoded to UTF-8. At the end of the file an empty field.
    std::string ReadField();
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
    std::string bytes_;
    std::size_t pos_ = 0;
    int line_ = 0;
    int nextLine_ = 1;
    std::string name_;
};

} // namespace sn
