// The panel's place lists fed from the place table, for every front end alike.
#pragma once

#include "core/PanelModel.h"
#include "core/SettingsFields.h"
#include "data/Places.h"

#include <string>
#include <vector>

namespace sn {

// The municipalities of prefecture `prefectureNo` (1..47), in table order.
std::vector<std::string> MunicipalityNames(const Places& places, int prefectureNo);
// The lister the settings reader and the start-up fill ask; `places` must outlive it.
MunicipalityLister MunicipalityListerOf(const Places& places);
// The start-up place lists of `panel`: every prefecture and the chosen one's municipalities.
void FillPanelPlaces(PanelModel& panel, const Places& places);

// The prefectures a command's "FIELD=VALUE" settings can leave chosen: the start-up
// one and every whole-number prefectureNo given. A command that draws one place reads
// the municipalities of these alone (LoadPlacesOf) and, should the settings end on
// another, reads that one's (HoldsMunicipalities says whether it must).
std::vector<int> PrefecturesNamedIn(const std::vector<std::string>& assignments);

} // namespace sn
