#include "render/PanelPlaces.h"

namespace sn {

std::vector<std::string> MunicipalityNames(const Places& places, int prefectureNo)
{
    std::vector<std::string> names;
    const int n = MunicipalityCount(places.table, prefectureNo);
    for (int m = 1; m <= n; ++m)
        names.push_back(MunicipalityName(places.table, prefectureNo, m));
    return names;
}

MunicipalityLister MunicipalityListerOf(const Places& places)
{
    return [&places](int prefectureNo) { return MunicipalityNames(places, prefectureNo); };
}

void FillPanelPlaces(PanelModel& panel, const Places& places)
{
    std::vector<std::string> prefectures;
    for (int p = 1; p <= kPrefectureCount; ++p)
        prefectures.push_back(PrefectureName(places.table, p));
    FillPlaceLists(panel, prefectures, MunicipalityListerOf(places));
}

} // namespace sn
