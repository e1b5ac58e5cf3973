// Texts for children: the grade table is the official allocation, and a marked text
// gives its readings to exactly the kanji a fourth-grader has not learned.
#include "cover/LearnedKanji.h"
#include "cover/Ruby.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <set>

namespace sn {

TEST(LearnedKanji, TheGradesHoldTheAllocationOf2020)
{
    const std::size_t counts[kLearnedGrades] = {80, 160, 200, 202};
    std::set<char32_t> all;
    for (int g = 0; g < kLearnedGrades; ++g) {
        const std::vector<char32_t> kanji = CodePoints(kKanjiOfGrade[g]);
        EXPECT_EQ(kanji.size(), counts[g]) << "grade " << g + 1;
        for (const char32_t c : kanji) {
            EXPECT_TRUE(IsKanji(c));
            EXPECT_TRUE(all.insert(c).second) << "in two grades";
        }
    }
    // Kanji the 2020 allocation moved into the fourth grade (prefecture names), kanji of
    // later grades and of secondary school, and what is no kanji at all.
    struct Case {
        char32_t c;
        int grade;
    };
    for (const Case& t : {Case{U'星', 2}, Case{U'空', 1}, Case{U'富', 4}, Case{U'岡', 4}, Case{U'城', 4},
                          Case{U'刷', 4}, Case{U'窓', 0}, Case{U'割', 0}, Case{U'盤', 0}, Case{U'抜', 0},
                          Case{U'稚', 0}, Case{U'あ', 0}, Case{U'A', 0}})
        EXPECT_EQ(LearnedGrade(t.c), t.grade) << static_cast<unsigned>(t.c);
}

TEST(Ruby, ReadingsGoToTheUnlearnedKanjiOnly)
{
    EXPECT_EQ(PlainText("星の{盤|ばん}を{厚|あつ}紙に"), "星の盤を厚紙に");
    const std::vector<RubyPiece> p = ParseRuby("切り{抜|ぬ}く");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].base, "抜");
    EXPECT_EQ(p[1].reading, "ぬ");
    EXPECT_EQ(KanjiWithoutReading("星野{窓|まど}の{盤|ばん}"), U"");
    EXPECT_EQ(KanjiWithoutReading("星野窓の盤"), U"窓盤");
    EXPECT_EQ(KanjiWithoutReading("{盤|ばん}と盤"), U"盤");
    // A place name takes one reading over the whole name when it needs one.
    EXPECT_EQ(MarkedName("稚内市", "わっかないし"), "{稚内市|わっかないし}");
    EXPECT_EQ(MarkedName("千代田区", "ちよだく"), "千代田区");
    EXPECT_EQ(MarkedName("竹富町", "たけとみちょう"), "竹富町");
    EXPECT_EQ(KanjiWithoutReading(MarkedName("稚内市", "わっかないし")), U"");
}

} // namespace sn
