// Catalogue records as read from the data files and as converted to numbers.
// Arrays have a fixed capacity, are indexed from 1 and keep their record count in
// element 0 (the vectors are sized capacity + 1 by the readers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sn {

inline constexpr int kStarCapacity = 1050;
inline constexpr int kMilkyWayCapacity = 200;
inline constexpr int kFigureCapacity = 200;
inline constexpr int kLabelCapacity = 200;

// A star or Milky Way point as text. Element 0 keeps the count in magnitudeText.
struct SkyTextRecord {
    std::string magnitudeText; // any length; empty for Milky Way points
    std::string raText;        // exactly 6 characters, HHMMSS (padded / cut)
    std::string decText;       // exactly 5 characters, sDDMM (padded / cut)
};
using SkyTextArray = std::vector<SkyTextRecord>;

// A star or Milky Way point as numbers. Element 0 keeps the count in magnitude.
struct SkyRecord {
    std::int16_t magnitude = 0; // rounded magnitude: the star's class
    double ra = 0;              // radians, 0..2*pi for valid text
    double dec = 0;             // radians, -pi/2..pi/2, north positive
};
using SkyArray = std::vector<SkyRecord>;

// Figure lines as text ("12-15-18-12", "=5-9-33-5"); element 0 is the count as
// decimal text.
using FigureLines = std::vector<std::string>;

// A label. Element 0 keeps the count in magnitude.
struct NameRecord {
    std::int16_t starNumber = 0;
    std::string placement;        // "R", "TR", "T", "TL", "L", "BL", "B", "BR"
    std::int16_t labelOffset = 0; // units of R/400
    std::int16_t magnitude = 0;   // 99: a great-triangle label
    std::string text;             // UTF-8
};
using NameArray = std::vector<NameRecord>;

// A projected point: page position is (centerX - x, centerY - y). Element 0 keeps
// the count in magnitude; points keep the catalogue's indices.
struct DiscPoint {
    double x = 0;
    double y = 0;
    std::int16_t magnitude = 0;
};
using DiscPointArray = std::vector<DiscPoint>;

inline int RecordCount(const SkyArray& a) { return a.empty() ? 0 : a[0].magnitude; }
inline int RecordCount(const NameArray& a) { return a.empty() ? 0 : a[0].magnitude; }
inline int RecordCount(const DiscPointArray& a) { return a.empty() ? 0 : a[0].magnitude; }

} // namespace sn
