#include "data/Catalogue.h"
#include "data/StreamReaders.h"

namespace sn {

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
