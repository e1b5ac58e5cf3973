// UTF-8 to code points, for text the program itself holds (its data files are read
// and checked elsewhere): a truncated sequence keeps the bits it has.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace sn {

// Names the user types (papers, formats) match whatever the case of their ASCII
// letters, whatever the locale; other bytes match only themselves.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return fold(x) == fold(y); });
}

inline std::vector<char32_t> CodePoints(const std::string& text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n); // the lead byte's payload
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        out.push_back(cp);
    }
    return out;
}

} // namespace sn
