#include "data/SeriesFiles.h"

#include "data/StreamReaders.h"

#include <array>

namespace sn {

namespace {

constexpr int kTermFields = 5; // n, A, B, C, D

// The leading number and nothing but blanks after it.
bool IsPlainNumber(const std::string& field)
{
    const LeadingNumberSpan span = ScanLeadingNumber(field);
    std::size_t i = span.end;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    return span.found && i == field.size();
}

} // namespace

SeriesTerms ReadSeriesFields(FieldReader& in)
{
    in.ReadField(); // title
    SeriesTerms terms;
    int lastLine = in.Line();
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

SeriesTerms ReadSeriesFile(const std::string& planet, const std::string& component)
{
    FieldReader in(planet + component + ".DAT");
    return ReadSeriesFields(in);
}

PlanetSeriesTerms ReadPlanetSeries(const std::string& planet)
{
    PlanetSeriesTerms s;
    s.u = ReadSeriesFile(planet, "U");
    s.v = ReadSeriesFile(planet, "V");
    s.w = ReadSeriesFile(planet, "W");
    return s;
}

} // namespace sn
