// Outputs are whole or absent: a failed write leaves the target as it was and no
// temporary file behind; paths that are no regular file are refused.
#include "platform/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

namespace sn {
namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Every entry of the folder, hidden ones included: a left temporary file shows here.
QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool WriteAll(OutputFile& f, const QByteArray& bytes)
{
    return f.Open() && f.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && f.Commit();
}

// A write(2) on a disk that fills after kRoomBytes.
constexpr std::size_t kRoomBytes = 100'000;
std::size_t g_written = 0;
ssize_t DiskFullAfterRoom(int fd, const void* data, std::size_t size)
{
    if (g_written + size > kRoomBytes) {
        errno = ENOSPC;
        return -1;
    }
    g_written += size;
    return ::write(fd, data, size);
}

// A write(2) that takes fewer bytes than asked, as pipes, sockets, network file systems
// and signals make it do: 1 to kMostBytesAtOnce bytes a call, a different count each
// time, and now and then no byte at all with EINTR.
constexpr std::size_t kMostBytesAtOnce = 4093;
constexpr int kInterruptEvery = 7;
int g_calls = 0;
ssize_t ShortWrites(int fd, const void* data, std::size_t size)
{
    ++g_calls;
    if (g_calls % kInterruptEvery == 0) {
        errno = EINTR;
        return -1;
    }
    const std::size_t take = std::min(size, 1 + (static_cast<std::size_t>(g_calls) * 2654435761u) % kMostBytesAtOnce);
    return ::write(fd, data, take);
}

// Bytes that repeat nowhere within a buffer, so a writer that sends some part twice or
// skips one cannot come out right by chance.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

TEST(OutputFile, ShortWritesGoOnFromWhereTheyStopped)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("wheel.svg");
    const QByteArray bytes = Pattern(300'000);
    g_calls = 0;
    OutputFile f(target, ShortWrites);
    ASSERT_TRUE(f.Open());
    // Small pieces gathered into the buffer, then one larger than the buffer, written at once.
    qsizetype at = 0;
    for (const qsizetype piece : {1, 10, 1000, 30'000, 40'000, 100'000})
        for (int twice = 0; twice < 2 && at + piece <= bytes.size(); ++twice, at += piece)
            ASSERT_TRUE(f.Write(bytes.constData() + at, static_cast<std::size_t>(piece))) << f.Error().toStdString();
    ASSERT_TRUE(f.Write(bytes.constData() + at, static_cast<std::size_t>(bytes.size() - at)));
    ASSERT_TRUE(f.Commit()) << f.Error().toStdString();
    EXPECT_GT(g_calls, 100); // it did run through many short writes
    const QByteArray written = Read(target);
    ASSERT_EQ(written.size(), bytes.size());
    EXPECT_TRUE(written == bytes) << "the file differs from what was written";
    EXPECT_EQ(Entries(dir.path()), QStringList{"wheel.svg"});
}

TEST(OutputFile, ReplacesTheTargetWholeAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("wheel.png");
    Put(target, "old");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    const QByteArray bytes(300'000, 'x'); // more than one buffer
    OutputFile f(target);
    ASSERT_TRUE(WriteAll(f, bytes)) << f.Error().toStdString();
    EXPECT_EQ(Read(target), bytes);
    EXPECT_EQ(Entries(dir.path()), QStringList{"wheel.png"});
    struct stat st {};
    ::stat(QFile::encodeName(target).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the replaced file keeps its mode
}

TEST(OutputFile, AFullDiskLeavesTheOlderFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("wheel.pdf");
    Put(target, "older good output");
    g_written = 0;
    OutputFile f(target, DiskFullAfterRoom);
    ASSERT_TRUE(f.Open());
    const QByteArray chunk(30'000, 'p');
    bool ok = true;
    for (int i = 0; i < 10 && ok; ++i)
        ok = f.Write(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    ok = ok && f.Commit(); // the buffered tail may be what fails
    EXPECT_FALSE(ok);
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(f.Error().toStdString(), (target + " に書き込めません: 書き込み中にエラーが起きました (ディスクの空きがありません)").toStdString());
    EXPECT_EQ(Read(target), "older good output");
    EXPECT_EQ(Entries(dir.path()), QStringList{"wheel.pdf"});
}

TEST(OutputFile, AFileSizeLimitActsAsAFullDeviceForTheRealWrite)
{
    // RLIMIT_FSIZE makes write(2) itself fail (EFBIG) past the limit: the real
    // system call path, no seam, no privileges.
    QTemporaryDir dir;
    const QString target = dir.filePath("sheet-1.bmp");
    Put(target, "old");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 200'000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    OutputFile f(target);
    const bool ok = WriteAll(f, QByteArray(500'000, 'b'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(f.Error().contains("ファイルが大きすぎます")) << f.Error().toStdString();
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList{"sheet-1.bmp"});
}

TEST(OutputFile, RefusesPathsThatAreNoRegularFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.png")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling.png")));
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.filePath("folder.png"), "通常のファイルではないため置き換えません (フォルダー)"},
        {dir.filePath("fifo.png"), "通常のファイルではないため置き換えません (FIFO)"},
        {"/dev/null", "通常のファイルではないため置き換えません (デバイス)"},
        {dir.filePath("dangling.png"), "リンク先を調べられません (ファイルまたはフォルダーがありません)"},
        {dir.filePath("no-folder/x.png"), "一時ファイルを作れません (ファイルまたはフォルダーがありません)"},
    };
    for (const auto& c : cases) {
        OutputFile f(c.path);
        EXPECT_FALSE(WriteAll(f, "data"));
        EXPECT_EQ(f.Error().toStdString(), (c.path + " に書き込めません: " + c.reason).toStdString());
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(Entries(dir.path()), (QStringList{"dangling.png", "fifo.png", "folder.png"}));
}

TEST(OutputFile, ALinkIsFollowedAndStaysALink)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("real");
    Put(dir.filePath("real/wheel.svg"), "old");
    ASSERT_TRUE(QFile::link(dir.filePath("real/wheel.svg"), dir.filePath("wheel.svg")));
    OutputFile f(dir.filePath("wheel.svg"));
    ASSERT_TRUE(WriteAll(f, "new")) << f.Error().toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("wheel.svg")).isSymLink());
    EXPECT_EQ(Read(dir.filePath("real/wheel.svg")), "new");
    EXPECT_EQ(Entries(dir.filePath("real")), QStringList{"wheel.svg"});
}

TEST(OutputFile, AnAbandonedOrInterleavedWriteNeverMixesFiles)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("wheel.png");
    {
        OutputFile dropped(target);
        ASSERT_TRUE(dropped.Open());
        ASSERT_TRUE(dropped.Write("half", 4));
    } // destroyed without Commit
    EXPECT_TRUE(Entries(dir.path()).isEmpty());

