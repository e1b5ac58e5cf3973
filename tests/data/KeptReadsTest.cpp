// What a reader made of a file is handed out again only while the file is as it was.
#include "Fixture.h"

#include "core/DataError.h"
#include "data/Catalogue.h"
#include "data/KeptReads.h"
#include "data/SeriesFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace sn::test {

namespace {
// Sets the file's modification time back, as a copy that keeps times would.
void SetModified(const std::filesystem::path& path, const timespec& when)
{
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}
timespec ModifiedOf(const std::filesystem::path& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mtim;
}
} // namespace

TEST_F(DataFolder, KeptReadsFollowEveryChangeOfTheFile)
{
    const std::filesystem::path stars = root_ / "DATA" / "KOSEI.DAT";
    Write("KOSEI.DAT", "1,054200,+0523,4\r\n");
    EXPECT_EQ(ReadStarFile()[1].raText, "054200");
    EXPECT_EQ(ReadStarRecords()[1].magnitude, 4);
    EXPECT_EQ(ReadStarFile()[1].raText, "054200"); // kept

    // The same size and, set back, the same modification time: the change time tells.
    const timespec before = ModifiedOf(stars);
    Write("KOSEI.DAT", "1,064500,+0523,2\r\n");
    SetModified(stars, before);
    EXPECT_EQ(ReadStarFile()[1].raText, "064500");
    EXPECT_EQ(ReadStarRecords()[1].magnitude, 2);

    // Another file put in its place.
    const std::filesystem::path other = root_ / "DATA" / "new.DAT";
    std::filesystem::rename(stars, other);
    std::filesystem::copy_file(other, stars);
    Write("new.DAT", "1,074500,+0523,1\r\n2,084500,+0523,3\r\n");
    std::filesystem::rename(other, stars);
    EXPECT_EQ(ReadStarFile().size(), 2);
    EXPECT_EQ(ReadStarRecords()[2].magnitude, 3);

    // A file gone bad fails each time, naming its line, and one mended reads again.
    Write("KOSEI.DAT", "1,074500,+0523,1\r\n2000,084500,+0523,3\r\n");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ReadStarRecords();
            ADD_FAILURE() << "a star number beyond the catalogue was read";
        } catch (const DataError& e) {
            EXPECT_NE(e.file().find("KOSEI.DAT"), std::string::npos);
            EXPECT_EQ(e.line(), 2);
        }
    }
    Write("KOSEI.DAT", "1,074500,+0523,5\r\n");
    EXPECT_EQ(ReadStarRecords()[1].magnitude, 5);

    // A file removed is missing, not remembered.
    std::filesystem::remove(stars);
    EXPECT_THROW(ReadStarFile(), DataError);
}

TEST_F(DataFolder, KeptReadsAreByFileNotByReader)
{
    // Two planets' series and both name files, each from its own file.
    Write("VENUSU.DAT", "title\r\n0,1,0,0,0\r\n");
    Write("MARSU.DAT", "title\r\n0,2,0,0,0\r\n1,3,0,0,0\r\n");
    EXPECT_EQ(ReadSeriesFile("VENUS", "U").size(), 1);
    EXPECT_EQ(ReadSeriesFile("MARS", "U").size(), 2);
    EXPECT_EQ(ReadSeriesFile("VENUS", "U").size(), 1);
    Write("NAME.DAT", "1,1,0,0,オリオン座\r\n");
    Write("HOSHIMEI.DAT", "1,1,0,0,参宿\r\n2,1,0,0,觜宿\r\n");
    EXPECT_EQ(ReadNameFile(false).size(), 1);
    EXPECT_EQ(ReadNameFile(true).size(), 2);
}

} // namespace sn::test
