/*
 * Checks how the star, Milky Way, figure and name files become records, and what is thrown when
 * one of them breaks a limit. The tests with files write small ones through the fixture and read
 * them back. Star and Milky Way data go through two steps: the reader keeps text fields, then
 * ParseSkyRecords turns them into radians and whole magnitudes. Figures and names come from their
 * reader already parsed. Records are indexed from 1, while figure lines are indexed from 0.
 */
#include "Fixture.h"
#include "core/DataError.h"
#include "core/Numeric.h"
#include "data/Catalogue.h"

#include <functional>

namespace sn {
namespace {

using test::DataFolder;

constexpr double kDeg = kPi / 180;

// The text is a sign, two digits of degrees and two of minutes. The sign has to be taken from the
// text itself, because the degrees of "-0030" are zero and would lose it. In "+523 " the minutes
// are "3 ", so the value is 52 + 3/60 = 52.05 and not 52.5. Unreadable or empty text gives 0
// without an error.
TEST(PositionText, DeclinationSignsBlanksAndLimits)
{
    const struct {
        const char* text;
        double degrees;
    } cases[] = {
        {"+0000", 0},  {"-0000", 0},  {"-0030", -0.5}, {" 0030", 0.5},  {"+9000", 90}, {"-9000", -90},
        {"+523 ", 52.05}, {"-1630", -16.5}, {"+35  ", 35}, {"xxxxx", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ParseDeclination(c.text), c.degrees * kDeg, 1e-15) << '"' << c.text << '"';
    // Exact doubles with the fifteen-digit pi.
    EXPECT_EQ(ParseDeclination("+9000"), kPi / 2);
    // The expected value has fifteen decimals, so the tolerance is half a unit of the last one.
    EXPECT_NEAR(ParseDeclination("-1630"), -0.287979326579064, 5e-16);
}

TEST(PositionText, RightAscensionWithRoundedSeconds)
{
    // A full 24 h stays a whole turn and is not wrapped to 0.
    EXPECT_EQ(ParseRightAscension("240000"), 2 * kPi);
    EXPECT_NEAR(ParseRightAscension("064509"), 1.76780036611376, 1e-14); // 15 printed digits
    // Decimal seconds are rounded half to even: ".5" gives 0, "1." gives 1.
    EXPECT_EQ(ParseRightAscension("0542.5"), ParseRightAscension("054200"));
    EXPECT_EQ(ParseRightAscension("00001."), ParseRightAscension("000001"));
    EXPECT_EQ(ParseRightAscension("000000"), 0);
}

TEST_F(DataFolder, StarFileIsIndexedByNumberPaddedAndCut)
{
    // The lines are out of order and their fields too short, too long or quoted, so one file
    // covers placing by number, padding and cutting.
    Write("KOSEI.DAT", "2,064509,-1643,-1.46\r\n"
                       "1,0542.5,+523,4.5\r\n"
                       "3,\"123456789\",\" 1630\",5.5\r\n");
    const SkyTextArray t = ReadStarFile();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[1].raText, "0542.5");
    // Declination is padded to five characters, right ascension cut to six.
    EXPECT_EQ(t[1].decText, "+523 ");
    EXPECT_EQ(t[2].magnitudeText, "-1.46");
    EXPECT_EQ(t[3].raText, "123456");
    EXPECT_EQ(t[3].decText, " 1630");

    const SkyArray s = ParseSkyRecords(t);
    ASSERT_EQ(s.size(), 3);
    // Entry 0 is a filler, as records start at 1. Magnitudes round half to even: 4.5 gives 4,
    // -1.46 gives -1 and 5.5 gives 6.
    const int classes[] = {0, 4, -1, 6};
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(s[i].magnitude, classes[i]) << i;
    EXPECT_NEAR(s[1].dec, 52.05 * kDeg, 1e-15);
    EXPECT_NEAR(s[3].dec, 16.5 * kDeg, 1e-15); // a quoted blank sign is north
    EXPECT_EQ(s[2].ra, ParseRightAscension("064509"));
}

TEST_F(DataFolder, StarFileInAnyOrderGivesTheSameRecords)
{
    Write("KOSEI.DAT", "1,010000,+1000,1\r\n2,020000,-2000,2\r\n3,030000,+3000,3\r\n");
    const SkyArray sorted = ParseSkyRecords(ReadStarFile());
    Write("KOSEI.DAT", "3,030000,+3000,3\r\n1,010000,+1000,1\r\n2,020000,-2000,2\r\n");
    const SkyArray shuffled = ParseSkyRecords(ReadStarFile());
    ASSERT_EQ(shuffled.size(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(sorted[i].magnitude, shuffled[i].magnitude);
        EXPECT_EQ(sorted[i].ra, shuffled[i].ra);
        EXPECT_EQ(sorted[i].dec, shuffled[i].dec);
    }
}

TEST_F(DataFolder, StarCatalogueHoldsAsManyRecordsAsLines)
{
    // Star 5 of a two-line file is beyond the catalogue; star 2 was never given.
    Write("KOSEI.DAT", "1,010000,+1000,1\r\n5,050000,+5000,5\r\n");
    // The line count sets the size, so star 5 is dropped silently here, whereas a number above
    // 1050 is an error.
    const SkyTextArray t = ReadStarFile();
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[1].raText, "010000");
    // A number missing from the file still has its slot, with empty texts.
    EXPECT_EQ(t[2].raText, "");
    EXPECT_EQ(t[2].magnitudeText, "");
    EXPECT_FALSE(t.Holds(5));
    EXPECT_THROW(t.at(3), std::out_of_range);
    EXPECT_THROW(t.at(0), std::out_of_range);
}

// Each bad file raises DataError naming the file and the offending line.
TEST_F(DataFolder, ReaderErrorsNameFileAndLine)
{
    // Each text runs one record past its file's limit. The stars all carry number 1, so only the
    // count of lines can fail; a repeated number is accepted.
    std::string manyPoints, manyFigures, manyLabels, manyStars;
    for (int i = 1; i <= 201; ++i) {
        manyPoints += "120000,+1000\r\n";
        manyFigures += "1-2\r\n";
        manyLabels += "1,R,4,1,x\r\n";
    }
    for (int i = 1; i <= 1051; ++i)
        manyStars += "1,000000,+0000,1\r\n";
    const struct {
        const char* file;
        std::string content;
        int line;
        const char* words; // part of the message
        std::function<void()> read;
    } cases[] = {
        {"KOSEI.DAT", "1,000000,+0000,1\r\n1051,000000,+0000,1\r\n", 2, "1051", [] { ReadStarFile(); }},
        {"KOSEI.DAT", "-1,000000,+0000,1\r\n", 1, "-1", [] { ReadStarFile(); }},
        {"KOSEI.DAT", "1,000000,+0000,1\r\n2,000000,+0000,40000\r\n", 2, "16 ビット", [] { ReadStarFile(); }},
        {"KOSEI.DAT", "99999,000000,+0000,1\r\n", 1, "16 ビット", [] { ReadStarFile(); }},
        {"KOSEI.DAT", manyStars, 1051, "1050", [] { ReadStarFile(); }},
        {"MILKYWAY.DAT", manyPoints, 201, "200", [] { ReadMilkyWayFile(); }},
        {"SEIZA.DAT", ":c\r\n" + manyFigures, 202, "200", [] { ReadFigureFile(false); }},
        {"HOSHIMEI.DAT", manyLabels, 201, "200", [] { ReadNameFile(true); }},
        {"SEIZA.DAT", ":c\r\n1-2\r\n=3-1051-3\r\n", 3, "1051", [] { ReadFigureFile(false); }},
        {"SEISHUKU.DAT", "4-99999-5\r\n", 1, "99999", [] { ReadFigureFile(true); }},
        {"NAME.DAT", "1,R,4,1,x\r\n2000,R,4,1,y\r\n", 2, "2000", [] { ReadNameFile(false); }},
        {"NAME.DAT", "1,R,40000,1,x\r\n", 1, "16 ビット", [] { ReadNameFile(false); }},
    };
    for (const auto& c : cases) {
        Write(c.file, c.content);
        try {
            c.read();
            // This records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.file << " line " << c.line << ": no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), (root_ / "DATA" / c.file).string()); // the path tried
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(e.problem().find(c.words), std::string::npos) << e.what();
        }
        std::filesystem::remove(root_ / "DATA" / c.file);
    }
}

TEST_F(DataFolder, MissingFileIsAnErrorOfLineZero)
{
    try {
        ReadFigureFile(true);
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), (root_ / "DATA" / "SEISHUKU.DAT").string());
        EXPECT_EQ(e.line(), 0);
    }
}