    // Two writers of one name at once: the last rename wins, each file whole.
    OutputFile a(target), b(target);
    ASSERT_TRUE(a.Open() && b.Open());
    const QByteArray aa(200'000, 'a'), bb(150'000, 'b');
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(a.Write(aa.constData() + i * 50'000, 50'000));
        if (i < 3) {
            ASSERT_TRUE(b.Write(bb.constData() + i * 50'000, 50'000));
        }
    }
    ASSERT_TRUE(b.Commit());
    EXPECT_EQ(Read(target), bb);
    ASSERT_TRUE(a.Commit());
    EXPECT_EQ(Read(target), aa);
    EXPECT_EQ(Entries(dir.path()), QStringList{"wheel.png"});
}

TEST(OutputFile, ATerminatedWriterLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("wheel.pdf");
    Put(target, "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RemoveOutputsOnTermination();
        OutputFile f(target);
        const bool opened = f.Open() && f.Write("partial", 7);
        const char c = opened ? '1' : '0';
        if (::write(ready[1], &c, 1) != 1)
            ::_exit(2);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(c, '1');
    EXPECT_EQ(Entries(dir.path()).size(), 2); // the target and the temporary file
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(Entries(dir.path()), QStringList{"wheel.pdf"});
    EXPECT_EQ(Read(target), "old");
}

TEST(OutputFile, TheDeviceCarriesWritesAndTheirErrors)
{
    QTemporaryDir dir;
    g_written = 0;
    OutputFile f(dir.filePath("wheel.svg"), DiskFullAfterRoom);
    ASSERT_TRUE(f.Open());
    QIODevice* device = f.Device();
    // Writes are gathered; the one whose gathered bytes the disk refuses sees -1.
    EXPECT_EQ(device->write(QByteArray(60'000, 's')), 60'000);
    EXPECT_EQ(device->write(QByteArray(60'000, 's')), 60'000);
    EXPECT_EQ(device->write(QByteArray(60'000, 's')), -1);
    EXPECT_FALSE(f.Ok());
    EXPECT_FALSE(f.Commit());
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}

} // namespace
} // namespace sn
