#include "data/Catalogue.h"
#include "core/Numeric.h"
#include "data/StreamReaders.h"

#include <cmath>

namespace sn {

namespace {

// Every star number of a figure line must index the star arrays; checked here, where
// the file and line are known, rather than when the figure is drawn.
void CheckStarNumbers(const FieldReader& in, const std::string& line)
{
    std::size_t start = line.empty() || line[0] != '=' ? 0 : 1;
    while (start <= line.size()) {
        std::size_t end = line.find('-', start);
        if (end == std::string::npos)
            end = line.size();
        const double k = std::nearbyint(LeadingNumber(line.substr(start, end - start)));
        if (!(k >= 0 && k <= kStarCapacity))
            in.Fail("図形線の星の番号 " + NumberText(k) + " が範囲 0〜" + std::to_string(kStarCapacity) + " の外です");
        start = end + 1;
    }
}

} // namespace

FigureLines ReadFigureFields(FieldReader& in)
{
    FigureLines lines(kFigureCapacity + 1);
    int n = 0;
    while (!in.AtEnd()) {
        std::string text = in.ReadField();
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        if (!text.empty() && text[0] == ':')
            continue; // comment line
        ++n;
        if (n > kFigureCapacity)
            in.Fail("星座線の数が上限 " + std::to_string(kFigureCapacity) + " を超えています");
        CheckStarNumbers(in, text);
        lines[n] = text;
    }
    lines[0] = std::to_string(n);
    return lines;
}

FigureLines ReadFigureFile(bool edoEra)
{
    FieldReader in(edoEra ? "SEISHUKU.DAT" : "SEIZA.DAT");
    return ReadFigureFields(in);
}

} // namespace sn
