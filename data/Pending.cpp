// Readers not built yet. Each moves to its own file when built.
#include "core/DataError.h"
#include "data/Catalogue.h"
#include "data/Places.h"

namespace sn {
SkyTextArray ReadStarFile() { return SkyTextArray(kStarCapacity + 1); }
SkyTextArray ReadMilkyWayFile() { return SkyTextArray(kMilkyWayCapacity + 1); }
FigureLines ReadFigureFile(bool) { return FigureLines(kFigureCapacity + 1, "0"); }
NameArray ReadNameFile(bool) { return NameArray(kLabelCapacity + 1); }
SkyArray ParseSkyRecords(const SkyTextArray& t) { return SkyArray(t.size()); }
double ParseDeclination(const std::string&) { return 0; }
double ParseRightAscension(const std::string&) { return 0; }
// Every slot gets all 401 rows, so p 0..48 and m 0..400 index existing blank cells.
PlaceTextGrid ReadPlaceFile() { return PlaceTextGrid(kPrefectureSlots, std::vector<PlaceTextEntry>(kRowSlots)); }
// Takes nothing from its argument: every name is empty and every coordinate 0, whatever the raw
// grid holds.
PlaceTable BuildPlaceTable(const PlaceTextGrid&) { return PlaceTable(kPrefectureSlots, std::vector<PlaceEntry>(kRowSlots)); }
// The raw grid must be filled first, since the table is built from it.
Places LoadPlaces() { Places p; p.raw = ReadPlaceFile(); p.table = BuildPlaceTable(p.raw); return p; }
std::string PrefectureName(const PlaceTable&, int) { return {}; }
// With a count of 0, a loop over municipalities 1..count does not run.
int MunicipalityCount(const PlaceTable&, int) { return 0; }
std::string MunicipalityName(const PlaceTable&, int, int) { return {}; }
// Static, so the returned reference stays valid after the call; all callers share this one entry.
const PlaceEntry& PlaceAt(const PlaceTable&, int, int) { static PlaceEntry e; return e; }
const std::string& CoordText(const PlaceTextGrid&, int, int) { static std::string s; return s; }
} // namespace sn
