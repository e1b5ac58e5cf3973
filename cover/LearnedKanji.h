// The kanji a child has learned by the end of the fourth grade: grades 1 to 4 of the
// official allocation of kanji to the grades of elementary school (学年別漢字配当表
// of the 2020 course of study: 80, 160, 200 and 202 kanji). Every other kanji a kit
// shows a child carries its reading (ふりがな).
#pragma once

#include <string>

namespace sn {

inline constexpr int kLearnedGrades = 4;
// The kanji of grade g + 1, UTF-8, in code point order (cover/LearnedKanji.cpp).
extern const char* const kKanjiOfGrade[kLearnedGrades];

// The grade (1 to 4) in which `c` is learned, or 0: a later grade, or not a kanji.
int LearnedGrade(char32_t c);
// Whether `c` is a kanji (CJK unified ideograph or the iteration mark 々).
bool IsKanji(char32_t c);

} // namespace sn
