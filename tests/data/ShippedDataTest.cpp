// Consistency of the data files shipped in DATA/ (read with the program's own
// readers from the repository root) and, for the place file, against its raw source.
#include "core/Numeric.h"
#include "data/Catalogue.h"
#include "data/FieldReader.h"
#include "core/SettingsFields.h"
#include "core/Utf8.h"
#include "data/Places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace sn {
namespace {

const std::set<std::string> kCodes = {"R", "TR", "T", "TL", "L", "BL", "B", "BR"};

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep))
        out.push_back(cur);
    if (!s.empty() && s.back() == sep)
        out.emplace_back();
    return out;
}

int StarCount()
{
    return ReadStarFile().size();
}

TEST(ShippedData, StarCatalogueIsNumberedWithoutGapsAndInRange)
{
    const SkyTextArray text = ReadStarFile();
    const SkyArray stars = ParseSkyRecords(text);
    const int n = stars.size();
    EXPECT_GT(n, 1000);
    EXPECT_LE(n, kStarCapacity);
    int sirius = 0;
    for (int i = 1; i <= n; ++i) {
        ASSERT_FALSE(text[i].raText.empty()) << "gap at star " << i;
        EXPECT_TRUE(text[i].decText[0] == '+' || text[i].decText[0] == '-') << i;
        EXPECT_GE(stars[i].ra, 0);
        EXPECT_LT(stars[i].ra, 2 * kPi);
        EXPECT_LE(std::fabs(stars[i].dec), kPi / 2);
        EXPECT_LE(stars[i].magnitude, 6);
        if (stars[i].magnitude == -1)
            ++sirius;
    }
    EXPECT_EQ(sirius, 2); // Sirius (-1.44) and Canopus (-0.62)
    EXPECT_EQ(text[1].magnitudeText, "-1.44"); // numbered brightest first
    EXPECT_EQ(text[1].raText, "064509");
}

// Every star a figure line names exists; the great triangles are three closed rings.
void CheckFigures(bool edoEra, int minimumLines)
{
    const int stars = StarCount();
    const FigureLines lines = ReadFigureFile(edoEra);
    EXPECT_GE(static_cast<int>(lines.size()), minimumLines);
    EXPECT_LE(static_cast<int>(lines.size()), kFigureCapacity);
    int triangles = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const FigureLine& line = lines[i];
        if (line.greatTriangle) {
            ++triangles;
            EXPECT_EQ(line.stars.size(), 4u) << "line " << i + 1;
            EXPECT_EQ(line.stars.front(), line.stars.back()) << "line " << i + 1;
        }
        int segmentEnds = 0;
        for (const int k : line.stars) {
            if (k == 0)
                continue; // an empty entry breaks the chain between the pieces of one figure
            ++segmentEnds;
            EXPECT_LE(k, stars) << "line " << i + 1;
        }
        EXPECT_GE(segmentEnds, 2) << "line " << i + 1;
    }
    EXPECT_EQ(triangles, edoEra ? 0 : 3);

    // As written in the file, every entry is empty or a star number in plain digits:
    // nothing the leading-number rule would quietly cut or round.
    FieldReader in(edoEra ? "SEISHUKU.DAT" : "SEIZA.DAT");
    while (!in.AtEnd()) {
        std::string text = in.ReadField();
        if (text.empty() || text[0] == ':')
            continue;
        if (text[0] == '=')
            text.erase(0, 1);
        for (const std::string& token : Split(text, '-')) {
            if (token.empty())
                continue;
            const double k = LeadingNumber(token);
            EXPECT_EQ(std::to_string(static_cast<int>(k)), token) << in.Name() << " line " << in.Line();
            EXPECT_GE(k, 1) << in.Name() << " line " << in.Line();
        }
    }
}

TEST(ShippedData, FigureLinesNameOnlyCatalogueStars)
{
    CheckFigures(false, 88);
    CheckFigures(true, 28);
}

