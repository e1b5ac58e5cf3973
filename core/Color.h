// Colours are 24-bit values written &H00BBGGRR: red in the low byte, blue in the
// high byte, as the panel stores them. They are converted to a toolkit colour once,
// in platform/.
#pragma once

#include <cstdint>
#include <string>

namespace sn {

using Color = std::uint32_t;

constexpr Color Rgb(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned RedOf(Color c) { return c & 0xFFu; }
constexpr unsigned GreenOf(Color c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(Color c) { return (c >> 16) & 0xFFu; }

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

// "#RRGGBB", the form of traces and of the command line.
std::string ColorToHex(Color c);

} // namespace sn
