// The file readers working on an open FieldReader, so that tests and the fuzz
// targets can feed them bytes from memory. The public readers (Catalogue.h,
// Places.h, SeriesFiles.h) open DATA/<file> and call these. All throw DataError
// with the reader's file name and the line of the offending record.
#pragma once

#include "data/FieldReader.h"
#include "data/Places.h"
#include "data/Records.h"
#include "data/SeriesFiles.h"

namespace sn {

SkyTextArray ReadStarFields(FieldReader& in);
SkyTextArray ReadMilkyWayFields(FieldReader& in);
FigureLines ReadFigureFields(FieldReader& in);
NameArray ReadNameFields(FieldReader& in);
// `wanted`: as ReadPlaceFile.
PlaceTextGrid ReadPlaceFields(FieldReader& in, const std::vector<bool>& wanted = {});
SeriesTerms ReadSeriesFields(FieldReader& in);

// Stars, figure lines and labels share the star numbers 0..kStarCapacity; a number
// outside fails at the reader's line as "<shown> が範囲 0〜1050 の外です".
inline void RequireStarNumber(const FieldReader& in, double k, const std::string& shown)
{
    if (!(k >= 0 && k <= kStarCapacity))
        in.Fail(shown + " が範囲 0〜" + std::to_string(kStarCapacity) + " の外です");
}

} // namespace sn
