#include "core/DataError.h"
#include "data/Catalogue.h"
#include "data/KeptReads.h"
#include "data/StreamReaders.h"
#include "data/TextColumns.h"

#include <vector>

namespace sn {

namespace {
constexpr std::size_t kRaWidth = 6;  // HHMMSS
constexpr std::size_t kDecWidth = 5; // sDDMM
const char* const kStarFile = "KOSEI.DAT";
const char* const kMilkyWayFile = "MILKYWAY.DAT";
} // namespace

SkyTextArray ReadStarFields(FieldReader& in)
{
    // Records land at their star number; the catalogue is the first n of them, n
    // being the lines read, so a number beyond the line count is read but not kept.
    std::vector<SkyTextRecord> byNumber(kStarCapacity + 1);
    int n = 0;
    while (!in.AtEnd()) {
        const std::vector<std::string> f = in.ReadRecord(4);
        const std::string& number = f[0];
        const std::string& ra = f[1];
        const std::string& dec = f[2];
        const std::string& magnitude = f[3];
        ++n;
        const int k = in.Rounded(number);
        RequireStarNumber(in, k, "星の番号 " + std::to_string(k));
        // The count (lines read) must fit as well: later stages read that many records.
        if (n > kStarCapacity)
            in.Fail("星の行数が上限 " + std::to_string(kStarCapacity) + " を超えています");
        in.Rounded(magnitude); // an overflowing magnitude is reported here, with its line
        byNumber[k] = {magnitude, FixedWidth(ra, kRaWidth), FixedWidth(dec, kDecWidth)};
    }
    return SkyTextArray(std::vector<SkyTextRecord>(byNumber.begin() + 1, byNumber.begin() + 1 + n));
}

SkyTextArray ReadStarFile()
{
    FieldReader in(kStarFile);
    return ReadStarFields(in);
}

SkyTextArray ReadMilkyWayFields(FieldReader& in)
{
    SkyTextArray points;
    while (!in.AtEnd()) {
        const std::vector<std::string> f = in.ReadRecord(2);
        const std::string& ra = f[0];
        const std::string& dec = f[1];
        if (points.size() == kMilkyWayCapacity)
            in.Fail("天の川の点の数が上限 " + std::to_string(kMilkyWayCapacity) + " を超えています");
        points.push_back({"", FixedWidth(ra, kRaWidth), FixedWidth(dec, kDecWidth)});
    }
    return points;
}

SkyTextArray ReadMilkyWayFile()
{
    FieldReader in(kMilkyWayFile);
    return ReadMilkyWayFields(in);
}

// What a render draws from, parsed; the text, derived again from the file, is not kept.
SkyArray ReadStarRecords()
{
    static KeptReads<SkyArray> kept;
    return kept.Get(kStarFile, [] { return ParseSkyRecords(ReadStarFile()); });
}

SkyArray ReadMilkyWayRecords()
{
    static KeptReads<SkyArray> kept;
    return kept.Get(kMilkyWayFile, [] { return ParseSkyRecords(ReadMilkyWayFile()); });
}

} // namespace sn
