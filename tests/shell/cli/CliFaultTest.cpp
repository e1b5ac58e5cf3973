// soranowa-render at the edges of the machine: stdout that cannot be written, file-size
// and memory limits, and what the messages echo of hostile options.
#include "core/Units.h"
#include "tests/platform/PixelProbe.h"

#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

namespace sn {

namespace {

struct Outcome {
    int status = -1; // -1: ended by a signal
    QString out, err;
};

// The built renderer in the checkout, stdout into `stdoutFile` when given, `inChild`
// run in the child before it starts.
Outcome Render(const QStringList& args, const std::function<void()>& inChild = {}, const QString& stdoutFile = {})
{
    QProcess p;
    p.setWorkingDirectory(QString(SORANOWA_SOURCE_DIR));
    if (inChild)
        p.setChildProcessModifier(inChild);
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(QString(SORANOWA_RENDER), args);
    p.waitForFinished(120000);
    Outcome r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void Limit(int resource, rlim_t bytes)
{
    struct rlimit r {};
    ::getrlimit(resource, &r);
    r.rlim_cur = bytes;
    ::setrlimit(resource, &r);
}

} // namespace

// /dev/full behind stdout: every text the program owes there fails the run.
TEST(CliFaults, AStdoutThatCannotBeWrittenFailsTheRun)
{
    QTemporaryDir dir;
    const QStringList cases[] = {
        {"--help"},
        {"--version"},
        {"--target", "printer", "--format", "svg", "--dpi", "100", "-o", dir.filePath("w.svg")}, // the files written
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome r = Render(args, {}, "/dev/full");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.toStdString(), "soranowa-render: 標準出力に書き込めません: ディスクの空きがありません\n");
    }
}

// A file-size limit as `ulimit -f` sets it, the signal left at its default: the write
// that passes it fails with a message, the temporary file goes, the older file stays.
TEST(CliFaults, AFileSizeLimitIsToldAsAFileTooLarge)
{
    constexpr rlim_t kLimitBytes = 32 * 1024;
    const struct {
        QStringList args;
        const char* file;
    } cases[] = {
        {{"--set", "radiusCm=12"}, "w.png"},
        {{"--target", "printer", "--format", "pdf", "--dpi", "300"}, "w.pdf"},
        {{"--target", "printer", "--format", "png", "--dpi", "300"}, "w-1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        const QString target = dir.filePath(QString(c.file).remove("-1"));
        {
            QFile old(dir.filePath(c.file));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("older good output");
        }
        const Outcome r = Render(c.args + QStringList{"-o", target}, [] {
            std::signal(SIGXFSZ, SIG_DFL);
            Limit(RLIMIT_FSIZE, kLimitBytes);
        });
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(dir.filePath(c.file) + " に書き込めません: ") &&
                    r.err.contains("ファイルが大きすぎます"))
            << r.err.toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList{c.file});
        QFile old(dir.filePath(c.file));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "older good output");
    }
}

// Under a memory limit (RLIMIT_AS) every job the toolkit draws is refused before
// drawing, with what it needs and what there is; nothing is written.
TEST(CliFaults, JobsBeyondTheMemoryAvailableAreRefusedBeforeDrawing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    // Enough to start and draw small jobs (a PDF job fails below 145 MB), too little
    // for the preview of a 50 cm disc (3512 pixels square, with the working memory
    // 0.3 GiB) or the working memory of a PDF or SVG job (192 MiB).
    constexpr rlim_t kLimitBytes = rlim_t{150} << 20;
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"--set", "radiusCm=50", "-o", "p.png"},
         "3512×3512 ピクセルの画像には約 0.3 GiB のメモリーが要りますが、使えるのは約 0.1 GiB です。"},
        {{"--at", "2026-01-15T20:00", "--set", "radiusCm=50", "-o", "v.png"},
         "3512×3512 ピクセルの画像には約 0.3 GiB のメモリーが要りますが、使えるのは約 0.1 GiB です。"},
        {{"--target", "printer", "--format", "pdf", "--sheets", "both", "--cover", "--dpi", "1200", "--set", "radiusCm=50",
          "-o", "x.pdf"},
         "PDF・SVG の描画には約 192 MiB のメモリーが要りますが、使えるのは約 150 MiB です"},
        {{"--target", "printer", "--format", "svg", "--dpi", "1200", "-o", "x.svg"},
         "PDF・SVG の描画には約 192 MiB のメモリーが要りますが、使えるのは約 150 MiB です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QTemporaryDir dir;
        QStringList args = c.args;
        args.last() = dir.filePath(args.last());
        const Outcome r = Render(args, [] { Limit(RLIMIT_AS, kLimitBytes); });
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.startsWith(QString("soranowa-render: ") + c.message)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Painter not active"));
        EXPECT_EQ(Entries(dir.path()), QStringList());
    }
