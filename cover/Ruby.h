// Text for children with its readings: a base text in which "{漢字|かんじ}" marks a
// group and the reading (ふりがな) printed above it. Any kanji a fourth-grader has not
// learned (cover/LearnedKanji.h) must stand inside such a group.
#pragma once

#include <string>
#include <vector>

namespace sn {

// One piece of a marked text: plain text, or a base with its reading.
struct RubyPiece {
    std::string base;
    std::string reading; // empty: plain text
};
std::vector<RubyPiece> ParseRuby(const std::string& marked);
// The text as printed on its line, without the readings.
std::string PlainText(const std::string& marked);
// The kanji of the text that a fourth-grader has not learned and that stand outside
// every group, in order (empty when every one carries its reading).
std::u32string KanjiWithoutReading(const std::string& marked);
// A place name marked for children: the whole name as one group over its reading
// when it holds a kanji not learned by the fourth grade, else the name as it is.
std::string MarkedName(const std::string& name, const std::string& reading);

} // namespace sn
