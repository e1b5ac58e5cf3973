#include "core/Numeric.h"
#include "data/Catalogue.h"
#include "data/FieldReader.h"
#include "data/TextColumns.h"

namespace sn {

double ParseDeclination(const std::string& decText)
{
    // "+1", " 1" and "-1" read as 1, 1 and -1: the sign character becomes a factor.
    const double sign = LeadingNumber(Columns(decText, 1, 1) + "1");
    const double degrees = LeadingNumber(Columns(decText, 2, 3));
    const double minutes = RoundToInt16(LeadingNumber(Columns(decText, 4, 5)));
    return kPi * ((degrees + minutes / 60) * sign / 180);
}

} // namespace sn
