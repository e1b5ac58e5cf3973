#include "core/DataError.h"
#include "data/Places.h"
#include "data/StreamReaders.h"

namespace sn {

PlaceTextGrid ReadPlaceFields(FieldReader& in)
{
    // Each row made empty in place: copying one empty row into every slot costs more.
    PlaceTextGrid grid(kPrefectureSlots);
    for (auto& rows : grid)
        rows.resize(kRowSlots);
    in.SkipLine(); // title line
    if (in.AtEnd())
        in.Fail("市町村の行がありません (空のファイルか、表題の行しかありません)");
    int q = 0; // prefecture of the group being read
    int i = 0; // next row of that group
    while (!in.AtEnd()) {
        // number, code (not used), name, reading, coordinates
        std::vector<std::string> f = in.ReadRecord(5);
        const int p = in.Rounded(f[0]);
        if (p < 0 || p >= kPrefectureSlots)
            in.Fail("都道府県の番号 " + std::to_string(p) + " が範囲 0〜" + std::to_string(kPrefectureSlots - 1) + " の外です");
        if (p != q) {
            // The group just ended learns its municipality count.
            grid[q][0].extraText = std::to_string(i - 1);
            i = 0;
        }
        if (i > kMaxMunicipalities)
            in.Fail("都道府県 " + std::to_string(p) + " の市町村の数が上限 " + std::to_string(kMaxMunicipalities) + " を超えています");
        PlaceTextEntry& cell = grid[p][i];
        cell.name = std::move(f[2]);
        cell.reading = f[3];
        cell.extraText = std::move(f[3]);
        cell.coordText = std::move(f[4]);
        ++i;
        q = p;
    }
    // Whatever group came last, its count is kept under prefecture 47.
    grid[kPrefectureCount][0].extraText = std::to_string(i - 1);
    return grid;
}

PlaceTextGrid ReadPlaceFile()
{
    FieldReader in("IDOKEIDO.DAT");
    return ReadPlaceFields(in);
}

Places LoadPlaces()
{
    Places places;
    places.raw = ReadPlaceFile();
    places.table = BuildPlaceTable(places.raw);
    return places;
}

} // namespace sn