std::map<std::string, NameRecord> CheckLabels(bool edoEra)
{
    const int stars = StarCount();
    const NameArray labels = ReadNameFile(edoEra);
    std::map<std::string, NameRecord> byText;
    for (int i = 1; i <= labels.size(); ++i) {
        const NameRecord& r = labels[i];
        EXPECT_GE(r.starNumber, 1) << r.text;
        EXPECT_LE(r.starNumber, stars) << r.text;
        EXPECT_TRUE(kCodes.count(r.placement)) << r.text << " " << r.placement;
        EXPECT_GE(r.labelOffset, 0) << r.text;
        EXPECT_TRUE(r.magnitude == 99 || (r.magnitude >= -1 && r.magnitude <= 5)) << r.text;
        EXPECT_FALSE(r.text.empty());
        byText.emplace(r.text, r);
    }
    return byText;
}

TEST(ShippedData, LabelsHangOnCatalogueStarsWithValidPlacements)
{
    const auto names = CheckLabels(false);
    EXPECT_GE(names.size(), 88u + 21u + 5u);
    for (const char* t : {"夏の大三角", "冬の大三角", "春の大三角"})
        EXPECT_EQ(names.at(t).magnitude, 99) << t;
    for (const char* t : {"プレアデス星団", "ヒアデス星団", "オリオン座", "シリウス", "おおぐま座", "へび座"})
        EXPECT_TRUE(names.count(t)) << t;
    EXPECT_EQ(names.at("シリウス").magnitude, -1);
    EXPECT_EQ(names.at("オリオン座").magnitude, 0); // Rigel, 0.18

    const auto edo = CheckLabels(true);
    EXPECT_TRUE(edo.count("角宿"));
    EXPECT_TRUE(edo.count("昴宿"));
    EXPECT_EQ(ReadNameFile(true)[1].text, "角宿"); // the mansions come first
}

// The placer keeps a constellation's name within its figure, found by the figure
// file's comment: every constellation label names a figure, and every figure a label.
TEST(ShippedData, EveryConstellationLabelNamesOneFigure)
{
    std::set<std::string> figures, labels;
    for (const FigureLine& line : ReadFigureFile(false))
        if (!line.greatTriangle)
            figures.insert(line.figure);
    const NameArray names = ReadNameFile(false);
    for (int i = 1; i <= names.size(); ++i)
        if (names[i].text.ends_with("座"))
            labels.insert(names[i].text);
    EXPECT_EQ(labels.size(), 88u);
    EXPECT_EQ(figures, labels);
}

TEST(ShippedData, MilkyWayKeepsAwayFromThePoles)
{
    const SkyArray points = ParseSkyRecords(ReadMilkyWayFile());
    const int n = points.size();
    EXPECT_GT(n, 100);
    EXPECT_LE(n, kMilkyWayCapacity);
    for (int i = 1; i <= n; ++i)
        EXPECT_LT(std::fabs(points[i].dec), (90 - 5.5) * kPi / 180) << i;
}

// The raw place source: the folder SORANOWA_PLACE_SOURCE names (the data check sets it,
// so there a missing source fails), else ../shared/data/places beside the repository,
// which a package build does not have.
std::filesystem::path PlaceSourceDir()
{
    if (const char* named = std::getenv("SORANOWA_PLACE_SOURCE"))
        return named;
    const char* repo = std::getenv("SORANOWA_SOURCE");
    return std::filesystem::path(repo ? repo : ".") / ".." / "shared" / "data" / "places";
}

std::filesystem::path PlaceSource(const char* file) { return PlaceSourceDir() / file; }

std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        rows.push_back(Split(line, ','));
    }
    return rows;
}

