// Readers of the catalogue files and the conversion of their position texts.
// Every reader opens DATA/<file>, reads it to the end and throws DataError (file,
// line, problem) for a missing file, more records than the capacity, a star number
// outside 0..1050 or a number too large for its 16-bit field. Malformed text inside
// a field is no error: it converts by the leading-number rule. The records parsed
// (ReadStarRecords, ReadMilkyWayRecords) and the figure and name files are kept while
// the file is unchanged (data/KeptReads.h); the star and Milky Way texts are read
// afresh.
#pragma once

#include "data/Records.h"

#include <string>

namespace sn {

// KOSEI.DAT, capacity 1050. One record per line, each put at the star number of its
// line; the catalogue holds as many records as the file has lines (a star number
// beyond that is read and dropped, a number never given leaves a blank record).
SkyTextArray ReadStarFile();
SkyTextArray ReadMilkyWayFile();         // MILKYWAY.DAT, capacity 200, numbered by line
FigureLines ReadFigureFile(bool edoEra); // SEIZA.DAT or SEISHUKU.DAT, capacity 200; ":" lines are comments
NameArray ReadNameFile(bool edoEra);     // NAME.DAT or HOSHIMEI.DAT, capacity 200

SkyArray ParseSkyRecords(const SkyTextArray& text);
// ParseSkyRecords of KOSEI.DAT and of MILKYWAY.DAT.
SkyArray ReadStarRecords();
SkyArray ReadMilkyWayRecords();

// sDDMM -> radians: sign from character 1 (+ or blank north, - south), degrees from
// 2-3, rounded minutes from 4-5.
double ParseDeclination(const std::string& decText);
// HHMMSS -> radians: hours 1-2, minutes 3-4, rounded seconds 5-6.
double ParseRightAscension(const std::string& raText);

} // namespace sn
