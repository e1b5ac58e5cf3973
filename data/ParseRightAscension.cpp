/*
 * Cuts the text at fixed columns and scales it so that 12 hours make π: "063000" is 6.5 hours,
 * about 1.702 radians.
 */
#include "core/Numeric.h"
#include "data/Catalogue.h"
#include "data/FieldReader.h"
#include "data/TextColumns.h"

namespace sn {

double ParseRightAscension(const std::string& raText)
{
    const double hours = LeadingNumber(Columns(raText, 1, 2));
    const double minutes = LeadingNumber(Columns(raText, 3, 4));
    const double seconds = RoundToInt16(LeadingNumber(Columns(raText, 5, 6)));
    return kPi * ((hours + minutes / 60 + seconds / 60 / 60) / 12);
}

} // namespace sn
