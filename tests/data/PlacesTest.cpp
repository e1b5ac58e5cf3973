/*
 * Writes small place files into a temporary DATA folder and checks the table that LoadPlaces
 * builds from them, through the look-ups by prefecture and municipality number. A test joins a
 * title line and rows, mostly made by Row, writes them as Shift-JIS with the fixture's Write, and
 * only then loads, since LoadPlaces reads what is on disk at that moment. The first row of a run
 * with one number is the prefecture itself, and the rows after it are its municipalities from 1
 * up. The files expected to load end with prefecture 47; the last error case shows what happens
 * when one stops at 46.
 */
#include "Fixture.h"
#include "core/DataError.h"
#include "data/Places.h"

namespace sn {
namespace {

using test::DataFolder;

// A prefecture row and its municipalities. Coordinates: E135°45'30.5" N35°00'36.0".
const char* const kCoord = "E135°45′30.5″N35°00′36.0″";

std::string Row(int p, const std::string& name, const std::string& extra = "x", const std::string& coord = kCoord)
{
    // Nothing is quoted here, so an extra that needs quotes must bring its own, as 那覇市 does below.
    return std::to_string(p) + ",0," + name + "," + extra + "," + coord + "\r\n";
}

TEST_F(DataFolder, PlaceFileBuildsCountsAndCoordinates)
{
    Write("IDOKEIDO.DAT", "市町村の位置\r\n" + Row(1, "北海道", "ほっかいどう") + Row(1, "札幌市", "さっぽろし") +
                              Row(1, "札幌市中央区") + Row(2, "青森県") +
                              Row(47, "沖縄県") + Row(47, "那覇市", "\"なはし\"", "E127°40′52.8″N26°12′45.6″") +
                              Row(47, "浦添市", "x", "E127°4"));
    const Places pl = LoadPlaces();
    EXPECT_EQ(PrefectureName(pl.table, 1), "北海道");
    EXPECT_EQ(MunicipalityCount(pl.table, 1), 2);
    EXPECT_EQ(MunicipalityCount(pl.table, 2), 0); // a prefecture row alone
    EXPECT_EQ(MunicipalityCount(pl.table, 47), 2);
    // Entry 0 is the prefecture's own row. Its extra text was ほっかいどう in the file, and loading put
    // the municipality count there as text.
    EXPECT_EQ(pl.table[1][0].extraText, "2");
    EXPECT_EQ(MunicipalityName(pl.table, 1, 2), "札幌市中央区");
    EXPECT_EQ(PlaceAt(pl.table, 1, 1).extraText, "さっぽろし");
    EXPECT_NEAR(PlaceAt(pl.table, 1, 1).longitude, 135 + 45 / 60.0 + 30.5 / 3600, 1e-12);
    // 35°00′36.0″ is 35 + 0/60 + 36/3600 = 35.01.
    EXPECT_NEAR(PlaceAt(pl.table, 1, 1).latitude, 35.01, 1e-12);
    EXPECT_EQ(CoordText(pl.raw, 1, 1), kCoord);
    EXPECT_NEAR(PlaceAt(pl.table, 47, 1).latitude, 26 + 12 / 60.0 + 45.6 / 3600, 1e-12);
    // A cut coordinate text counts its missing parts as 0.
    EXPECT_NEAR(PlaceAt(pl.table, 47, 2).longitude, 127 + 4 / 60.0, 1e-12);
    // The text "E127°4" stops before any N part, so the whole latitude is 0 while the longitude
    // keeps its 4 minutes.
    EXPECT_EQ(PlaceAt(pl.table, 47, 2).latitude, 0);
}

TEST_F(DataFolder, EveryKindOfLineEndReadsTheSameTable)
{
    // The rows carry no line end of their own, unlike those from Row, so that each kind can be
    // added below.
    const std::string rows[] = {"t", "1,0,北海道,ほっかいどう," + std::string(kCoord), "1,0,札幌市,さっぽろし," + std::string(kCoord),
                                "47,0,沖縄県,おきなわけん,x", "47,0,那覇市,なはし,E127°40′52.8″N26°12′45.6″"};
    const struct {
        std::string end;
        const char* name;
    } ends[] = {{"\r\n", "CRLF"}, {"\n", "LF"}, {"\r", "CR"}};
    for (const auto& e : ends) {
        for (const bool lastEnded : {true, false}) {
            std::string file;
            for (const std::string& row : rows)
                file += row + e.end;
            // Takes off the whole last line end, two bytes for CRLF and one for the others; a lone
            // CR left behind would test something else.
            if (!lastEnded)
                file.resize(file.size() - e.end.size());
            Write("IDOKEIDO.DAT", file);
            const Places pl = LoadPlaces();
            const std::string label = e.name + std::string(lastEnded ? "" : ", last line without one");
            EXPECT_EQ(MunicipalityCount(pl.table, 1), 1) << label;
            EXPECT_EQ(MunicipalityName(pl.table, 1, 1), "札幌市") << label;
            EXPECT_EQ(PlaceAt(pl.table, 1, 1).extraText, "さっぽろし") << label;
            EXPECT_EQ(MunicipalityCount(pl.table, 47), 1) << label;
            EXPECT_EQ(CoordText(pl.raw, 47, 1), "E127°40′52.8″N26°12′45.6″") << label;
            EXPECT_NEAR(PlaceAt(pl.table, 47, 1).latitude, 26 + 12 / 60.0 + 45.6 / 3600, 1e-12) << label;
        }
    }
}

TEST_F(DataFolder, SecondsWithALeadingZeroAndADecimal)
{
    Write("IDOKEIDO.DAT", "t\r\n" + Row(47, "p") + Row(47, "a", "x", "E130°00′05.5″N30°00′00.0″"));
    const Places pl = LoadPlaces();
    // Dropping the decimal of 05.5 would shift the result by 0.5/3600, about 0.00014 degrees, far
    // more than the tolerance.
    EXPECT_NEAR(PlaceAt(pl.table, 47, 1).longitude, 130 + 5.5 / 3600, 1e-12);
}

TEST_F(DataFolder, AGroupThatAppearsTwiceStartsAgainAtTheTop)
{
    // The first run of 3 fills places 1 to 3 with a, b and c. The second run replaces the
    // prefecture's name and writes d over a, so the count is 1 although older entries remain
    // behind it.
    Write("IDOKEIDO.DAT", "t\r\n" + Row(3, "県") + Row(3, "a") + Row(3, "b") + Row(3, "c") + Row(4, "別") +
                              Row(3, "再") + Row(3, "d") + Row(47, "p"));
    const Places pl = LoadPlaces();
    EXPECT_EQ(PrefectureName(pl.table, 3), "再");
    EXPECT_EQ(MunicipalityCount(pl.table, 3), 1);
    EXPECT_EQ(pl.raw[3][1].name, "d");
    EXPECT_EQ(pl.raw[3][2].name, "b"); // not reached by the second run
}

TEST_F(DataFolder, LookUpsOutsideTheTableAreEmpty)
{
    Write("IDOKEIDO.DAT", "t\r\n" + Row(47, "沖縄県") + Row(47, "那覇市"));
    const Places pl = LoadPlaces();
    // Numbers on both sides of 1 to 47 count as having no municipalities, so a loop from 1 to the
    // count does nothing.
    for (int p : {-1, 0, 48, 49, 1000})
        EXPECT_EQ(MunicipalityCount(pl.table, p), 0) << p;
    EXPECT_EQ(PrefectureName(pl.table, 49), "");
    EXPECT_EQ(MunicipalityName(pl.table, 47, 0), "");
    // A prefecture holds at most 400 municipalities, so 401 is the first number past the end.
    EXPECT_EQ(MunicipalityName(pl.table, 47, 401), "");
    EXPECT_EQ(PlaceAt(pl.table, -3, 5).latitude, 0);
    EXPECT_EQ(CoordText(pl.raw, 47, 9999), "");
    EXPECT_EQ(CoordText(pl.raw, 47, 1), kCoord);
}

TEST_F(DataFolder, PlaceFileErrors)
{
    std::string big = "t\r\n" + Row(5, "県");
    for (int i = 1; i <= 401; ++i)
        big += Row(5, "m");
    const struct {
        std::string content;
        int line;
        const char* words;
    } cases[] = {
        {"t\r\n" + Row(1, "a") + Row(49, "b"), 3, "49"},
        {"t\r\n" + Row(-1, "a"), 2, "-1"},
        {"t\r\n" + Row(70000, "a"), 2, "16 ビット"},
        {big, 403, "400"},
        // The file ends with prefecture 46, whose row keeps its own field 4 as count.
        {"t\r\n" + Row(46, "a", "9999"), 0, "9999"},
    };
    for (const auto& c : cases) {
        Write("IDOKEIDO.DAT", c.content);
        try {
            LoadPlaces();
            ADD_FAILURE() << "no error for line " << c.line;
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), (root_ / "DATA" / "IDOKEIDO.DAT").string());
            EXPECT_EQ(e.line(), c.line) << e.what();
            // Only a telling part of the message is compared, so its wording may change as long as
            // it still names the value or limit.
            EXPECT_NE(e.problem().find(c.words), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace sn