#endif
}

// The largest PDF job (four sheets of a 50 cm disc at 1200 dpi, every layer) under
// address-space limits past the working memory of a PDF job but short of what its
// pages need painted side by side: painted one after another and written whole,
// never aborted (the build before ended in std::terminate at each of these limits).
TEST(CliFaults, ALargePdfUnderAnAddressSpaceLimitIsWrittenWhole)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    QStringList args = {"--target", "printer", "--format", "pdf", "--sheets", "both", "--cover", "--dpi", "1200",
                        "--set", "radiusCm=50"};
    for (const char* layer : {"showMilkyWay=1", "showConstellationLines=1", "showConstellationNames=1",
                              "showGreatTriangles=1", "showRaLines=1", "showDecCircles=1", "showEquator=1",
                              "showEcliptic=1", "showVenus=1", "showMars=1", "showJupiter=1", "showSaturn=1",
                              "faintestMagnitude=5"})
        args << "--set" << layer;
    for (const rlim_t megabytes : {197, 262, 400}) {
        SCOPED_TRACE(megabytes);
        QTemporaryDir dir;
        const Outcome r =
            Render(args + QStringList{"-o", dir.filePath("x.pdf")}, [=] { Limit(RLIMIT_AS, megabytes << 20); });
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList{"x.pdf"});
    }
#endif
}

