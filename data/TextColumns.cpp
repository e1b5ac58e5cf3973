/*
 * Counts, cuts and pads UTF-8 text by code point, turning character positions into byte offsets so
 * that no cut falls inside a character.
 */
#include "data/TextColumns.h"

namespace sn {

namespace {
// Byte offset where character number `index` (0-based) begins, or size() past the end.
std::size_t ByteOfChar(const std::string& s, std::size_t index)
{
    std::size_t p = 0, n = 0;
    while (p < s.size() && n < index) {
        // Steps over the first byte, then its continuation bytes, to land on the next character.
        ++p;
        while (p < s.size() && !BeginsChar(s, p))
            ++p;
        ++n;
    }
    return p;
}
} // namespace

std::size_t CharCount(const std::string& utf8)
{
    std::size_t n = 0;
    for (std::size_t p = 0; p < utf8.size(); ++p)
        if (BeginsChar(utf8, p))
            ++n;
    return n;
}

std::string FixedWidth(const std::string& utf8, std::size_t width)
{
    const std::size_t have = CharCount(utf8);
    if (have >= width)
        return utf8.substr(0, ByteOfChar(utf8, width));
    return utf8 + std::string(width - have, ' ');
}

std::string Columns(const std::string& utf8, std::size_t first, std::size_t last)
{
    // Also keeps the unsigned first - 1 from wrapping.
    if (first < 1 || last < first)
        return {};
    // For "abcde", 2 to 4 gives bytes 1 up to 4, "bcd".
    const std::size_t from = ByteOfChar(utf8, first - 1);
    const std::size_t to = ByteOfChar(utf8, last);
    return utf8.substr(from, to - from);
}

} // namespace sn
