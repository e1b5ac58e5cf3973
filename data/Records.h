// Catalogue records as read from the data files and as converted to numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sn {

inline constexpr int kStarCapacity = 1050;
inline constexpr int kMilkyWayCapacity = 200;
inline constexpr int kFigureCapacity = 200;
inline constexpr int kLabelCapacity = 200;

// Records numbered from 1, as the files number them: c[n] is record n for
// n = 1..size(). Figure lines and labels name stars by these numbers, so the numbers
// index the container directly instead of through a "- 1" at every use, and there is
// no slot 0 that could be read as a record.
template <typename Record>
class Numbered {
public:
    Numbered() = default;
    explicit Numbered(std::vector<Record> records) : records_(std::move(records)) {}
    Numbered(std::initializer_list<Record> records) : records_(records) {}

    int size() const { return static_cast<int>(records_.size()); }
    bool empty() const { return records_.empty(); }
    bool Holds(int n) const { return n >= 1 && n <= size(); }

    // Unchecked, n in 1..size().
    const Record& operator[](int n) const { return records_[static_cast<std::size_t>(n - 1)]; }
    Record& operator[](int n) { return records_[static_cast<std::size_t>(n - 1)]; }
    const Record& at(int n) const
    {
        if (!Holds(n))
            throw std::out_of_range("記録番号 " + std::to_string(n) + " が範囲 1〜" + std::to_string(size()) +
                                    " の外です");
        return (*this)[n];
    }

    void push_back(Record r) { records_.push_back(std::move(r)); }
    void reserve(int n) { records_.reserve(static_cast<std::size_t>(n)); }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

private:
    std::vector<Record> records_;
};

// A star or Milky Way point as text.
struct SkyTextRecord {
    std::string magnitudeText; // any length; empty for Milky Way points
    std::string raText;        // exactly 6 characters, HHMMSS (padded / cut)
    std::string decText;       // exactly 5 characters, sDDMM (padded / cut)
};
using SkyTextArray = Numbered<SkyTextRecord>;

// A star or Milky Way point as numbers.
struct SkyRecord {
    std::int16_t magnitude = 0; // rounded magnitude: the star's class
    double ra = 0;              // radians, 0..2*pi for valid text
    double dec = 0;             // radians, -pi/2..pi/2, north positive
};
using SkyArray = Numbered<SkyRecord>;

// A figure line: a chain of star numbers joined in order ("12-15-18-12"); 0 stands
// for an empty or zero entry and breaks the chain there. Great-triangle lines are
// marked "=" in the file and drawn dashed. A comment line ":And アンドロメダ座" names
// the figure the lines after it draw, by the name its label shows.
struct FigureLine {
    bool greatTriangle = false;
    std::vector<int> stars; // each 0..kStarCapacity
    std::string figure;     // the last comment's words after its first; empty without
};
using FigureLines = std::vector<FigureLine>;

// A label.
struct NameRecord {
    std::int16_t starNumber = 0;  // 0..kStarCapacity
    std::string placement;        // "R", "TR", "T", "TL", "L", "BL", "B", "BR"
    std::int16_t labelOffset = 0; // units of R/400
    std::int16_t magnitude = 0;   // 99: a great-triangle label
    std::string text;             // UTF-8
};
using NameArray = Numbered<NameRecord>;

} // namespace sn
