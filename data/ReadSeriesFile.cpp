#include "data/SeriesFiles.h"

#include "data/StreamReaders.h"
#include "data/KeptReads.h"

#include <array>
#include <cmath>

namespace sn {

namespace {

constexpr int kTermFields = 5; // n, A, B, C, D
// Julian centuries from J2000 the series are evaluated at: 2000-2050 is 0..0.5, and
// twice that leaves room for any date the panel can reach.
constexpr double kMaxCenturies = 1.0;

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
    in.ReadRecord(1); // title: one field
    SeriesTerms terms;
    // The largest the sum can reach over |T| <= kMaxCenturies; kept finite, so no
    // evaluation can end in an infinity or NaN.
    double bound = 0;
    while (!in.AtEnd()) {
        const std::vector<std::string> fields = in.ReadRecord(kTermFields);
        std::array<double, kTermFields> v{};
        for (int f = 0; f < kTermFields; ++f) {
            const std::string& field = fields[static_cast<std::size_t>(f)];
            if (!IsPlainNumber(field))
                in.Fail("数値でない欄があります: " + ShownField(field));
            v[static_cast<std::size_t>(f)] = LeadingNumber(field);
            if (!std::isfinite(v[static_cast<std::size_t>(f)]))
                in.Fail("数値が大きすぎます: " + ShownField(field));
        }
        if (static_cast<int>(terms.size()) == kMaxSeriesTerms)
            in.Fail("項が " + std::to_string(kMaxSeriesTerms) + " を超えています");
        const SeriesTerm t{v[1], v[2], v[3], v[4]};
        bound += std::fabs(t.a) * kMaxCenturies;
        if (!std::isfinite(bound) || !std::isfinite(std::fabs(t.c) * kMaxCenturies + std::fabs(t.d)))
            in.Fail("項の値が大きすぎて位置が計算できません");
        terms.push_back(t);
    }
    return terms;
}

SeriesTerms ReadSeriesFile(const std::string& planet, const std::string& component)
{
    static KeptReads<SeriesTerms> kept;
    const std::string name = planet + component + ".DAT";
    return kept.Get(name, [&name] {
        FieldReader in(name);
        return ReadSeriesFields(in);
    });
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