// A refusal shows what the user gave with its control characters escaped (they would
// steer the terminal) and a huge value cut, whichever option it came in.
TEST(CliFaults, RefusalsEscapeControlCharactersAndCutHugeValues)
{
    const std::string esc = "\x1b[2J\x07\xc2\x9b";
    const std::string shown = "\\x1B[2J\\x07\\xC2\\x9B";
    const struct {
        QStringList args;
        std::string message; // after "soranowa-render: "
    } cases[] = {
        {{"--sheets", QString::fromStdString(esc), "-o", "x.png"}, "--sheets: 「" + shown + "」 は使えません。"},
        {{"--target", QString::fromStdString(esc), "-o", "x.png"}, "--target: 「" + shown + "」 は使えません。"},
        {{"--dpi", QString::fromStdString(esc), "-o", "x.png"}, "--dpi: 「" + shown + "」 は使えません。"},
        {{"--format", QString::fromStdString(esc), "-o", "x.png"}, "--format: 「" + shown + "」 は使えません。"},
        {{"--at", QString::fromStdString(esc), "-o", "x.png"}, "--at: 日時は YYYY-MM-DDTHH:MM の形で書いてください: 「" + shown + "」"},
        {{"--set", QString::fromStdString(esc), "-o", "x.png"}, "「" + shown + "」: 項目=値 の形で書いてください"},
        {{"--set", QString::fromStdString(esc + "=1"), "-o", "x.png"}, "知らない項目です: 「" + shown + "」"},
        {{"--set", QString::fromStdString("showMilkyWay=" + esc), "-o", "x.png"}, "showMilkyWay: 「" + shown + "」 は使えません。"},
        {{"-o", QString::fromStdString("x" + esc)}, "「x" + shown + "」 からは形式がわかりません"},
        {{QString::fromStdString("--" + esc), "-o", "x.png"}, "知らないオプションです: 「--" + shown + "」"},
        {{"-o", "x.png", QString::fromStdString(esc)}, "余分な引数があります: 「" + shown + "」"},
        {{"--at", QString(100'000, '9'), "-o", "x.png"},
         "--at: 日時は YYYY-MM-DDTHH:MM の形で書いてください: 「" + std::string(40, '9') + "…」"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome r = Render(c.args);
        EXPECT_EQ(r.status, 2);
        const std::string err = r.err.toStdString();
        EXPECT_EQ(err.rfind("soranowa-render: " + c.message, 0), 0u) << err;
        EXPECT_EQ(err.find('\x1b'), std::string::npos);
        EXPECT_EQ(err.find('\x07'), std::string::npos);
        EXPECT_LT(err.size(), 1000u);
    }
}

// --page is honoured by every job it can apply to: the assembled view is laid out on
// the paper as the kit's sheets are (centred, at least 5 mm of white, the same picture
// as at true size) or refused by the printing rule; the preview picture has no paper.
TEST(CliFaults, TheAssembledViewOnAPageIsCentredOrRefused)
{
    constexpr int kDpi = 100;
    const int white = static_cast<int>(5 / kMmPerInch * kDpi); // whole pixels inside 5 mm
    QTemporaryDir dir;
    const QStringList view = {"--at", "2026-01-15T20:00", "--target", "printer", "--format", "png", "--dpi",
                              QString::number(kDpi)};
    const Outcome alone = Render(view + QStringList{"-o", dir.filePath("alone.png")});
    ASSERT_EQ(alone.status, 0) << alone.err.toStdString();
    const Outcome onA4 = Render(view + QStringList{"--page", "A4", "-o", dir.filePath("a4.png")});
    ASSERT_EQ(onA4.status, 0) << onA4.err.toStdString();
    const QImage page(dir.filePath("a4-1.png"));
    EXPECT_EQ(page.size(), QSize(827, 1169)); // 210 x 297 mm
    const QRect ink = test::InkBox(page, Qt::white);
    const QRect trueSize = test::InkBox(QImage(dir.filePath("alone-1.png")), Qt::white);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.size(), trueSize.size());
    EXPECT_NEAR(ink.center().x(), page.width() / 2.0, 2);
    EXPECT_NEAR(ink.center().y(), page.height() / 2.0, 2);
    EXPECT_GE(ink.left(), white);
    EXPECT_LT(ink.right(), page.width() - white);

    QTemporaryDir none;
    const Outcome onA5 = Render(view + QStringList{"--page", "A5", "-o", none.filePath("a5.png")});
    EXPECT_EQ(onA5.status, 1);
    EXPECT_EQ(onA5.err.toStdString(),
              "soranowa-render: 星野半径 8 cm の盤は A5 に入りません。Letter を選ぶか、星野半径を 5 cm 以下にしてください。\n");
    for (const QStringList& args : {QStringList{"--page", "A4", "-o", none.filePath("p.png")},
                                    QStringList{"--at", "2026-01-15T20:00", "--page", "A4", "-o", none.filePath("v.png")}}) {
        const Outcome preview = Render(args);
        EXPECT_EQ(preview.status, 2);
        EXPECT_EQ(preview.err.toStdString(),
                  "soranowa-render: --page は --target printer の出力に使います（プレビューの画像には用紙がありません）\n");
    }
    EXPECT_EQ(Entries(none.path()), QStringList());
}

// A set of sheets on a disk that fills before the last sheet's last page: the job fails
// naming that sheet, and every sheet of the older set stays. The sheets are small
// enough to be held whole until the set is put in place, where the disk refuses them.
TEST(CliFaults, AFullDiskOnTheLastSheetKeepsTheWholeOlderSet)
{
    constexpr qint64 kPage = 4096; // tmpfs counts whole pages
    const QStringList job = {"--target", "printer", "--format", "png", "--sheets", "both", "--cover",
                             "--dpi", "50", "--set", "radiusCm=5"};
    const QStringList sheets = {"k-1.png", "k-2.png", "k-3.png", "k-4.png"};
    // The set's sizes, from a run with room.
    QTemporaryDir probe;
    ASSERT_EQ(Render(job + QStringList{"-o", probe.filePath("k.png")}).status, 0);
    qint64 pages = 0;
    for (const QString& sheet : sheets)
        pages += (QFileInfo(probe.filePath(sheet)).size() + kPage - 1) / kPage + 1; // and the old one
    QTemporaryDir dir;
    const QByteArray at = QFile::encodeName(dir.path());
    const QByteArray size = "size=" + QByteArray::number((pages - 1) * kPage);
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, size.constData()) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root): " << std::strerror(errno);
    for (const QString& sheet : sheets) {
        QFile old(dir.filePath(sheet));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old " + sheet.toUtf8());
    }
    const Outcome r = Render(job + QStringList{"-o", dir.filePath("k.png")});
    QStringList contents;
    for (const QString& sheet : sheets) {
        QFile f(dir.filePath(sheet));
        contents << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    }
    const QStringList entries = Entries(dir.path());
    ::umount(at.constData());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("soranowa-render: " + dir.filePath("k-4.png") + " に書き込めません: ") &&
                r.err.contains("ディスクの空きがありません"))
        << r.err.toStdString();
    EXPECT_EQ(contents, (QStringList{"old k-1.png", "old k-2.png", "old k-3.png", "old k-4.png"}));
    EXPECT_EQ(entries, sheets);
}

} // namespace sn
