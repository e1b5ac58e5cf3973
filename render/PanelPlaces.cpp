/*
 * Builds the panel's prefecture and municipality name lists afresh from the place table on each
 * call, and picks out of settings text the prefectures it may select.
 */
#include "render/PanelPlaces.h"

#include <charconv>
#include <string_view>

namespace sn {

std::vector<std::string> MunicipalityNames(const Places& places, int prefectureNo)
{
    std::vector<std::string> names;
    const int n = MunicipalityCount(places.table, prefectureNo);
    // Municipalities are numbered from 1, so number m lands at index m - 1.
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

std::vector<int> PrefecturesNamedIn(const std::vector<std::string>& assignments)
{
    constexpr std::string_view kField = "prefectureNo=";
    std::vector<int> prefectures{kInitialPrefectureNo};
    for (const std::string& a : assignments) {
        // Searching back from position 0 matches only at the very start of the string.
        if (a.rfind(kField, 0) != 0)
            continue;
        int p = 0;
        const char* const end = a.data() + a.size();
        const auto [at, ec] = std::from_chars(a.data() + kField.size(), end, p);
        // The number must fill the whole value: "prefectureNo=13" adds 13, but "13a" stops short
        // of the end and an empty value fails to parse, so both are skipped.
        if (ec == std::errc() && at == end)
            prefectures.push_back(p);
    }
    return prefectures;
}

} // namespace sn
