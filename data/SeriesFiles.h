// Readers of the planet series files DATA/<PLANET><C>.DAT, C the component U, V or
// W (astro/PlanetSeries.h). Each file: a title line (one field), then one term per
// line "n,A,B,C,D", at most 100 terms; a blank last line is allowed.
//
// Every field of a term must be a plain decimal number: blanks around it, an
// optional sign, digits with at most one decimal point, nothing else. Anything else
// (an empty field, text, an exponent such as 1e-5 that the leading-number rule would
// cut to 1) is refused, as is a line with other than five fields, since a shifted
// field would silently give a wrong planet position. Errors are DataError with the
// file and line; a missing file is line 0.
#pragma once

#include "astro/PlanetSeries.h"

#include <string>
#include <vector>

namespace sn {

inline constexpr int kMaxSeriesTerms = 100;

using SeriesTerms = std::vector<SeriesTerm>;

// DATA/<planet><component>.DAT, e.g. ("VENUS", "U").
SeriesTerms ReadSeriesFile(const std::string& planet, const std::string& component);

// The three components of a planet, read in the order U, V, W.
struct PlanetSeriesTerms {
    SeriesTerms u, v, w;
};
PlanetSeriesTerms ReadPlanetSeries(const std::string& planet);

} // namespace sn
