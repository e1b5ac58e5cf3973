// Character positions in decoded text. The data files fix their columns in
// characters, not bytes, and the readers keep UTF-8 internally, so a column is a
// run of Unicode code points.
#pragma once

#include <string>

namespace sn {

// Number of code points of a UTF-8 text (a stray continuation byte counts as one).
std::size_t CharCount(const std::string& utf8);

// Exactly `width` characters: cut after the first `width`, or padded on the right
// with blanks.
std::string FixedWidth(const std::string& utf8, std::size_t width);

// Characters `first` to `last`, 1-based and inclusive; positions past the end of the
// text are simply missing.
std::string Columns(const std::string& utf8, std::size_t first, std::size_t last);

} // namespace sn
