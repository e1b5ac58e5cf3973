#include "astro/PlanetSeries.h"

#include "core/DataError.h"
#include "core/Numeric.h"
#include "data/DataFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace sn {

TEST(Atan2, Quadrants)
{
    struct Case { double y, x, angle; };
    for (const Case c : {Case{0, -1, kPi}, {0, 1, 0}, {1, 0, kPi / 2}, {-1, 0, -kPi / 2}, {0, 0, 0},
                         {-1, -1, -(kPi - std::atan(1.0))}, {1, -1, std::atan(-1.0) + kPi},
                         {1, 1, std::atan(1.0)}, {-1, 1, std::atan(-1.0)}}) {
        EXPECT_EQ(Atan2(c.y, c.x), c.angle) << c.y << ", " << c.x;
    }
    // Just below the negative x axis: just above -pi, never below it.
    const double a = Atan2(-1e-9, -1);
    EXPECT_GT(a, -kPi);
    EXPECT_NEAR(a, -kPi + 1e-9, 1e-15);
}

// Series files written into a scratch data folder.
class SeriesFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DataRoot();
        dir_ = std::filesystem::temp_directory_path() /
               ("soranowa-series-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_ / "DATA");
        SetDataRoot(dir_);
    }
    void TearDown() override
    {
        SetDataRoot(saved_);
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir_ / "DATA" / name, std::ios::binary) << text;
    }
    // The DataError of evaluating series X<component>.
    DataError ErrorOf(const std::string& component)
    {
        try {
            EvaluateSeries("X", component, 0.25);
        } catch (const DataError& e) {
            return e;
        }
        ADD_FAILURE() << "no error for X" << component;
        return DataError("", -1, "");
    }
    std::filesystem::path saved_, dir_;
};

TEST_F(SeriesFiles, PowerOneMultipliesByTOnlyWhenExactlyOne)
{
    Write("XU.DAT", "title\n1,2,1,0,0\n2,3,0,0,60\n");
    EXPECT_DOUBLE_EQ(EvaluateSeries("X", "U", 0), 3 * std::cos(kPi / 3));
    EXPECT_DOUBLE_EQ(EvaluateSeries("X", "U", 0.5), 2 * 0.5 + 3 * std::cos(kPi / 3));
    // Rate in degrees per century: 360 per century turns a quarter in T = 0.25.
    Write("XV.DAT", "t\r\n1,4,0,360,0\r\n2,5,1.5,0,0\r\n3,2,1,720,0\r\n");
    EXPECT_NEAR(EvaluateSeries("X", "V", 0.25), 4 * std::cos(kPi / 2) + 5 + 2 * 0.25 * std::cos(kPi), 1e-15);
    Write("XW.DAT", "only a title\n");
    EXPECT_EQ(EvaluateSeries("X", "W", 0.3), 0);
}

TEST_F(SeriesFiles, FileIsReadAtEveryCall)
{
    Write("XU.DAT", "t\n1,1,0,0,0\n");
    EXPECT_EQ(EvaluateSeries("X", "U", 0), 1);
    Write("XU.DAT", "t\n1,2,0,0,0\n\n");
    EXPECT_EQ(EvaluateSeries("X", "U", 0), 2); // a blank last line is no term
}

TEST_F(SeriesFiles, ErrorsNameFileAndLine)
{
    std::string full = "t\n";
    for (int i = 1; i <= 101; ++i)
        full += std::to_string(i) + ",0.001,0,10,0\n";
    Write("XA.DAT", full);
    Write("XB.DAT", "t\n1,1,0,0,0\n2,abc,0,0,0\n");
    Write("XC.DAT", "t\n1,1,0,0,0\n2,1.5e-3,0,0,0\n"); // would read as 1.5
    Write("XD.DAT", "t\n1,1,0,0\n2,1,0,0,0\n");          // a field short
    Write("XE.DAT", "t\n1,1,0,0,0,7\n");                  // a field too many
    Write("XF.DAT", "t\n1,1,0,,0\n");
    Write("XG.DAT", "title, with a comma\n1,1,0,0,0\n");
    struct Case { const char* component; int line; };
    for (const Case c : {Case{"A", 102}, {"B", 3}, {"C", 3}, {"D", 3}, {"E", 2}, {"F", 2}, {"G", 1}}) {
        const DataError e = ErrorOf(c.component);
        EXPECT_EQ(e.file(), std::string("DATA/X") + c.component + ".DAT") << c.component;
        EXPECT_EQ(e.line(), c.line) << c.component << ": " << e.what();
    }
    const DataError missing = ErrorOf("Z");
    EXPECT_EQ(missing.file(), "DATA/XZ.DAT");
    EXPECT_EQ(missing.line(), 0);

    // Exactly 100 terms is a full file, not an error.
    full.erase(full.rfind("101,"));
    Write("XA.DAT", full);
    EXPECT_NEAR(EvaluateSeries("X", "A", 0), 0.1, 1e-12);
}

TEST_F(SeriesFiles, PlanetPositionFromTheThreeComponents)
{
    // U < 0 and V slightly negative: right ascension just above -pi.
    Write("XU.DAT", "t\n1,-1,0,0,0\n");
    Write("XV.DAT", "t\n1,-0.001,0,0,0\n");
    Write("XW.DAT", "t\n1,1,0,0,0\n");
    const EquatorialDirection d = PlanetPosition("X", 0.1);
    EXPECT_NEAR(d.ra, -kPi + std::atan(0.001), 1e-15);
    EXPECT_GT(d.ra, -kPi);
    EXPECT_NEAR(d.dec, std::atan(1 / std::sqrt(1 + 1e-6)), 1e-15);

    Write("XW.DAT", "t\n1,-2,0,0,0\n");
    Write("XU.DAT", "t\n1,0,0,0,0\n");
    Write("XV.DAT", "t\n1,0,0,0,0\n");
    EXPECT_EQ(PlanetPosition("X", 0.1).dec, -kPi / 2); // at the pole
}

} // namespace sn
