/*
 * Turns catalogue texts into numeric records in the same order; a blank text still gives a record,
 * all zeros.
 */
#include "core/DataError.h"
#include "core/Numeric.h"
#include "data/Catalogue.h"
#include "data/FieldReader.h"

namespace sn {

SkyArray ParseSkyRecords(const SkyTextArray& text)
{
    SkyArray out;
    out.reserve(text.size());
    for (int i = 1; i <= text.size(); ++i) {
        SkyRecord r;
        r.dec = ParseDeclination(text[i].decText);
        r.ra = ParseRightAscension(text[i].raText);
        // The magnitude text is converted whole, not cut to two characters like the angles'
        // rounded parts, so "40000" can overflow here.
        try {
            r.magnitude = RoundToInt16(LeadingNumber(text[i].magnitudeText));
        } catch (const NumericOverflow&) {
            throw DataError("DATA/KOSEI.DAT", 0, "星 " + std::to_string(i) + " の等級 " + text[i].magnitudeText + " が 16 ビットの範囲を超えています");
        }
        out.push_back(r);
    }
    return out;
}

} // namespace sn
