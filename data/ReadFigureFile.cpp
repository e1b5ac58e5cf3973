/*
 * Reads constellation lines from one of two files, chosen by era, into chains of star numbers. A
 * record is either a comment, which sets the figure name for the lines after it, or a chain that
 * takes the current name. Any bad star number or excess line fails the whole read.
 */
#include "data/Catalogue.h"
#include "core/Numeric.h"
#include "data/StreamReaders.h"
#include "data/KeptReads.h"

#include <cmath>

namespace sn {

namespace {

constexpr char kCommentMark = ':';
constexpr char kGreatTriangleMark = '=';
constexpr char kStarSeparator = '-';

// "=3-7--9": the mark, then star numbers between separators, each by the
// leading-number rule (an empty entry is 0). Every number must index the star
// arrays; checked here, where the file and line are known.
FigureLine ParseFigureLine(const FieldReader& in, const std::string& text)
{
    FigureLine line;
    line.greatTriangle = !text.empty() && text[0] == kGreatTriangleMark;
    std::size_t start = line.greatTriangle ? 1 : 0;
    // "<=" lets an empty last entry count: "3-" gives 3, 0, and an empty text gives a single 0.
    while (start <= text.size()) {
        std::size_t end = text.find(kStarSeparator, start);
        if (end == std::string::npos)
            end = text.size();
        // "=3-7--9" gives 3, 7, 0, 9. The value stays a double until its range is checked, so the
        // cast to int cannot overflow.
        const double k = std::nearbyint(LeadingNumber(text.substr(start, end - start)));
        RequireStarNumber(in, k, "図形線の星の番号 " + NumberText(k));
        line.stars.push_back(static_cast<int>(k));
        start = end + 1;
    }
    return line;
}

} // namespace

FigureLines ReadFigureFields(FieldReader& in)
{
    FigureLines lines;
    std::string figure;
    while (!in.AtEnd()) {
        std::string text = in.ReadRecord(1)[0];
        // Trailing blanks must go first: in a comment ending in a blank, the search for the next
        // word would find nothing and substr would throw.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        if (!text.empty() && text[0] == kCommentMark) {
            const std::size_t blank = text.find(' ');
            // ":And アンドロメダ座" gives "アンドロメダ座"; a comment of one word clears the name.
            figure = blank == std::string::npos ? std::string() : text.substr(text.find_first_not_of(' ', blank));
            continue;
        }
        if (lines.size() == kFigureCapacity)
            in.Fail("星座線の数が上限 " + std::to_string(kFigureCapacity) + " を超えています");
        lines.push_back(ParseFigureLine(in, text));
        lines.back().figure = figure;
    }
    return lines;
}

FigureLines ReadFigureFile(bool edoEra)
{
    static KeptReads<FigureLines> kept;
    const char* const name = edoEra ? "SEISHUKU.DAT" : "SEIZA.DAT";
    return kept.Get(name, [name] {
        FieldReader in(name);
        return ReadFigureFields(in);
    });
}

} // namespace sn
