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
PlaceTextGrid ReadPlaceFields(FieldReader& in);
SeriesTerms ReadSeriesFields(FieldReader& in);

} // namespace sn
