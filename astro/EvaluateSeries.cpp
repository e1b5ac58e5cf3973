// One component of a planet's series, read from DATA/<PLANET><C>.DAT at every call
// (the files may change between renders; nothing is cached).
//
// File: a title line (one field), then one term per line "n,A,B,C,D". Every field of
// a term must be a plain decimal number: blanks around it, an optional sign, digits
// with at most one decimal point, nothing else. Anything else (an empty field, text,
// an exponent such as 1e-5 that the leading-number rule would cut to 1) is refused,
// as is a line with other than five fields, since a shifted field would silently
// give a wrong planet position.
#include "astro/PlanetSeries.h"

#include "core/Numeric.h"
#include "data/FieldReader.h"

#include <array>
#include <cmath>
#include <vector>

namespace sn {

namespace {

constexpr int kTermFields = 5;

struct SeriesTerm {
    double a; // amplitude, unit of the component
    double b; // power of T: exactly 1 multiplies by T, anything else does not
    double c; // degrees per Julian century
    double d; // degrees
};

// The leading number and nothing but blanks after it.
bool IsPlainNumber(const std::string& field)
{
    const LeadingNumberSpan span = ScanLeadingNumber(field);
    std::size_t i = span.end;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    return span.found && i == field.size();
}

std::vector<SeriesTerm> ReadTerms(const std::string& fileName)
{
    FieldReader in(fileName);
    in.ReadField(); // title
    const int titleLine = in.Line();
    std::vector<SeriesTerm> terms;
    int lastLine = titleLine;
    while (!in.AtEnd()) {
        std::array<double, kTermFields> v{};
        for (int f = 0; f < kTermFields; ++f) {
            const std::string field = in.ReadField();
            if (f == 0 && field.empty() && in.AtEnd())
                return terms; // blank last line
            if (f == 0 && in.Line() == lastLine)
                in.Fail("1 行に 5 つより多くの欄があります");
            if (f > 0 && in.Line() != lastLine)
                in.Fail("項の欄が 5 つありません");
            if (!IsPlainNumber(field))
                in.Fail("数値でない欄があります: \"" + field + "\"");
            v[static_cast<std::size_t>(f)] = LeadingNumber(field);
            lastLine = in.Line();
        }
        if (static_cast<int>(terms.size()) == kMaxSeriesTerms)
            in.Fail("項が " + std::to_string(kMaxSeriesTerms) + " を超えています");
        terms.push_back({v[1], v[2], v[3], v[4]});
    }
    return terms;
}

} // namespace

double EvaluateSeries(const std::string& planet, const std::string& component, double T)
{
    const std::vector<SeriesTerm> terms = ReadTerms(planet + component + ".DAT");
    // Last term first: the small terms are added before the large ones.
    double sum = 0;
    for (auto k = terms.size(); k-- > 0;) {
        const SeriesTerm& t = terms[k];
        const double angle = (t.c * T + t.d) / 180 * kPi;
        if (t.b == 1)
            sum = sum + (t.a * T) * std::cos(angle);
        else
            sum = sum + std::cos(angle) * t.a;
    }
    return sum;
}

} // namespace sn
