// A design named to a later start opens in the running window: handed over the
// instance's socket, which only this user's processes can use, and checked by the
// window as any file from outside.
#include "ShellFixture.h"

#include "shell/gui/FrmHyoshi.h"
#include "shell/gui/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStatusBar>
#include <QTest>

#include <future>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sn::test {

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The running instance: the title handed over to a main window over the fixture places.
struct Running {
    explicit Running(const QString& lock) : instance(lock), title(prompter, [] { return FixturePlaces(); })
    {
        EXPECT_EQ(StartUp(instance, prompter, title), StartOutcome::Shown);
        title.HandOver();
        EXPECT_NE(title.Main(), nullptr);
    }
    ~Running() { delete title.Main(); }
    int Radius() const { return title.Main()->Panel().comboR.selected + 5; }

    RecordingPrompter prompter;
    SingleInstance instance;
    FrmHyoshi title;
};

// Hands `request` over from another thread, as a later start would, while this
// thread runs the running instance's events.
bool HandFromAnotherStart(const QString& lock, const QString& request)
{
    auto handed = std::async(std::launch::async, [lock, request] {
        SingleInstance later(lock);
        return !later.Acquire() && later.Hand(request);
    });
    while (handed.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return handed.get();
}

} // namespace

// `soranowa FILE` while the program runs: the second program hands the file's whole
// path over and ends with 0; the running window opens it.
TEST(Instance, ALaterStartHandsItsDesignToTheRunningWindow)
{
    QTemporaryDir runtime; // this user's runtime folder, 0700
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    Running running(DefaultInstanceLockPath());
    QTemporaryDir work;
    WriteFile(work.filePath("4年1組.soranowa"), "soranowaDesign=1\nradiusCm=12\n");

    QProcess later;
    later.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    later.setProcessEnvironment(env);
    later.start(SORANOWA_GUI, {QStringLiteral("4年1組.soranowa")}); // relative to its own folder
    QElapsedTimer waited;
    waited.start();
    while (later.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
        QCoreApplication::processEvents();
        later.waitForFinished(5);
    }
    if (later.state() != QProcess::NotRunning)
        later.kill(); // it would be showing 既に起動されています
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(running.Radius(), 12);
    EXPECT_EQ(running.title.Main()->DesignFile(), work.filePath("4年1組.soranowa"));
    EXPECT_TRUE(running.prompter.notices.isEmpty()) << running.prompter.notices.join("|").toStdString();
    qunsetenv("XDG_RUNTIME_DIR");
}

// What the running window refuses, naming the file: a relative path, nothing there,
// no regular file (a FIFO would block a reader), too large for a design, no design
// (its first line); a second start with no file only brings the window forward.
TEST(Instance, TheRunningWindowChecksWhatItIsHanded)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath("soranowa.lock");
    Running running(lock);
    const QString fifo = dir.filePath("fifo.soranowa");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WriteFile(dir.filePath("big.soranowa"), "soranowaDesign=1\n" + QByteArray(70 * 1024, '#'));
    WriteFile(dir.filePath("notes.soranowa"), "radiusCm=20\n");
    const struct {
        QString request;
        QString told;
    } cases[] = {
        {"design.soranowa", "design.soranowa は絶対パスではありません"},
        {dir.filePath("gone.soranowa"), dir.filePath("gone.soranowa") + " が見つかりません"},
        {fifo, fifo + " は通常のファイルではありません"},
        {dir.path(), dir.path() + " は通常のファイルではありません"},
        {dir.filePath("big.soranowa"), " バイトです。設計ファイルは 65536 バイトまでです"},
        {dir.filePath("notes.soranowa"), dir.filePath("notes.soranowa") + " の 1 行目が soranowaDesign=1 ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.toStdString());
        running.prompter.notices.clear();
        ASSERT_TRUE(HandFromAnotherStart(lock, c.request));
        ASSERT_EQ(running.prompter.notices.size(), 1);
        EXPECT_TRUE(running.prompter.notices.front().contains(c.told)) << running.prompter.notices.front().toStdString();
        EXPECT_EQ(running.Radius(), 8);
    }
    running.prompter.notices.clear();
    ASSERT_TRUE(HandFromAnotherStart(lock, QString()));
    EXPECT_TRUE(running.prompter.notices.isEmpty());
    EXPECT_TRUE(running.title.Main()->isVisible());
    // A request longer than any path is dropped unanswered.
    EXPECT_FALSE(HandFromAnotherStart(lock, QString(kMaxRequestBytes, QLatin1Char('a'))));
    EXPECT_TRUE(running.prompter.notices.isEmpty());
}

// The socket is the user's alone: no permission for group or others, and a process
// of another user that reaches it all the same (its permissions opened by hand) is
// cut off unheard.
TEST(Instance, OnlyThisUsersProcessesAreHeard)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath("soranowa.lock");
    Running running(lock);
    const QByteArray socket = QFile::encodeName(running.instance.SocketPath());
    struct stat st {};
    ASSERT_EQ(::lstat(socket.constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's process needs root to start";

    WriteFile(dir.filePath("x.soranowa"), "soranowaDesign=1\nradiusCm=30\n");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(socket.constData(), 0777), 0);
    const QByteArray request = QFile::encodeName(dir.filePath("x.soranowa")) + '\n';
    constexpr uid_t kNobody = 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        // As the other user: connect, send, and say what came back (0: taken).
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socket.constData(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(2);
        (void)!::write(fd, request.constData(), static_cast<size_t>(request.size()));
        char answer[8] = {};
        const ssize_t got = ::read(fd, answer, sizeof answer);
        ::_exit(got > 0 ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    while (::waitpid(child, &status, WNOHANG) == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1); // connected, then cut off with no answer
    QCoreApplication::processEvents();
    EXPECT_EQ(running.Radius(), 8);
    EXPECT_TRUE(running.prompter.notices.isEmpty());
}

} // namespace sn::test

namespace sn::test {

// Handed over while the title still shows: the design waits for the main window and
// is checked there like the one the program was started with.
TEST(Instance, AtTheTitleTheDesignWaitsForTheMainWindow)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath("soranowa.lock");
    RecordingPrompter prompter;
    SingleInstance instance(lock);
    FrmHyoshi title(prompter, [] { return FixturePlaces(); });
    ASSERT_EQ(StartUp(instance, prompter, title), StartOutcome::Shown);
    WriteFile(dir.filePath("a.soranowa"), "soranowaDesign=1\nradiusCm=15\n");
    ASSERT_TRUE(HandFromAnotherStart(lock, dir.filePath("a.soranowa")));
    EXPECT_EQ(title.Main(), nullptr);
    EXPECT_TRUE(title.isVisible());
    title.HandOver();
    ASSERT_NE(title.Main(), nullptr);
    EXPECT_EQ(title.Main()->Panel().comboR.SelectedText(), "15");
    EXPECT_TRUE(prompter.notices.isEmpty());
    delete title.Main();
}

} // namespace sn::test
