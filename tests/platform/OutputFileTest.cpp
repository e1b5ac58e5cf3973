// Outputs are whole or absent: a failed write leaves the target as it was and no
// temporary file behind; paths that are no regular file are refused.
#include "platform/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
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

// A writer ended by a signal while writing, with the temporary file unnamed (the
// default where the file system has O_TMPFILE, and nothing can be left even by
// SIGKILL) and hidden-named (removed by the handler of a terminating signal).
TEST(OutputFile, AKilledWriterLeavesNoTemporaryFile)
{
    const struct {
        bool namedTemporary;
        int signal;
        int entriesWhileWriting; // the target, and the temporary file if it has a name
    } cases[] = {{false, SIGKILL, 1}, {false, SIGTERM, 1}, {true, SIGTERM, 2}, {true, SIGHUP, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "named " << c.namedTemporary << ", signal " << c.signal);
        QTemporaryDir dir;
        const QString target = dir.filePath("wheel.pdf");
        Put(target, "old");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveOutputsOnTermination();
            OutputCalls calls;
            calls.namedTemporary = c.namedTemporary;
            OutputFile f(target, calls);
            const QByteArray bytes(200'000, 'p'); // past the buffer: on the disk
            const bool opened = f.Open() && f.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            const char ch = opened ? '1' : '0';
            if (::write(ready[1], &ch, 1) != 1)
                ::_exit(2);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ch = 0;
        ASSERT_EQ(::read(ready[0], &ch, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(ch, '1');
        EXPECT_EQ(Entries(dir.path()).size(), c.entriesWhileWriting);
        ::kill(child, c.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
        EXPECT_EQ(Entries(dir.path()), QStringList{"wheel.pdf"});
        EXPECT_EQ(Read(target), "old");
    }
}

// Names as long as the folder takes (NAME_MAX, 255 bytes here): the temporary name
// beside them must fit too. 82 kanji and ".png" are 250 bytes.
TEST(OutputFile, TargetsOfTheLongestLegalNamesAreWritten)
{
    QString kanji;
    for (int i = 0; i < 82; ++i)
        kanji += QChar(0x661F); // 星
    const QString names[] = {QString(248, 'a'), QString(251, 'b') + ".png", QString(255, 'c'), kanji + ".png"};
    for (const bool named : {false, true}) {
        for (const QString& name : names) {
            SCOPED_TRACE(testing::Message() << "named " << named << ", " << QFile::encodeName(name).size() << " bytes");
            QTemporaryDir dir;
            Put(dir.filePath(name), "old");
            OutputCalls calls;
            calls.namedTemporary = named;
            OutputFile f(dir.filePath(name), calls);
            EXPECT_TRUE(WriteAll(f, "new")) << f.Error().toStdString();
            EXPECT_EQ(Read(dir.filePath(name)), "new");
            EXPECT_EQ(Entries(dir.path()), QStringList{name});
        }
    }
    QTemporaryDir dir;
    OutputFile tooLong(dir.filePath(QString(256, 'd')));
    EXPECT_FALSE(WriteAll(tooLong, "new"));
    EXPECT_TRUE(tooLong.Error().contains("名前が長すぎます")) << tooLong.Error().toStdString();
}

// Four sheets of one job, "sheet-1.png" .. "sheet-4.png".
struct SheetSet {
    explicit SheetSet(const QString& folder, const OutputCalls& calls = {})
    {
        for (int i = 1; i <= 4; ++i)
            files.push_back(std::make_unique<OutputFile>(QDir(folder).filePath(QStringLiteral("sheet-%1.png").arg(i)), calls));
    }
    // Opens and writes each; false at the first that fails.
    bool Write(const QByteArray& bytes)
    {
        for (auto& f : files)
            if (!f->Open() || !f->Write(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                return false;
        return true;
    }
    bool Commit(QString* error)
    {
        std::vector<OutputFile*> all;
        for (auto& f : files)
            all.push_back(f.get());
        return CommitTogether(all, error);
    }
    std::vector<std::unique_ptr<OutputFile>> files;
};

const QStringList kSheets = {"sheet-1.png", "sheet-2.png", "sheet-3.png", "sheet-4.png"};

void PutOldSheets(const QString& folder)
{
    for (const QString& name : kSheets)
        Put(QDir(folder).filePath(name), "old " + name.toUtf8());
}

// Each sheet's content, joined: one look shows a mixed set.
QByteArray Contents(const QString& folder)
{
    QByteArray all;
    for (const QString& name : kSheets)
        all += Read(QDir(folder).filePath(name)) + "|";
    return all;
}
const QByteArray kOldContents = "old sheet-1.png|old sheet-2.png|old sheet-3.png|old sheet-4.png|";

// A small file system of its own that fills on the third sheet: every sheet fits the
// write buffer, so the disk refuses it only when the set is committed.
TEST(OutputSet, AFullDiskOnOneSheetChangesNoTarget)
{
    QTemporaryDir dir;
    // 40 pages of 4 KiB: the four old sheets (a page each) and two new ones of 60 000
    // bytes (15 pages each) fit, a third does not.
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=160k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root): " << std::strerror(errno);
    PutOldSheets(dir.path());
    QString error;
    {
        SheetSet set(dir.path());
        ASSERT_TRUE(set.Write(QByteArray(60'000, 'n')));
        EXPECT_FALSE(set.Commit(&error));
    }
    const QStringList entries = Entries(dir.path());
    const QByteArray contents = Contents(dir.path());
    ::umount(QFile::encodeName(dir.path()).constData());
    EXPECT_EQ(error.toStdString(), (dir.filePath("sheet-3.png") +
                                    " に書き込めません: 書き込み中にエラーが起きました (ディスクの空きがありません)"
                                    "（一組の 4 ファイルはどれも元のままです）")
                                       .toStdString());
    EXPECT_EQ(contents, kOldContents);
    EXPECT_EQ(entries, kSheets);
}

// A rename that fails part-way puts back the sheets already replaced, and removes
// those that had not been there.
const char* g_failingTarget = nullptr;
int RenameFailingAt(const char* from, const char* to, unsigned flags)
{
    if (QByteArray(to).endsWith(g_failingTarget)) {
        errno = EIO;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

TEST(OutputSet, ARenameFailingPartWayPutsTheSetBack)
{
    for (const char* failing : {"sheet-2.png", "sheet-3.png", "sheet-4.png"}) {
        for (const bool oldSheets : {true, false}) {
            SCOPED_TRACE(testing::Message() << failing << (oldSheets ? " over old sheets" : " into an empty folder"));
            QTemporaryDir dir;
            if (oldSheets)
                PutOldSheets(dir.path());
            g_failingTarget = failing;
            OutputCalls calls;
            calls.rename = RenameFailingAt;
            SheetSet set(dir.path(), calls);
            ASSERT_TRUE(set.Write("new"));
            QString error;
            EXPECT_FALSE(set.Commit(&error));
            EXPECT_EQ(error.toStdString(),
                      (dir.filePath(failing) + " に書き込めません: 出力先に置けません (入出力エラーが起きました)"
                                               "（一組の 4 ファイルはどれも元のままです）")
                          .toStdString());
            EXPECT_EQ(Entries(dir.path()), oldSheets ? kSheets : QStringList());
            if (oldSheets) {
                EXPECT_EQ(Contents(dir.path()), kOldContents);
            }
        }
    }
}

// A terminating signal that comes while the set is renamed waits until the whole set
// is in place; the process then ends by it, leaving nothing else.
int g_signalAtRename = 0;
int RenameSignalling(const char* from, const char* to, unsigned flags)
{
    if (QByteArray(to).endsWith("sheet-2.png"))
        ::kill(::getpid(), g_signalAtRename);
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

TEST(OutputSet, ASignalBetweenRenamesWaitsForTheWholeSet)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(testing::Message() << "signal " << sig);
        QTemporaryDir dir;
        PutOldSheets(dir.path());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveOutputsOnTermination();
            g_signalAtRename = sig;
            OutputCalls calls;
            calls.rename = RenameSignalling;
            SheetSet set(dir.path(), calls);
            QString error;
            const bool placed = set.Write("new") && set.Commit(&error);
            ::_exit(placed ? 3 : 4); // reached only if the signal is lost
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(Contents(dir.path()), "new|new|new|new|");
        EXPECT_EQ(Entries(dir.path()), kSheets);
    }
}

// Two jobs putting one set of names in place: the second, started while the first is
// between its renames, waits for it and then replaces the whole set.
int g_startOther = -1;
int RenameLettingTheOtherJobIn(const char* from, const char* to, unsigned flags)
{
    if (g_startOther >= 0 && QByteArray(to).endsWith("sheet-2.png")) {
        const char go = 'g';
        if (::write(g_startOther, &go, 1) == 1)
            ::usleep(300'000); // time enough for the other job to rename all it can
    }
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

TEST(OutputSet, TwoJobsOnOneSetOfNamesLeaveOneWholeSet)
{
    QTemporaryDir dir;
    PutOldSheets(dir.path());
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::close(go[1]);
        SheetSet set(dir.path());
        bool ok = set.Write("second");
        char c = 0;
        ok = ::read(go[0], &c, 1) == 1 && ok;
        QString error;
        ::_exit(ok && set.Commit(&error) ? 0 : 1);
    }
    ::close(go[0]);
    g_startOther = go[1];
    OutputCalls calls;
    calls.rename = RenameLettingTheOtherJobIn;
    SheetSet first(dir.path(), calls);
    ASSERT_TRUE(first.Write("first"));
    QString error;
    EXPECT_TRUE(first.Commit(&error)) << error.toStdString();
    g_startOther = -1;
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Contents(dir.path()), "second|second|second|second|");
    EXPECT_EQ(Entries(dir.path()), kSheets);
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
