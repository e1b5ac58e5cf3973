// Which folder a program takes its DATA/ from, when several could serve.
#include "data/DataFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace sn {
namespace {

namespace fs = std::filesystem;

TEST(DataRoot, TheInstallsShareFolderThenBesideTheProgramThenTheVariable)
{
    const fs::path tmp = fs::temp_directory_path() / ("soranowa-dataroot-" + std::to_string(::getpid()));
    const fs::path bin = tmp / "usr" / "bin";
    const fs::path share = tmp / "usr" / "share" / "soranowa";
    const fs::path named = tmp / "named";
    fs::create_directories(bin);
    const auto find = [&] { return FindDataRoot(DataRootCandidates(bin, named.c_str())); };

    EXPECT_EQ(find(), std::nullopt);
    fs::create_directories(named / "DATA");
    EXPECT_EQ(find(), named);
    fs::create_directories(bin / "DATA");
    EXPECT_EQ(find(), bin);
    fs::create_directories(share / "DATA");
    EXPECT_EQ(find(), share);
    // A folder named DATA in the working folder plays no part.
    EXPECT_EQ(DataRootCandidates(bin, nullptr), (std::vector<fs::path>{share, bin}));
    fs::remove_all(tmp);
}

} // namespace
} // namespace sn