TEST(ShippedData, PlaceTableMatchesItsSource)
{
    if (!std::getenv("SORANOWA_PLACE_SOURCE") && !std::filesystem::is_directory(PlaceSourceDir()))
        GTEST_SKIP() << "no place source at " << PlaceSourceDir() << " (scripts/check-data.sh runs this test with it)";
    const auto prefs = ReadCsv(PlaceSource("prefjp-utf8.csv"));
    const auto towns = ReadCsv(PlaceSource("localgovjp-utf8.csv"));
    ASSERT_EQ(prefs.size(), 47u) << "place source not found beside the repository: " << PlaceSource("");
    const Places places = LoadPlaces();
    std::map<int, std::vector<const std::vector<std::string>*>> byPref;
    for (const auto& t : towns)
        byPref[std::stoi(t[0])].push_back(&t);
    constexpr double kTolerance = 0.05 / 3600 + 1e-12; // degrees: a twentieth of an arcsecond
    for (int p = 1; p <= kPrefectureCount; ++p) {
        EXPECT_EQ(PrefectureName(places.table, p), prefs[p - 1][1]);
        const auto& rows = byPref[p];
        ASSERT_EQ(MunicipalityCount(places.table, p), static_cast<int>(rows.size())) << p;
        for (int m = 1; m <= MunicipalityCount(places.table, p); ++m) {
            const auto& src = *rows[m - 1];
            std::string name = src[3];
            name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
            const PlaceEntry& e = PlaceAt(places.table, p, m);
            EXPECT_EQ(e.name, name);
            EXPECT_NEAR(e.latitude, std::stod(src[5]), kTolerance) << name;
            EXPECT_NEAR(e.longitude, std::stod(src[6]), kTolerance) << name;
            // Japan lies within 20-46 N and 122-154 E.
            EXPECT_TRUE(e.latitude > 20 && e.latitude < 46 && e.longitude > 122 && e.longitude < 154) << name;
        }
    }
    // The panel's initial place.
    EXPECT_EQ(PrefectureName(places.table, 25), "滋賀県");
    EXPECT_EQ(MunicipalityName(places.table, 25, 11), "高島市");
    EXPECT_EQ(CoordText(places.raw, 25, 11), "E136°02′08.0″N35°21′10.0″");
}

} // namespace
} // namespace sn

namespace sn {

// A command that draws one place reads the municipalities of the prefectures it can
// choose, and what it reads is the whole table's.
TEST(ShippedData, PlacesOfSomePrefecturesAreTheWholeTablesRows)
{
    const Places whole = LoadPlaces();
    const Places some = LoadPlacesOf({1, kPrefectureCount, 25});
    for (int p = 1; p <= kPrefectureCount; ++p) {
        SCOPED_TRACE(p);
        const bool read = p == 1 || p == 25 || p == kPrefectureCount;
        EXPECT_EQ(HoldsMunicipalities(some, p), read);
        EXPECT_TRUE(HoldsMunicipalities(whole, p));
        EXPECT_EQ(PrefectureName(some.table, p), PrefectureName(whole.table, p));
        EXPECT_EQ(MunicipalityCount(some.table, p), MunicipalityCount(whole.table, p));
        for (int m = 1; m <= MunicipalityCount(whole.table, p); ++m) {
            const PlaceEntry &a = PlaceAt(some.table, p, m), &b = PlaceAt(whole.table, p, m);
            EXPECT_EQ(a.name, read ? b.name : "");
            EXPECT_EQ(a.extraText, read ? b.extraText : "");
            EXPECT_EQ(a.latitude, read ? b.latitude : 0);
            EXPECT_EQ(a.longitude, read ? b.longitude : 0);
            EXPECT_EQ(CoordText(some.raw, p, m), read ? CoordText(whole.raw, p, m) : "");
        }
    }
}

} // namespace sn

namespace sn {

// The own place's limits come from the table: every municipality lies within them,
// its coordinates written again read as the table writes them, and the longest name
// the sheets print is the own name's limit.
TEST(ShippedData, TheOwnPlaceLimitsHoldTheWholeTable)
{
    const Places places = LoadPlaces();
    std::size_t longest = 0;
    for (int p = 1; p <= kPrefectureCount; ++p)
        for (int m = 1; m <= MunicipalityCount(places.table, p); ++m) {
            const PlaceEntry& e = PlaceAt(places.table, p, m);
            EXPECT_EQ(CoordinateText(e.latitude, e.longitude), CoordText(places.raw, p, m)) << e.name;
            EXPECT_TRUE(e.latitude >= kOwnLatitudeMin && e.latitude <= kOwnLatitudeMax) << e.name;
            EXPECT_TRUE(e.longitude >= kOwnLongitudeMin && e.longitude <= kOwnLongitudeMax) << e.name;
            longest = std::max(longest, CodePoints(PrefectureName(places.table, p) + e.name).size());
        }
    EXPECT_EQ(longest, kOwnNameMaxChars);
    // A second rounded up carries into the minute and the degree.
    EXPECT_EQ(CoordinateText(35.99999999, 135.99999), "E136°00′00.0″N36°00′00.0″");
    EXPECT_EQ(CoordinateText(24.5, 122.5 + 0.05 / 3600 / 2), "E122°30′00.0″N24°30′00.0″");
}

} // namespace sn
