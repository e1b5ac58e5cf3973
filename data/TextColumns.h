// Character positions in decoded text. The data files fix their columns in
// characters, not bytes, and the readers keep UTF-8 internally, so a column is a
// run of Unicode code points.
#pragma once

#include <string>
#include <string_view>

namespace sn {

// Whether a character begins at byte `p` (< size()) of a UTF-8 text: at the first
// byte and at every byte that is no continuation byte, the rule everything here
// counts by.
inline bool BeginsChar(std::string_view utf8, std::size_t p)
{
    return p == 0 || (static_cast<unsigned char>(utf8[p]) & 0xC0) != 0x80;
}

// Number of code points of a UTF-8 text (a stray continuation byte counts as one).
std::size_t CharCount(const std::string& utf8);

// Exactly `width` characters: cut after the first `width`, or padded on the right
// with blanks.
std::string FixedWidth(const std::string& utf8, std::size_t width);

// Characters `first` to `last`, 1-based and inclusive; positions past the end of the
// text are simply missing.
std::string Columns(const std::string& utf8, std::size_t first, std::size_t last);

} // namespace sn
