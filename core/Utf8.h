// UTF-8 to code points, for text the program itself holds (its data files are read
// and checked elsewhere): a truncated sequence keeps the bits it has; and outside text
// made safe to show.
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

// Text from outside (a data field, an option's value) as a message shows it: at most
// `maxChars` characters (then "…"), control characters as \xNN, so a huge or hostile
// value can neither flood nor steer the terminal. Quoted with 「」.
inline constexpr std::size_t kShownChars = 40; // a value in a message, before "…"
inline std::string ShownText(const std::string& utf8, std::size_t maxChars = kShownChars)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto escape = [](std::string& out, unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    };
    std::string out = "「";
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) { // continuation byte of a character already counted
            out += static_cast<char>(c);
            continue;
        }
        if (chars++ == maxChars) {
            out += "…";
            break;
        }
        const auto next = static_cast<unsigned char>(i + 1 < utf8.size() ? utf8[i + 1] : 0);
        if (c < 0x20 || c == 0x7F) {
            escape(out, c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080..U+009F (C1 controls such as CSI) steer a terminal as well.
            escape(out, c);
            escape(out, next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "」";
}

} // namespace sn