// These lines carry no number and no magnitude: the position in the file is the index, and the
// magnitude stays 0.
TEST_F(DataFolder, MilkyWayPointsAreNumberedByLine)
{
    Write("MILKYWAY.DAT", "120000,+1000\r\n060000,-2000\r\n");
    const SkyArray s = ParseSkyRecords(ReadMilkyWayFile());
    ASSERT_EQ(s.size(), 2);
    EXPECT_DOUBLE_EQ(s[1].ra, kPi);
    EXPECT_NEAR(s[2].dec, -20 * kDeg, 1e-15);
    EXPECT_EQ(s[2].magnitude, 0);
}

TEST_F(DataFolder, FigureFileSkipsCommentsAndParsesChains)
{
    // "12--2.5-" splits into 12, empty, 2.5 and empty, hence 12, 0, 2, 0. A lone "=" sets the flag
    // and leaves one empty entry. The header has a single word, so the lines after it get an empty
    // figure name.
    Write("SEIZA.DAT", ":header\r\n12-15-18-12\r\n\"=3-7-3   \"\r\n:Ori  オリオン座\r\n12--2.5-\r\n=\r\n");
    const FigureLines f = ReadFigureFile(false);
    // The loop below indexes the expected table by this size, so a wrong count must stop the test
    // here.
    ASSERT_EQ(f.size(), 4u);
    struct Want {
        bool greatTriangle;
        std::vector<int> stars;
        std::string figure; // the words after a comment's first, until the next comment
    } const want[] = {
        {false, {12, 15, 18, 12}, ""},
        {true, {3, 7, 3}, ""},
        // Empty entries are 0 (a break); numbers round half to even.
        {false, {12, 0, 2, 0}, "オリオン座"},
        {true, {0}, "オリオン座"},
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].greatTriangle, want[i].greatTriangle) << i;
        EXPECT_EQ(f[i].stars, want[i].stars) << i;
        EXPECT_EQ(f[i].figure, want[i].figure) << i;
    }

    // A file of comments alone is valid and gives no figures.
    Write("SEISHUKU.DAT", ":only\r\n:comments\r\n");
    EXPECT_TRUE(ReadFigureFile(true).empty());
}

TEST_F(DataFolder, NameFileReadsShiftJisLabels)
{
    // Offsets and magnitudes round half to even, also below zero: 3.5 gives 4, 2.5 gives 2 and
    // -1.5 gives -2. Quotes keep the comma inside a label, and the blanks before BR are dropped.
    Write("NAME.DAT", "5,TL,10,1,オリオン座\r\n"
                      "7,B,3.5,99,\"夏の,大三角\"\r\n"
                      "9,  BR,2.5,-1.5,表示\r\n");
    const NameArray n = ReadNameFile(false);
    ASSERT_EQ(n.size(), 3);
    EXPECT_EQ(n[1].starNumber, 5);
    EXPECT_EQ(n[1].placement, "TL");
    EXPECT_EQ(n[1].text, "オリオン座");
    EXPECT_EQ(n[2].labelOffset, 4);
    EXPECT_EQ(n[2].magnitude, 99);
    EXPECT_EQ(n[2].text, "夏の,大三角");
    EXPECT_EQ(n[3].placement, "BR");
    EXPECT_EQ(n[3].labelOffset, 2);
    EXPECT_EQ(n[3].magnitude, -2);
    EXPECT_EQ(n[3].text, "表示");
}

} // namespace
} // namespace sn
