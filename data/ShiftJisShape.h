// The byte structure of Shift-JIS (code page 932), shared by the decoder and the
// program that makes its table: which bytes begin a two-byte character, which may
// end one, and where a pair sits in the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sn::sjis {

inline constexpr bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline constexpr bool IsTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

inline constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);  // 60
inline constexpr int kTrailCount = (0x7E - 0x40 + 1) + (0xFC - 0x80 + 1); // 188

// Where a pair sits in a table of kLeadCount x kTrailCount entries: the lead byte's
// row start plus the trail byte's column. Other bytes have -1, so one look-up per
// byte both classes it and places it.
inline constexpr std::array<int, 256> kLeadRow = [] {
    std::array<int, 256> row{};
    int next = 0;
    for (int b = 0; b < 256; ++b)
        row[b] = IsLead(static_cast<unsigned char>(b)) ? kTrailCount * next++ : -1;
    return row;
}();
inline constexpr std::array<int, 256> kTrailColumn = [] {
    std::array<int, 256> column{};
    int next = 0;
    for (int b = 0; b < 256; ++b)
        column[b] = IsTrail(static_cast<unsigned char>(b)) ? next++ : -1;
    return column;
}();

// Index of the pair (lead, trail); both must be of their kind.
inline constexpr std::size_t PairIndex(unsigned char lead, unsigned char trail)
{
    return static_cast<std::size_t>(kLeadRow[lead] + kTrailColumn[trail]);
}

// A decoded character in the table: its UTF-8 bytes (1 to 3, all a single UTF-16
// unit needs), padded with zeros, then their count.
using PackedChar = std::array<unsigned char, 4>;
inline constexpr std::size_t kMaxUtf8Bytes = 3;
// Room a writer of packed characters needs past the end of what it writes.
inline constexpr std::size_t kPackedSlack = sizeof(PackedChar);

// Writes the character `c` at `out` and returns the byte after it. Always stores the
// whole packed character (one copy, whatever its length): `out` needs room for
// kPackedSlack bytes more than the character takes.
inline char* PutPacked(char* out, const PackedChar& c)
{
    std::memcpy(out, c.data(), sizeof c);
    return out + c[kMaxUtf8Bytes];
}

} // namespace sn::sjis
