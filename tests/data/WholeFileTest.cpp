// The raw bytes of a data file: read whole or refused with file and reason, never
// taken short, never waited on, never read without bound.
#include "core/DataError.h"
#include "data/FieldReader.h"
#include "data/WholeFile.h"
#include "Fixture.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace sn {
namespace {

using test::DataFolder;

// The DataError message of reading `path`, or "" when it was read.
std::string ReadProblem(const std::filesystem::path& path, ReadFunction fn = nullptr)
{
    try {
        ReadWholeFile(path, fn);
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), path.string());
        EXPECT_EQ(e.line(), 0);
        return e.problem();
    }
    return "";
}

class WholeFile : public DataFolder {};

TEST_F(WholeFile, RefusesWhatIsNoRegularFileNamingTheReason)
{
    const auto dir = root_ / "DATA";
    WriteBytes("PLAIN.DAT", "1,2\r\n");
    std::filesystem::create_directory(dir / "FOLDER.DAT");
    ASSERT_EQ(::mkfifo((dir / "FIFO.DAT").c_str(), 0600), 0) << std::strerror(errno);
    std::filesystem::create_symlink("/dev/zero", dir / "ZERO.DAT");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (dir / "SOCKET.DAT").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    const struct {
        std::filesystem::path path;
        const char* problem;
    } cases[] = {
        {dir / "MISSING.DAT", "ファイルがありません"},
        {dir / "FOLDER.DAT", "通常のファイルではありません (フォルダー)"},
        // A FIFO without a writer would block a plain open forever.
        {dir / "FIFO.DAT", "通常のファイルではありません (FIFO)"},
        {dir / "ZERO.DAT", "通常のファイルではありません (デバイス)"},
        {dir / "SOCKET.DAT", "通常のファイルではありません (ソケット)"},
        {dir / "PLAIN.DAT" / "X.DAT", "ファイルを開けません (パスの途中がフォルダーではありません)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadProblem(c.path), c.problem) << c.path;
    ::close(listener);
    EXPECT_EQ(ReadWholeFile(dir / "PLAIN.DAT"), "1,2\r\n");
}

TEST_F(WholeFile, ReadsUpToTheCapAndRefusesAByteMore)
{
    const auto dir = root_ / "DATA";
    // Sparse files: the size is what counts, not what the disk holds.
    WriteBytes("CAP.DAT", "");
    WriteBytes("OVER.DAT", "");
    std::filesystem::resize_file(dir / "CAP.DAT", kMaxDataFileBytes);
    std::filesystem::resize_file(dir / "OVER.DAT", kMaxDataFileBytes + 1);
    EXPECT_EQ(ReadWholeFile(dir / "CAP.DAT").size(), kMaxDataFileBytes);
    EXPECT_EQ(ReadProblem(dir / "OVER.DAT"), "ファイルが大きすぎます (上限 16 MB)");
}

// A read(2) that hands out a few bytes, is interrupted once, then fails as a
// failing disk does.
int g_reads = 0;
ssize_t FailingRead(int fd, void* buffer, std::size_t size)
{
    switch (g_reads++) {
    case 0: return ::read(fd, buffer, size < 4 ? size : 4);
    case 1: errno = EINTR; return -1;
    case 2: return ::read(fd, buffer, size < 4 ? size : 4);
    default: errno = EIO; return -1;
    }
}

// The same, but the interruption is all: the file then reads whole.
ssize_t InterruptedRead(int fd, void* buffer, std::size_t size)
{
    if (g_reads++ == 0) {
        errno = EINTR;
        return -1;
    }
    return ::read(fd, buffer, size);
}

TEST_F(WholeFile, AReadErrorPartWayIsAnErrorNotTheEndOfTheFile)
{
    WriteBytes("KOSEI.DAT", "1,064509,-1643,-1.44\r\n2,062357,-5242,-0.62\r\n");
    const auto path = root_ / "DATA" / "KOSEI.DAT";
    g_reads = 0;
    EXPECT_EQ(ReadProblem(path, FailingRead), "読み込み中にエラーが起きました (入出力エラーが起きました)");
    EXPECT_EQ(g_reads, 4); // the interruption was retried, the error was not
    g_reads = 0;
    EXPECT_EQ(ReadWholeFile(path, InterruptedRead), "1,064509,-1643,-1.44\r\n2,062357,-5242,-0.62\r\n");
}

TEST_F(WholeFile, AFieldReaderOnAFolderFailsWithThePathTried)
{
    std::filesystem::create_directory(root_ / "DATA" / "KOSEI.DAT");
    try {
        FieldReader in("KOSEI.DAT");
        FAIL() << "a folder read as a data file";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), (root_ / "DATA" / "KOSEI.DAT").string());
        EXPECT_NE(std::string(e.what()).find("通常のファイルではありません"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace sn
