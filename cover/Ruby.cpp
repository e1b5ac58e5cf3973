/*
 * Splits marked text into pieces and finds the kanji that still need a reading. ParseRuby alone
 * interprets the braces; PlainText and KanjiWithoutReading walk its pieces, and MarkedName writes
 * the same notation. The kanji tests share one sorted table, built on first use.
 */
#include "cover/Ruby.h"

#include "core/Utf8.h"
#include "cover/LearnedKanji.h"

#include <algorithm>
#include <array>

namespace sn {

namespace {

// The learned kanji by code point, sorted once.
const std::array<std::vector<char32_t>, kLearnedGrades>& Grades()
{
    // LearnedGrade searches by bisection, so each grade must be in ascending order.
    static const auto grades = [] {
        std::array<std::vector<char32_t>, kLearnedGrades> g;
        for (int i = 0; i < kLearnedGrades; ++i) {
            g[static_cast<std::size_t>(i)] = CodePoints(kKanjiOfGrade[i]);
            std::sort(g[static_cast<std::size_t>(i)].begin(), g[static_cast<std::size_t>(i)].end());
        }
        return g;
    }();
    return grades;
}

// The IsKanji test is needed because LearnedGrade also gives 0 for kana and Latin letters.
bool Unlearned(char32_t c) { return IsKanji(c) && LearnedGrade(c) == 0; }

} // namespace

bool IsKanji(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           c == U'々';
}

int LearnedGrade(char32_t c)
{
    for (int i = 0; i < kLearnedGrades; ++i) {
        const std::vector<char32_t>& g = Grades()[static_cast<std::size_t>(i)];
        if (std::binary_search(g.begin(), g.end(), c))
            return i + 1;
    }
    return 0;
}

std::vector<RubyPiece> ParseRuby(const std::string& marked)
{
    std::vector<RubyPiece> pieces;
    std::size_t i = 0;
    while (i < marked.size()) {
        const std::size_t open = marked.find('{', i);
        // A failed search passes npos on, so testing `close` alone covers all three marks.
        const std::size_t bar = open == std::string::npos ? open : marked.find('|', open);
        const std::size_t close = bar == std::string::npos ? bar : marked.find('}', bar);
        // With no complete group left, the rest stays plain, stray braces included: "a{b" is one
        // piece.
        if (close == std::string::npos) {
            pieces.push_back({marked.substr(i), ""});
            break;
        }
        if (open > i)
            pieces.push_back({marked.substr(i, open - i), ""});
        // For "a{b|c}d" the marks are at 1, 3 and 5: base "b", reading "c", and the scan resumes
        // at 6.
        pieces.push_back({marked.substr(open + 1, bar - open - 1), marked.substr(bar + 1, close - bar - 1)});
        i = close + 1;
    }
    return pieces;
}

std::string PlainText(const std::string& marked)
{
    std::string out;
    for (const RubyPiece& p : ParseRuby(marked))
        out += p.base;
    return out;
}

std::u32string KanjiWithoutReading(const std::string& marked)
{
    std::u32string out;
    // A group with an empty reading, "{漢|}", counts as plain text here.
    for (const RubyPiece& p : ParseRuby(marked))
        if (p.reading.empty())
            for (const char32_t c : CodePoints(p.base))
                if (Unlearned(c))
                    out += c;
    return out;
}

std::string MarkedName(const std::string& name, const std::string& reading)
{
    const std::vector<char32_t> cps = CodePoints(name);
    if (reading.empty() || std::none_of(cps.begin(), cps.end(), Unlearned))
        return name;
    return "{" + name + "|" + reading + "}";
}

} // namespace sn
