// The byte structure of Shift-JIS (code page 932), shared by the decoder and the
// program that makes its table: which bytes begin a two-byte character, which may
// end one, and where a pair sits in the table.
#pragma once

#include <cstddef>

namespace sn::sjis {

inline constexpr bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline constexpr bool IsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

inline constexpr std::size_t kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);  // 60
inline constexpr std::size_t kTrailCount = (0x7E - 0x40 + 1) + (0xFC - 0x80 + 1); // 188

// Index of the pair (lead, trail) in a table of kLeadCount x kTrailCount entries.
inline constexpr std::size_t PairIndex(unsigned char lead, unsigned char trail)
{
    const std::size_t l = lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + (0x9F - 0x81 + 1);
    const std::size_t t = trail <= 0x7E ? trail - 0x40u : trail - 0x80u + (0x7E - 0x40 + 1);
    return l * kTrailCount + t;
}

} // namespace sn::sjis
