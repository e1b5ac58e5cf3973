#include "core/DataError.h"
#include "core/Numeric.h"
#include "data/Catalogue.h"
#include "data/FieldReader.h"
#include "data/StreamReaders.h"

namespace sn {

int StoredCount(const std::string& countText, int capacity, const std::string& what)
{
    double v = LeadingNumber(countText);
    int count = 0;
    try {
        count = RoundToInt16(v);
    } catch (const NumericOverflow&) {
        count = -1;
    }
    if (count < 0 || count > capacity)
        throw DataError(what, 0, "記録数 " + countText + " が範囲 0〜" + std::to_string(capacity) + " の外です");
    return count;
}

SkyArray ParseSkyRecords(const SkyTextArray& text)
{
    const int capacity = text.empty() ? 0 : static_cast<int>(text.size()) - 1;
    SkyArray out(text.size());
    if (text.empty())
        return out;
    const int count = StoredCount(text[0].magnitudeText, capacity, "星・天の川の記録");
    out[0].magnitude = static_cast<std::int16_t>(count);
    for (int i = 1; i <= count; ++i) {
        out[i].dec = ParseDeclination(text[i].decText);
        out[i].ra = ParseRightAscension(text[i].raText);
        try {
            out[i].magnitude = RoundToInt16(LeadingNumber(text[i].magnitudeText));
        } catch (const NumericOverflow&) {
            throw DataError("DATA/KOSEI.DAT", 0, "星 " + std::to_string(i) + " の等級 " + text[i].magnitudeText + " が 16 ビットの範囲を超えています");
        }
    }
    return out;
}

} // namespace sn
