#include "core/DataError.h"
#include "data/Places.h"
#include "data/StreamReaders.h"

namespace sn {

PlaceTextGrid ReadPlaceFields(FieldReader& in, const std::vector<bool>& wanted)
{
    // Every prefecture slot has its row 0; a group's rows are made as they are read
    // (1 963 cells for the file's 1 916 municipalities, not 49 x 401: a one-place
    // render spent 2 ms making and touching the empty ones).
    PlaceTextGrid grid(kPrefectureSlots);
    for (auto& rows : grid)
        rows.resize(1);
    in.SkipLine(); // title line
    if (in.AtEnd())
        in.Fail("市町村の行がありません (空のファイルか、表題の行しかありません)");
    int q = 0; // prefecture of the group being read
    int i = 0; // next row of that group
    while (!in.AtEnd()) {
        // number, code (not used), name, reading, coordinates
        const std::vector<std::string_view> f = in.ReadRawRecord(5);
        const int p = in.Rounded(FieldReader::Decode(f[0]));
        if (p < 0 || p >= kPrefectureSlots)
            in.Fail("都道府県の番号 " + std::to_string(p) + " が範囲 0〜" + std::to_string(kPrefectureSlots - 1) + " の外です");
        if (p != q) {
            // The group just ended learns its municipality count.
            grid[q][0].extraText = std::to_string(i - 1);
            i = 0;
        }
        if (i > kMaxMunicipalities)
            in.Fail("都道府県 " + std::to_string(p) + " の市町村の数が上限 " + std::to_string(kMaxMunicipalities) + " を超えています");
        std::vector<PlaceTextEntry>& rows = grid[static_cast<std::size_t>(p)];
        if (rows.size() <= static_cast<std::size_t>(i))
            rows.resize(static_cast<std::size_t>(i) + 1);
        // A prefecture's own row always; its municipalities when they are wanted.
        if (i == 0 || wanted.empty() || wanted[static_cast<std::size_t>(p)]) {
            PlaceTextEntry& cell = rows[static_cast<std::size_t>(i)];
            cell.name = FieldReader::Decode(f[2]);
            cell.reading = FieldReader::Decode(f[3]);
            cell.extraText = cell.reading;
            cell.coordText = FieldReader::Decode(f[4]);
        }
        ++i;
        q = p;
    }
    // Whatever group came last, its count is kept under prefecture 47.
    grid[kPrefectureCount][0].extraText = std::to_string(i - 1);
    return grid;
}

PlaceTextGrid ReadPlaceFile(const std::vector<bool>& wanted)
{
    FieldReader in("IDOKEIDO.DAT");
    return ReadPlaceFields(in, wanted);
}

Places LoadPlaces()
{
    Places places;
    places.raw = ReadPlaceFile();
    places.table = BuildPlaceTable(places.raw);
    return places;
}

Places LoadPlacesOf(const std::vector<int>& prefectures)
{
    std::vector<bool> wanted(kPrefectureSlots, false);
    for (const int p : prefectures)
        if (p >= 0 && p < kPrefectureSlots)
            wanted[static_cast<std::size_t>(p)] = true;
    Places places;
    places.raw = ReadPlaceFile(wanted);
    places.table = BuildPlaceTable(places.raw);
    places.municipalitiesRead = std::move(wanted);
    return places;
}

bool HoldsMunicipalities(const Places& places, int prefectureNo)
{
    if (places.municipalitiesRead.empty())
        return true;
    return prefectureNo >= 0 && prefectureNo < static_cast<int>(places.municipalitiesRead.size()) &&
           places.municipalitiesRead[static_cast<std::size_t>(prefectureNo)];
}

} // namespace sn
