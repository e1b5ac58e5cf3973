/*
 * Checks how a series file, a title line followed by numbered rows of four values, becomes a list
 * of terms, and which file and line an error names. Each test writes its files through the
 * DataFolder fixture before reading them, and a file's name is the series name, the component
 * letter and ".DAT". ErrorOf turns an expected exception into a value, so that one loop can
 * compare many bad files.
 */
#include "Fixture.h"
#include "core/DataError.h"
#include "data/SeriesFiles.h"

#include <string>

namespace sn {
namespace {

using test::DataFolder;

// The DataError of reading series X<component>.
DataError ErrorOf(const std::string& component)
{
    try {
        ReadSeriesFile("X", component);
    } catch (const DataError& e) {
        return e;
    }
    // Reached only when nothing was thrown. FAIL would return without a value, which this function
    // cannot do, so the failure is added and an error with line -1, which no test expects, is
    // returned.
    ADD_FAILURE() << "no error for X" << component;
    return DataError("", -1, "");
}

TEST_F(DataFolder, SeriesTermsAfterTheTitleWithoutTheirNumber)
{
    Write("XV.DAT", "t\r\n1,4,0,360,0\r\n2, -5 ,1.5,0,.25\r\n3,2,1,720,0\r\n\r\n");
    // The leading 1, 2 and 3 are dropped. Spaces around -5 and a fraction without its zero, .25,
    // are accepted, and the blank last line adds no term.
    const SeriesTerms want = {{4, 0, 360, 0}, {-5, 1.5, 0, 0.25}, {2, 1, 720, 0}};
    EXPECT_EQ(ReadSeriesFile("X", "V"), want);
    Write("XW.DAT", "only a title\n");
    EXPECT_TRUE(ReadSeriesFile("X", "W").empty());
}

TEST_F(DataFolder, SeriesFileIsReadAsItIsAtEachCall)
{
    Write("XU.DAT", "t\n1,1,0,0,0\n");
    EXPECT_EQ(ReadSeriesFile("X", "U").at(0).a, 1);
    Write("XU.DAT", "t\n1,2,0,0,0\n\n");
    EXPECT_EQ(ReadSeriesFile("X", "U").at(0).a, 2); // a blank last line is no term
    EXPECT_EQ(ReadSeriesFile("X", "U").size(), 1u);
}

TEST_F(DataFolder, SeriesErrorsNameFileAndLine)
{
    std::string full = "t\n";
    for (int i = 1; i <= 101; ++i)
        full += std::to_string(i) + ",0.001,0,10,0\n";
    Write("XA.DAT", full);
    Write("XB.DAT", "t\n1,1,0,0,0\n2,abc,0,0,0\n");
    Write("XC.DAT", "t\n1,1,0,0,0\n2,1.5e-3,0,0,0\n"); // would read as 1.5
    Write("XD.DAT", "t\n1,1,0,0\n2,1,0,0,0\n");          // a field short: its own line
    Write("XE.DAT", "t\n1,1,0,0,0,7\n");                  // a field too many
    // An empty field is an error, not a zero.
    Write("XF.DAT", "t\n1,1,0,,0\n");
    Write("XG.DAT", "title, with a comma\n1,1,0,0,0\n");
    struct Case { const char* component; int line; };
    for (const Case c : {Case{"A", 102}, {"B", 3}, {"C", 3}, {"D", 2}, {"E", 2}, {"F", 2}, {"G", 1}}) {
        const DataError e = ErrorOf(c.component);
        EXPECT_EQ(e.file(), (root_ / "DATA" / (std::string("X") + c.component + ".DAT")).string()) << c.component;
        EXPECT_EQ(e.line(), c.line) << c.component << ": " << e.what();
    }
    const DataError missing = ErrorOf("Z");
    EXPECT_EQ(missing.file(), (root_ / "DATA" / "XZ.DAT").string());
    EXPECT_EQ(missing.line(), 0);

    // Exactly 100 terms is a full file, not an error.
    full.erase(full.rfind("101,"));
    // The last "101," begins the final row, so the erase above leaves exactly the terms 1 to 100.
    Write("XA.DAT", full);
    EXPECT_EQ(ReadSeriesFile("X", "A").size(), 100u);
}

TEST_F(DataFolder, PlanetSeriesReadsUThenVThenW)
{
    Write("XU.DAT", "t\n1,1,0,0,0\n");
    Write("XW.DAT", "t\n1,3,0,0,0\n");
    // V missing: the error names V, after U was read.
    try {
        // U and W both exist here, so V is the only file that can be missing.
        ReadPlanetSeries("X");
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), (root_ / "DATA" / "XV.DAT").string());
    }
    Write("XV.DAT", "t\n1,2,0,0,0\n");
    const PlanetSeriesTerms s = ReadPlanetSeries("X");
    // Each file has a different first value, so two components exchanged would show.
    EXPECT_EQ(s.u.at(0).a, 1);
    EXPECT_EQ(s.v.at(0).a, 2);
    EXPECT_EQ(s.w.at(0).a, 3);
}

} // namespace
} // namespace sn
