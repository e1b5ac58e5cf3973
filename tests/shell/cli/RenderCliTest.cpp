// soranowa-render end to end: the files it writes and the command lines it refuses.
#include "core/PanelModel.h"
#include "core/Units.h"
#include "core/ProgramInfo.h"
#include "core/SettingsFields.h"
#include "cover/Ruby.h"
#include "data/DataFiles.h"
#include "data/Places.h"
#include "platform/PreviewSurface.h"
#include "render/PanelPlaces.h"
#include "render/RenderSheets.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <functional>

namespace sn {

namespace {

struct CliRun {
    int status = -1;
    QString out, err;
};

// The folder holding DATA/: the checkout, or SORANOWA_TEST_DATA_ROOT when set.
QString TestDataRoot()
{
    const QByteArray root = qgetenv("SORANOWA_TEST_DATA_ROOT");
    return root.isEmpty() ? QString(SORANOWA_SOURCE_DIR) : QString::fromLocal8Bit(root);
}

CliRun Finished(QProcess& p)
{
    p.waitForFinished(60000);
    CliRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs the built renderer in workDir with `inChild` run in the child before it starts
// (limits, signals) and the given environment.
CliRun Render(const QStringList& args, const QString& workDir,
              const std::function<void()>& inChild, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.setProcessEnvironment(env);
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(QString(SORANOWA_RENDER), args);
    return Finished(p);
}

// Runs `program` (the built renderer unless told) in workDir; `environment` replaces the
// test's own when given.
CliRun Render(const QStringList& args, const QString& workDir = TestDataRoot(), const QString& program = SORANOWA_RENDER,
              const std::optional<QProcessEnvironment>& environment = std::nullopt)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    if (environment)
        p.setProcessEnvironment(*environment);
    p.start(program, args);
    return Finished(p);
}

QString PdfInfo(const QString& file)
{
    QProcess info;
    info.start("pdfinfo", {file});
    info.waitForFinished();
    return QString::fromUtf8(info.readAllStandardOutput());
}

QString Read(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The preview the command line would write, drawn in this process, whose font
// configuration is the system's whole one.
QImage PreviewInProcess(const std::vector<std::string>& sets)
{
    const Places places = LoadPlaces();
    PanelModel panel = InitialPanel(2010);
    FillPanelPlaces(panel, places);
    RenderSettings settings;
    EXPECT_EQ(ApplySettings(sets, panel, settings, MunicipalityListerOf(places)), std::nullopt);
    CaptureRenderSettings(panel, settings);
    PreviewSurface picture;
    const int side = PictureSide(PreviewScale(settings.radiusCm));
    picture.ResizePicture(side, side);
    RenderContext ctx;
    EXPECT_EQ(PreviewCommand(panel, settings, places, picture, ctx), std::nullopt);
    return picture.Image().copy();
}

} // namespace

TEST(RenderCli, PreviewPictureAsPngBmpAndTrace)
{
    QTemporaryDir dir;
    const CliRun png = Render({"-o", dir.filePath("disc.png")});
    ASSERT_EQ(png.status, 0) << png.err.toStdString();
    const QImage disc(dir.filePath("disc.png"));
    EXPECT_EQ(disc.size(), QSize(656, 656)); // 8 cm: (51 + 272 + 5) * 2
    EXPECT_NE(disc.pixelColor(324, 324), disc.pixelColor(2, 2)); // something is drawn at the centre's sheet

    const CliRun bmp = Render({"--set", "radiusCm=5", "-o", dir.filePath("small.bmp")});
    ASSERT_EQ(bmp.status, 0) << bmp.err.toStdString();
    EXPECT_EQ(QImage(dir.filePath("small.bmp")).size(), QSize(452, 452));

    const CliRun one = Render({"-o", dir.filePath("one.trace")});
    const CliRun both = Render({"--sheets", "both", "-o", dir.filePath("both.trace")});
    ASSERT_EQ(one.status, 0) << one.err.toStdString();
    ASSERT_EQ(both.status, 0) << both.err.toStdString();
    const QStringList lines = Read(dir.filePath("both.trace")).split('\n');
    // The disc background comes first: the white option's black outline at 34 px/cm.
    EXPECT_EQ(lines.first(), "circle 324 324 272 color=#000000 width=1 style=solid fill=none");
    // The southern disc is drawn over the all-sky one, nothing cleared in between.
    const QString allSky = Read(dir.filePath("one.trace"));
    EXPECT_TRUE(Read(dir.filePath("both.trace")).startsWith(allSky));
    EXPECT_GT(lines.size(), allSky.count('\n') + 1);
    EXPECT_FALSE(lines.contains("enddoc"));
    EXPECT_FALSE(lines.contains("cls"));
}

// A design saved by the program draws as its fields given with --set; a file that is
// no design is refused with its name.
TEST(RenderCli, ADesignFileIsThePanelItHolds)
{
    QTemporaryDir dir;
    const QString design = dir.filePath("class-4.soranowa");
    {
        QFile f(design);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("soranowaDesign=1\nradiusCm=6\nshowEquator=1\nallSkyVersion=0\nsouthernVersion=1\n");
    }
    const CliRun byDesign = Render({"--design", design, "-o", dir.filePath("design.trace")});
    ASSERT_EQ(byDesign.status, 0) << byDesign.err.toStdString();
    const CliRun bySet = Render({"--set", "radiusCm=6", "--set", "showEquator=1", "--sheets", "southern", "-o",
                                 dir.filePath("set.trace")});
    ASSERT_EQ(bySet.status, 0) << bySet.err.toStdString();
    EXPECT_EQ(Read(dir.filePath("design.trace")), Read(dir.filePath("set.trace")));
    const CliRun plain = Render({"-o", dir.filePath("plain.trace")});
    EXPECT_NE(Read(dir.filePath("design.trace")), Read(dir.filePath("plain.trace")));
    // --set and --sheets go over the design.
    const CliRun over = Render({"--design", design, "--set", "radiusCm=5", "--sheets", "allsky", "-o",
                                dir.filePath("over.png")});
    ASSERT_EQ(over.status, 0) << over.err.toStdString();
    EXPECT_EQ(QImage(dir.filePath("over.png")).size(), QSize(452, 452));

    const QString foreign = dir.filePath("notes.soranowa");
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("radiusCm=6\n");
    }
    const CliRun refused = Render({"--design", foreign, "-o", dir.filePath("no.png")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(foreign)) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("no.png")));
    const CliRun missing = Render({"--design", dir.filePath("none.soranowa"), "-o", dir.filePath("no.png")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("none.soranowa")) << missing.err.toStdString();
}

TEST(RenderCli, PrinterSheetsAsPdfPagesSvgFilesAndTrace)
{
    QTemporaryDir dir;
    const CliRun pdf = Render({"--sheets", "both", "--cover", "-o", dir.filePath("wheel.pdf")});
    ASSERT_EQ(pdf.status, 0) << pdf.err.toStdString();
    const QString info = PdfInfo(dir.filePath("wheel.pdf"));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\n"))) << info.toStdString();
    // The sheet's square at true size: (354 + 1890 + 5) * 2 = 4498 pixels at 600 dpi.
    const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 4498 / 600.0 * 72, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 4498 / 600.0 * 72, 1.0);

    const CliRun a4 = Render({"--page", "A4", "--dpi", "300", "-o", dir.filePath("a4.pdf")});
    ASSERT_EQ(a4.status, 0) << a4.err.toStdString();
    EXPECT_TRUE(PdfInfo(dir.filePath("a4.pdf")).contains("(A4)"));

    const CliRun svg = Render({"--sheets", "both", "-o", dir.filePath("wheel.svg")});
    ASSERT_EQ(svg.status, 0) << svg.err.toStdString();
    EXPECT_TRUE(Read(dir.filePath("wheel-1.svg")).contains("<svg"));
    EXPECT_TRUE(Read(dir.filePath("wheel-2.svg")).contains("<svg"));
    EXPECT_FALSE(QFile::exists(dir.filePath("wheel-3.svg")));

    const CliRun trace = Render({"--target", "printer", "--sheets", "both", "--cover", "-o", dir.filePath("p.trace")});
    ASSERT_EQ(trace.status, 0) << trace.err.toStdString();
    const QString t = Read(dir.filePath("p.trace"));
    EXPECT_EQ(t.count("\nenddoc\n"), 4);
    EXPECT_TRUE(t.contains("circle 2245 2245 1890 color=#000000 width=2 style=solid fill=none\n"));
}

namespace {

// The pages of a PDF as grey images at `dpi`.
std::vector<QImage> Raster(const QString& pdf, int dpi)
{
    QProcess p;
    const QString stem = pdf + QStringLiteral("-page");
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                        QStringLiteral("-png"), pdf, stem});
    p.waitForFinished(120000);
    std::vector<QImage> pages;
    for (int n = 1;; ++n) {
        const QImage page(stem + QStringLiteral("-%1.png").arg(n));
        if (page.isNull())
            break;
        pages.push_back(page);
    }
    return pages;
}

// Grey levels below this are ink, antialiased edges included.
constexpr int kInk = 250;

QRect Ink(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < kInk)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// On A4 with the guide: four sheets and the guide page, none with ink within 5 mm of
// an edge; without it, the four sheets alone, each centred.
TEST(RenderCli, PageKitKeepsFiveMillimetresOfWhite)
{
    constexpr int kDpi = 100;
    const int white = static_cast<int>(5 / kMmPerInch * kDpi); // whole pixels inside 5 mm
    QTemporaryDir dir;
    for (const bool guide : {true, false}) {
        SCOPED_TRACE(guide ? "--guide" : "--no-guide");
        const QString pdf = dir.filePath(guide ? "guide.pdf" : "plain.pdf");
        const CliRun run = Render({"--sheets", "both", "--cover", "--page", "A4",
                                   guide ? "--guide" : "--no-guide", "-o", pdf});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const std::vector<QImage> pages = Raster(pdf, kDpi);
        ASSERT_EQ(pages.size(), guide ? 5u : 4u);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const QRect ink = Ink(pages[i]);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GE(ink.left(), white);
            EXPECT_GE(ink.top(), white);
            EXPECT_LT(ink.right(), pages[i].width() - white);
            EXPECT_LT(ink.bottom(), pages[i].height() - white);
            if (!guide) {
                // The sheet alone is its cut circle: its box centred on the paper.
                EXPECT_NEAR(ink.center().x(), pages[i].width() / 2.0, 2);
                EXPECT_NEAR(ink.center().y(), pages[i].height() / 2.0, 2);
            }
        }
    }
}

// With --page the printer's trace is the pages as they print: the guide page first,
// then each sheet with its marks (the dashed cut lines of the 0.3 mm pen, 8 pixels at
// 600 dpi), one enddoc a page. A page is only printed: a preview with one is refused.
TEST(RenderCli, PageTraceIsThePrintedPages)
{
    QTemporaryDir dir;
    const CliRun run =
        Render({"--target", "printer", "--sheets", "both", "--cover", "--page", "A4", "-o", dir.filePath("kit.trace")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList pages = Read(dir.filePath("kit.trace")).split(QStringLiteral("enddoc\n"));
    ASSERT_EQ(pages.size(), 6); // five pages and the empty rest after the last enddoc
    EXPECT_TRUE(pages[5].isEmpty());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("\"の作り方\"")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("width=8 ")));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(pages[i].contains(QRegularExpression(QStringLiteral("\nline [^\n]* width=8 style=solid\n")))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("\"切り取り線\""))) << i;
    }
    EXPECT_TRUE(pages[2].contains(QStringLiteral("\"ここを切り\""))); // the all-sky window's label

    const CliRun preview = Render({"--target", "preview", "--page", "A4", "-o", dir.filePath("p.trace")});
    EXPECT_EQ(preview.status, 2);
    EXPECT_TRUE(preview.err.contains(QStringLiteral("プレビューの画像には用紙がありません"))) << preview.err.toStdString();
}

TEST(RenderCli, ASheetTooLargeForThePageIsRefusedAndWritesNothing)
{
    QTemporaryDir dir;
    const CliRun run = Render({"--set", "radiusCm=12", "--page", "A4", "-o", dir.filePath("big.pdf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("星野半径 12 cm の盤は A4 に入りません。A3 を選ぶか、星野半径を 8 cm 以下にしてください。")))
        << run.err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // B5 is the JIS size (182 x 257 mm): 7 cm fits it.
    const CliRun b5 = Render({"--set", "radiusCm=7", "--page", "b5", "-o", dir.filePath("b5.pdf")});
    ASSERT_EQ(b5.status, 0) << b5.err.toStdString();
    const QString info = PdfInfo(dir.filePath("b5.pdf"));
    const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 182 * kPointsPerMm, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 257 * kPointsPerMm, 1.0);
}

// The command line knows only the two faces of the sheets; every text still comes
// out in the same pixels as with the system's whole font configuration. The Milky
// Way is random and stays off.
TEST(RenderCli, PreviewTextIsTheSameWithOnlyTheTwoFaces)
{
    const std::vector<std::vector<std::string>> cases = {
        {"year=2010", "showConstellationNames=1", "showVenus=1"},                 // Gothic names and labels
        {"year=2010", "makeCover=1"},                                             // Gothic captions
        {"year=2010", "showConstellationNames=1", "edoEra=1", "kanjiDateTime=1"}, // the brush face
        {"year=2010", "makeCover=1", "edoEra=1", "kanjiDateTime=1"},
    };
    for (const auto& sets : cases) {
        QTemporaryDir dir;
        QStringList args;
        for (const std::string& a : sets)
            args << "--set" << QString::fromStdString(a);
        const CliRun cli = Render(args << "-o" << dir.filePath("p.png"));
        ASSERT_EQ(cli.status, 0) << cli.err.toStdString();
        const QImage got = QImage(dir.filePath("p.png")).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(got, PreviewInProcess(sets).convertToFormat(QImage::Format_RGB32)) << args.join(' ').toStdString();
    }
}

TEST(RenderCli, RefusesBadCommandLinesWithStatus2)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("x.png");
    const QStringList refused[] = {
        {"--frobnicate", "-o", out},
        {"--set", "bogus=1", "-o", out},
        {"--set", "radiusCm=51", "-o", out},
        {"--set", "starColor=yellow", "-o", out},
        {"--version", "northern", "-o", out},
        {"--sheets", "northern", "-o", out},
        {"--sheets", "-o", out},
        {"--cover=1", "-o", out},
        {"extra", "-o", out},
        {"--dpi", "0", "--target", "printer", "-o", out},
        {"--format", "gif", "-o", out},
        {"-o", dir.filePath("x.gif")},
        {"--target", "preview", "-o", dir.filePath("x.pdf")},
        {"--page", "Z9", "-o", dir.filePath("x.pdf")},
        {"--guide=yes", "-o", out},
        {"--set", "radiusCm=8"},
    };
    for (const QStringList& args : refused) {
        const CliRun r = Render(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The precise date ring moves the ring's ticks and labels and nothing else: every other
// line of the trace stays as it was, and every label of the ring moves.
TEST(RenderCli, PreciseDatesMoveOnlyTheDateRing)
{
    QTemporaryDir dir;
    const QStringList common = {"--version", "both", "--set", "year=2026", "--format", "trace"};
    const CliRun classic = Render(common + QStringList{"-o", dir.filePath("classic.trace")});
    const CliRun precise = Render(common + QStringList{"--set", "preciseDates=1", "-o", dir.filePath("precise.trace")});
    ASSERT_EQ(classic.status, 0) << classic.err.toStdString();
    ASSERT_EQ(precise.status, 0) << precise.err.toStdString();
    const QStringList a = Read(dir.filePath("classic.trace")).split('\n');
    const QStringList b = Read(dir.filePath("precise.trace")).split('\n');
    ASSERT_EQ(a.size(), b.size());
    // The preview disc: centre 324, star field R 272, cut line at R + 51.
    constexpr double kCentre = 324, kR = 272, kCut = 323;
    int movedTexts = 0, movedTicks = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const QStringList f = b[i].split(' ');
        ASSERT_TRUE(f[0] == "line" || f[0] == "text") << b[i].toStdString();
        const double r = std::hypot(f[1].toDouble() - kCentre, f[2].toDouble() - kCentre);
        EXPECT_GE(r, kR - 1) << b[i].toStdString();
        EXPECT_LE(r, kCut + 1) << b[i].toStdString();
        (f[0] == "text" ? movedTexts : movedTicks)++;
    }
    EXPECT_EQ(movedTexts, 2 * 59); // 12 month numbers, 12 "月" and 35 day labels on each disc
    EXPECT_GT(movedTicks, 365);
}

// A label the placer found no room for is told on stderr and in the trace, and drawn
// nowhere; the class preset's names are drawn at 8 points.
TEST(RenderCli, LabelsLeftOutAreReportedAndTheClassPresetEnlargesNames)
{
    QTemporaryDir dir;
    const CliRun run = Render({"--sheets", "both", "--set", "radiusCm=5", "--set", "largeText=1", "--format", "trace", "-o",
                               dir.filePath("small.trace")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = Read(dir.filePath("small.trace")).split('\n');
    QStringList leftOut, names;
    for (const QString& l : lines) {
        if (l.startsWith("leftout \""))
            leftOut << l.section('"', 1, 1);
        else if (l.startsWith("text ") && l.contains("size=8") && l.endsWith("座\""))
            names << l.section('"', -2, -2);
    }
    ASSERT_FALSE(leftOut.isEmpty()) << "5 cm with large names leaves some out";
    EXPECT_TRUE(run.err.contains(QString("文字 %1 個を省きました: ").arg(leftOut.size()))) << run.err.toStdString();
    // Each text named once, with its count where it was left out in several places.
    for (const QString& t : leftOut) {
        const qsizetype times = leftOut.count(t);
        EXPECT_EQ(run.err.count(t), 1) << t.toStdString();
        if (times > 1)
            EXPECT_TRUE(run.err.contains(t + QString("（%1 か所）").arg(times))) << run.err.toStdString();
    }
    for (const QString& t : leftOut)
        EXPECT_FALSE(lines.contains(QRegularExpression("^text .*\"" + QRegularExpression::escape(t) + "\"$")))
            << t.toStdString();
    EXPECT_GE(names.size(), 2 * 80) << "the constellations' names of both discs at 8 points";

    const CliRun plain = Render({"--format", "trace", "-o", dir.filePath("plain.trace")});
    EXPECT_FALSE(plain.err.contains("省きました")) << plain.err.toStdString();
}

TEST(RenderCli, HelpDocumentsEveryField)
{
    const CliRun r = Render({"--help"});
    ASSERT_EQ(r.status, 0);
    for (const SettingsField& f : SettingsFields())
        EXPECT_TRUE(r.out.contains(QString("  ") + f.name)) << f.name;
}

// The renderer copied into `bin` below `root`, as an unpacked package or a moved build
// would hold it.
QString CopyRenderer(const QString& root, const QString& bin)
{
    const QString dir = QDir(root).filePath(bin);
    QDir().mkpath(dir);
    const QString exe = QDir(dir).filePath(QStringLiteral("soranowa-render"));
    return QFile::copy(QString(SORANOWA_RENDER), exe) ? exe : QString();
}

void CopyData(const QString& to)
{
    QDir().mkpath(to);
    const QDir from(TestDataRoot() + QStringLiteral("/DATA"));
    for (const QString& f : from.entryList(QDir::Files))
        QFile::copy(from.filePath(f), QDir(to).filePath(f));
}

// Lines of the shipped place file, as its bytes are: the title and the lines whose
// prefecture number is in `prefectures`, at most `perPrefecture` of each (its own row
// included).
QByteArray PlaceLines(const std::vector<int>& prefectures, int perPrefecture)
{
    QFile f(TestDataRoot() + QStringLiteral("/DATA/IDOKEIDO.DAT"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = f.readAll().split('\n');
    QByteArray out = lines.first() + '\n';
    for (const int p : prefectures) {
        int kept = 0;
        for (const QByteArray& line : lines)
            if (line.startsWith(QByteArray::number(p) + ',') && kept++ < perPrefecture)
                out += line + '\n';
    }
    return out;
}

QProcessEnvironment WithoutDataVariable()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(kDataDirVariable));
    return env;
}

TEST(RenderCli, AFailedRenderExits1AndLeavesNoFile)
{
    // A data folder beside the program, without its files.
    QTemporaryDir dir;
    const QString exe = CopyRenderer(dir.path(), QStringLiteral("bin"));
    ASSERT_FALSE(exe.isEmpty());
    ASSERT_TRUE(QDir(dir.filePath("bin")).mkdir("DATA"));
    for (const char* name : {"x.png", "x.pdf"}) {
        const CliRun r = Render({"-o", dir.filePath(name)}, dir.path(), exe);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_FALSE(r.err.isEmpty()) << name;
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name;
    }
}

// A full disk for the child: writes past kRoomBytes fail (EFBIG), the signal that
// would otherwise end the process ignored, as a full device's ENOSPC would be. Every
// output of the cases below is larger (the smallest, the 300 dpi PDF, about 54 KB).
constexpr rlim_t kRoomBytes = 16 * 1024;
void FullDiskInChild()
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit r {};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = kRoomBytes;
    ::setrlimit(RLIMIT_FSIZE, &r);
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(RenderCli, AFullDiskFailsEveryOutputAndKeepsTheOlderFile)
{
    const struct {
        QStringList args;
        QString file; // the one the run would replace
    } cases[] = {
        {{"--target", "printer", "--format", "pdf", "--dpi", "300"}, "w.pdf"},
        {{"--target", "printer", "--format", "svg", "--dpi", "300"}, "w-1.svg"},
        {{"--target", "printer", "--format", "png", "--dpi", "300"}, "w-1.png"},
        {{"--target", "printer", "--format", "bmp", "--dpi", "300"}, "w-1.bmp"},
        {{"--target", "printer", "--format", "trace", "--dpi", "300"}, "w.trace"},
        {{"--format", "bmp"}, "w.bmp"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString out = dir.filePath(c.file);
        {
            QFile old(out);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("older good output");
        }
        const QString target = c.file.contains("-1.") ? dir.filePath(QString(c.file).remove("-1")) : out;
        const CliRun r = Render(c.args + QStringList{"-o", target}, TestDataRoot(), FullDiskInChild);
        EXPECT_EQ(r.status, 1) << c.file.toStdString();
        EXPECT_TRUE(r.err.contains(out + " に書き込めません: ") && r.err.contains("ファイルが大きすぎます"))
            << r.err.toStdString();
        EXPECT_EQ(Read(out), "older good output") << c.file.toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList{c.file}) << c.file.toStdString();
    }
}

TEST(RenderCli, RefusesOutputsThatAreNoRegularFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.png")).constData(), 0600), 0);
    for (const QString name : {"folder.png", "fifo.png"}) {
        const CliRun r = Render({"-o", dir.filePath(name)});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains("通常のファイルではないため置き換えません")) << r.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.png")).isDir());
    EXPECT_EQ(Entries(dir.path()), (QStringList{"fifo.png", "folder.png"}));
}

TEST(RenderCli, RunsWithoutAnyDisplayAndRefusesUnknownPages)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":97"); // no server there
    env.insert("QT_QPA_PLATFORM", "no-such-platform");
    const CliRun r = Render({"-o", dir.filePath("d.png")}, TestDataRoot(), {}, env);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("d.png")));

    const CliRun custom = Render({"--target", "printer", "--format", "pdf", "--page", "Custom", "-o", dir.filePath("c.pdf")});
    EXPECT_EQ(custom.status, 2);
    EXPECT_TRUE(custom.err.contains("Custom")) << custom.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("c.pdf")));
}

TEST(RenderCli, BrokenDataFilesAreNamedWithThePathTriedAndTheReason)
{
    const struct {
        const char* file;
        std::function<void(const QString&)> spoil;
        const char* problem;
    } cases[] = {
        {"IDOKEIDO.DAT", [](const QString& f) { QFile(f).open(QIODevice::WriteOnly | QIODevice::Truncate); },
         "市町村の行がありません"},
        {"KOSEI.DAT", [](const QString& f) { QFile::remove(f); QDir().mkdir(f); }, "通常のファイルではありません (フォルダー)"},
        {"MILKYWAY.DAT", [](const QString& f) { QFile::remove(f); ::mkfifo(QFile::encodeName(f).constData(), 0600); },
         "通常のファイルではありません (FIFO)"},
        {"SEIZA.DAT", [](const QString& f) { QFile::remove(f); }, "ファイルがありません"},
    };
    for (const auto& c : cases) {
        // The renderer beside a DATA/ of its own, as in a build tree.
        QTemporaryDir work;
        const QString program = CopyRenderer(work.path(), QStringLiteral("bin"));
        CopyData(work.filePath(QStringLiteral("bin/DATA")));
        const QString spoiled = work.filePath(QString("bin/DATA/") + c.file);
        c.spoil(spoiled);
        // The preview and the kit's file, whose data are both read while the toolkit starts.
        for (const QStringList& output : {QStringList{"-o", work.filePath("d.png")},
                                          QStringList{"--sheets", "both", "--cover", "-o", work.filePath("d.pdf")}}) {
            const CliRun r = Render(QStringList{"--set", "showMilkyWay=1"} + output, work.path(), program, WithoutDataVariable());
            EXPECT_EQ(r.status, 1) << c.file << " " << output.join(' ').toStdString();
            EXPECT_TRUE(r.err.contains(spoiled) && r.err.contains(QString::fromUtf8(c.problem))) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(output.back())) << output.back().toStdString();
        }
    }
}

TEST(RenderCli, ARasterSheetBeyondTheMemoryAvailableIsDrawnInBands)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    // 512 MiB of data for the process; a 12 cm sheet at 1200 dpi, (709 + 5670 + 5) * 2
    // = 12768 pixels square, needs 622 MiB whole but one band of 128 MiB at a time.
    QTemporaryDir dir;
    const CliRun r = Render({"--target", "printer", "--format", "png", "--dpi", "1200", "--set", "radiusCm=12", "-o",
                             dir.filePath("big.png")},
                            TestDataRoot(), [] {
                                struct rlimit r {};
                                ::getrlimit(RLIMIT_DATA, &r);
                                r.rlim_cur = rlim_t{512} << 20;
                                ::setrlimit(RLIMIT_DATA, &r);
                            });
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QImageReader(dir.filePath("big-1.png")).size(), QSize(12768, 12768));
#endif
}

// The data is found from the program, never from the working folder: in the share folder
// of its install, beside it, or in the folder SORANOWA_DATA_DIR names, in that order.
TEST(RenderCli, FindsItsDataFromWhereItIsInstalled)
{
    QTemporaryDir dir, work, elsewhere;
    ASSERT_TRUE(QDir(work.path()).mkdir("DATA")); // an empty DATA/ in the working folder is not read
    const QString installed = CopyRenderer(dir.path(), QStringLiteral("usr/bin"));
    CopyData(dir.filePath(QStringLiteral("usr/share/soranowa/DATA")));
    const QString beside = CopyRenderer(dir.path(), QStringLiteral("build"));
    CopyData(dir.filePath(QStringLiteral("build/DATA")));
    const QString bare = CopyRenderer(dir.path(), QStringLiteral("bare"));
    CopyData(elsewhere.filePath(QStringLiteral("DATA")));
    QProcessEnvironment named = WithoutDataVariable();
    named.insert(QString::fromLatin1(kDataDirVariable), elsewhere.path());

    struct Case {
        const char* what;
        QString program;
        QProcessEnvironment env;
        int status;
    };
    const Case cases[] = {
        {"share folder", installed, WithoutDataVariable(), 0},
        {"beside the program", beside, WithoutDataVariable(), 0},
        {"named by the variable", bare, named, 0},
        {"nowhere", bare, WithoutDataVariable(), 1},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.program.isEmpty()) << c.what;
        const QString out = work.filePath(QString::fromLatin1(c.what) + QStringLiteral(".png"));
        const CliRun r = Render({"-o", out}, work.path(), c.program, c.env);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err.toStdString();
        EXPECT_EQ(QFile::exists(out), c.status == 0) << c.what;
        if (c.status != 0) {
            EXPECT_TRUE(r.err.contains(QStringLiteral("DATA/ が見つかりません"))) << r.err.toStdString();
        }
    }
}

TEST(RenderCli, VersionAndTheOldSpellingOfTheSheetChoice)
{
    const CliRun v = Render({"--version"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, QStringLiteral("soranowa-render %1\n").arg(QString::fromLatin1(kVersion)));

    QTemporaryDir dir;
    const CliRun now = Render({"--sheets", "southern", "-o", dir.filePath("now.trace")});
    const CliRun old = Render({"--version", "southern", "-o", dir.filePath("old.trace")});
    const CliRun inlined = Render({"--version=southern", "-o", dir.filePath("inlined.trace")});
    ASSERT_EQ(now.status, 0) << now.err.toStdString();
    ASSERT_EQ(old.status, 0) << old.err.toStdString();
    ASSERT_EQ(inlined.status, 0) << inlined.err.toStdString();
    EXPECT_TRUE(now.err.isEmpty()) << now.err.toStdString();
    EXPECT_TRUE(old.err.contains(QStringLiteral("--sheets southern"))) << old.err.toStdString();
    EXPECT_EQ(Read(dir.filePath("old.trace")), Read(dir.filePath("now.trace")));
    EXPECT_EQ(Read(dir.filePath("inlined.trace")), Read(dir.filePath("now.trace")));
    // The southern disc alone: it differs from the default all-sky one.
    const CliRun allSky = Render({"-o", dir.filePath("allsky.trace")});
    ASSERT_EQ(allSky.status, 0);
    EXPECT_NE(Read(dir.filePath("allsky.trace")), Read(dir.filePath("now.trace")));
}

// Without a face it draws with, the renderer names the package and draws nothing.
TEST(RenderCli, AMissingFontIsNamedAndNothingIsDrawn)
{
    QTemporaryDir dir;
    struct Case {
        const char* fontDirs;
        QStringList named, notNamed;
    };
    const Case cases[] = {
        {"/usr/share/fonts/truetype/dejavu", {"fonts-ipafont-gothic", "fonts-kouzan-mouhitsu"}, {}},
        {"/usr/share/fonts/truetype/dejavu /usr/share/fonts/opentype/ipafont-gothic", {"fonts-kouzan-mouhitsu"},
         {"fonts-ipafont-gothic"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString conf = dir.filePath(QStringLiteral("fonts%1.conf").arg(++n));
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<fontconfig>");
        for (const QString& d : QString::fromLatin1(c.fontDirs).split(' '))
            f.write(("<dir>" + d + "</dir>").toUtf8());
        f.write(("<cachedir>" + dir.filePath("cache") + "</cachedir></fontconfig>\n").toUtf8());
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
        const QString out = dir.filePath(QStringLiteral("x%1.png").arg(n));
        const CliRun r = Render({"-o", out}, TestDataRoot(), SORANOWA_RENDER, env);
        EXPECT_EQ(r.status, 1) << c.fontDirs;
        EXPECT_FALSE(QFile::exists(out)) << c.fontDirs;
        for (const QString& p : c.named)
            EXPECT_TRUE(r.err.contains(p)) << c.fontDirs << ": " << r.err.toStdString();
        for (const QString& p : c.notNamed)
            EXPECT_FALSE(r.err.contains(p)) << c.fontDirs << ": " << r.err.toStdString();
    }
}

} // namespace sn

namespace sn {

// The command reads the municipalities of the prefectures its settings can choose
// only; the place it draws is the whole table's, however the settings reach it.
TEST(RenderCli, TheCoverNamesThePlaceTheSettingsChoose)
{
    const Places places = LoadPlaces();
    const struct {
        QStringList sets;
        int p, m;
    } cases[] = {
        {{}, 25, 11},
        {{"--set", "prefectureNo=1", "--set", "municipalityNo=3"}, 1, 3},
        {{"--set", "prefectureNo=2", "--set", "prefectureNo=47"}, 47, 1},
        {{"--set", "prefectureNo=013", "--set", "municipalityNo=2"}, 13, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sets.join(' ').toStdString());
        QTemporaryDir dir;
        const CliRun r = Render(QStringList{"--cover", "-o", dir.filePath("c.trace")} + c.sets);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QString trace = Read(dir.filePath("c.trace"));
        const std::string place = PrefectureName(places.table, c.p) + MunicipalityName(places.table, c.p, c.m) + "用";
        EXPECT_TRUE(trace.contains(QString::fromStdString("\"" + place + "\""))) << place;
        EXPECT_TRUE(trace.contains(QString::fromStdString("\"(" + CoordText(places.raw, c.p, c.m) + ")\"")));
    }
}

} // namespace sn

namespace sn {

// A kit for every municipality of the table, one PDF each, named by prefecture and
// municipality. A place whose file cannot be written is told and the others are
// still written; the run then ends with 1.
TEST(RenderCli, AllPlacesWritesAKitPerMunicipalityAndGoesOnPastAFailure)
{
    QTemporaryDir dir;
    const QString exe = CopyRenderer(dir.path(), QStringLiteral("bin"));
    ASSERT_FALSE(exe.isEmpty());
    CopyData(dir.filePath("bin/DATA"));
    {
        // Hokkaido's row and two municipalities, Okinawa's row and two: four places.
        QFile places(dir.filePath("bin/DATA/IDOKEIDO.DAT"));
        ASSERT_TRUE(places.open(QIODevice::WriteOnly | QIODevice::Truncate));
        places.write(PlaceLines({1, 47}, 3));
    }
    const QString out = dir.filePath("kits");
    const QString blocked = "01-002_北海道札幌市中央区.pdf";
    ASSERT_TRUE(QDir().mkpath(QDir(out).filePath(blocked))); // a folder where the file would go
    const CliRun r =
        Render({"--sheets", "both", "--cover", "--page", "A4", "--dpi", "300", "--all-places", out}, dir.path(), exe);
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("北海道札幌市中央区: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("4/4 市町村")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("4 市町村のうち 1 を書けませんでした")) << r.err.toStdString();
    const QStringList written = {"01-001_北海道札幌市.pdf", "47-001_沖縄県那覇市.pdf", "47-002_沖縄県宜野湾市.pdf"};
    QStringList expected = written;
    expected << blocked;
    expected.sort();
    EXPECT_EQ(Entries(out), expected); // nothing half written is left
    for (const QString& name : written) {
        SCOPED_TRACE(name.toStdString());
        const QString file = QDir(out).filePath(name);
        EXPECT_TRUE(r.out.contains(file));
        // Both versions' disc and cover, then the guide page; the cover names the place.
        EXPECT_TRUE(PdfInfo(file).contains(QRegularExpression("Pages: +5\n")));
        QProcess text;
        text.start("pdftotext", {file, "-"});
        text.waitForFinished();
        const QString place = name.mid(7, name.size() - 7 - 4);
        EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(place + "用")) << place.toStdString();
    }

    // Its own output is the folder.
    for (const QStringList& args : {QStringList{"--all-places", out, "-o", "x.pdf"},
                                    QStringList{"--all-places", out, "--format", "png"},
                                    QStringList{"--all-places", out, "--at", "2026-01-15T20:00"}}) {
        const CliRun refused = Render(args, dir.path(), exe);
        EXPECT_EQ(refused.status, 2) << args.join(' ').toStdString();
    }
}

} // namespace sn

namespace sn {

namespace {

// The --set lines of an own place at municipality m of prefecture p, named as the
// cover names it, at the table's coordinates to the last bit.
QStringList OwnPlaceAt(const Places& places, int p, int m)
{
    const PlaceEntry& place = PlaceAt(places.table, p, m);
    const auto exact = [](double v) { return QString::number(v, 'g', 17); };
    return {"--set", "ownPlace=1",
            "--set", QString::fromStdString("ownPlaceName=" + PrefectureName(places.table, p) + place.name),
            "--set", "ownLatitude=" + exact(place.latitude),
            "--set", "ownLongitude=" + exact(place.longitude)};
}

// The number of the municipality `name` in prefecture p; 0 when it has none.
int MunicipalityNamed(const Places& places, int p, const std::string& name)
{
    for (int m = 1; m <= MunicipalityCount(places.table, p); ++m)
        if (MunicipalityName(places.table, p, m) == name)
            return m;
    return 0;
}

// The first line where two traces part, less the lines that hold any of `words`:
// both lines with their number, or empty when none.
std::string FirstDifference(const QString& a, const QString& b, const QStringList& words = {})
{
    const auto kept = [&words](const QString& text) {
        QStringList out;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (std::none_of(words.begin(), words.end(), [&](const QString& w) { return line.contains(w); }))
                out << line;
        return out;
    };
    const QStringList x = kept(a), y = kept(b);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const QString l = i < x.size() ? x[i] : QStringLiteral("（なし）"), r = i < y.size() ? y[i] : QStringLiteral("（なし）");
        if (l != r)
            return QStringLiteral("%1:\n%2\n%3").arg(i + 1).arg(l, r).toStdString();
    }
    return {};
}

} // namespace

// An own place at a municipality's coordinates, named as its cover names it, is that
// municipality's drawing: every sheet's trace byte for byte (the extreme places of the
// table and the longest name among them). On the kit's pages only what names the
// municipality differs: the job names (the municipality without its prefecture) and
// the lines that name it; a name with kanji beyond the fourth grade's carries its
// reading there, which an own place has not.
TEST(RenderCli, AnOwnPlaceDrawsAsTheMunicipalityAtItsCoordinates)
{
    const Places places = LoadPlaces();
    const struct {
        int p;
        const char* name;
    } places_[] = {{25, "高島市"}, {1, "稚内市"}, {1, "根室市"}, {47, "与那国町"}, {14, "横浜市保土ケ谷区"}};
    for (const auto& named : places_) {
        const std::string name = named.name;
        SCOPED_TRACE(name);
        const struct {
            int p, m;
        } c{named.p, MunicipalityNamed(places, named.p, name)};
        ASSERT_NE(c.m, 0);
        QTemporaryDir dir;
        const QStringList municipality = {"--set", QStringLiteral("prefectureNo=%1").arg(c.p), "--set",
                                          QStringLiteral("municipalityNo=%1").arg(c.m)};
        // The Milky Way's dots are random, drawn anew each time: left off.
        const QStringList sheets = {"--sheets", "both", "--cover", "--set", "showRaLines=1"};
        ASSERT_EQ(Render(sheets + municipality + QStringList{"-o", dir.filePath("m.trace")}).status, 0);
        const CliRun own = Render(sheets + OwnPlaceAt(places, c.p, c.m) + QStringList{"-o", dir.filePath("o.trace")});
        ASSERT_EQ(own.status, 0) << own.err.toStdString();
        const QString drawn = Read(dir.filePath("m.trace"));
        ASSERT_TRUE(drawn.contains(QString::fromStdString(name + "用\"")));
        EXPECT_EQ(FirstDifference(drawn, Read(dir.filePath("o.trace"))), "");

        const QStringList kit = {"--target", "printer", "--sheets", "both", "--cover", "--page", "A4"};
        ASSERT_EQ(Render(kit + municipality + QStringList{"-o", dir.filePath("mk.trace")}).status, 0);
        ASSERT_EQ(Render(kit + OwnPlaceAt(places, c.p, c.m) + QStringList{"-o", dir.filePath("ok.trace")}).status, 0);
        const QString a = Read(dir.filePath("mk.trace")), b = Read(dir.filePath("ok.trace"));
        const QString reading = QString::fromStdString(PlaceAt(places.table, c.p, c.m).extraText);
        if (MarkedName(name, reading.toStdString()) != name) {
            // Runs part around the municipality's reading, which the own place has not.
            EXPECT_TRUE(a.contains("\"" + reading + "\""));
            EXPECT_FALSE(b.contains(reading));
            continue;
        }
        const QStringList naming = {QStringLiteral("document "), QString::fromStdString(name)};
        EXPECT_NE(a, b);
        EXPECT_EQ(FirstDifference(a, b, naming), "");
    }
}

// A place that cannot be drawn is refused before anything is written, with the
// field and its limit.
TEST(RenderCli, AnOwnPlaceOutsideItsLimitsIsRefusedWithTheFieldAndTheLimit)
{
    const QStringList place = {"--set", "ownPlace=1", "--set", "ownPlaceName=校庭"};
    const QStringList both = place + QStringList{"--set", "ownLatitude=35", "--set", "ownLongitude=136"};
    const struct {
        QStringList sets;
        const char* said;
    } cases[] = {
        {place + QStringList{"--set", "ownLatitude=23.9"}, "ownLatitude: 「23.9」 は範囲（24.0〜46.0 度）の外です"},
        {place + QStringList{"--set", "ownLongitude=146.01"}, "ownLongitude: 「146.01」 は範囲（122.5〜146.0 度）の外です"},
        {place + QStringList{"--set", "ownLatitude=3.5e1"}, "ownLatitude: 「3.5e1」 は度の数ではありません"},
        {place + QStringList{"--set", "ownLongitude=nan"}, "ownLongitude: 「nan」 は度の数ではありません"},
        {place + QStringList{"--set", "ownLatitude=35"}, "ownLongitude: 「」 は度の数ではありません"},
        {QStringList{"--set", "ownPlace=1", "--set", "ownLatitude=35", "--set", "ownLongitude=136"},
         "ownPlaceName: 名前がありません（1〜12 文字"},
        {both + QStringList{"--set", "ownPlaceName=ながはま小学校の校庭です。"}, "13 文字です。盤に入るのは 12 文字までです"},
        {both + QStringList{"--set", "ownPlaceName=𠮷野小"}, "ownPlaceName: 「𠮷」 は盤に印刷できない文字です"},
        {both + QStringList{"--set", "ownPlaceName=校庭\t1"}, "ownPlaceName: 「校庭\\x091」 に制御文字があります"},
        {both + QStringList{"--set", "ownPlaceName={星|ほし}台"}, "ownPlaceName: 「{」 は名前に使えません"},
        {both + QStringList{"--all-places", "kits"}, "ownPlace=1 とは使えません"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const CliRun r = Render(c.sets.contains("--all-places") ? c.sets
                                                               : c.sets + QStringList{"-o", dir.filePath("x.trace")},
                                dir.path());
        EXPECT_EQ(r.status, 2) << c.sets.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
    // Full-width digits as an input method types them, and the limits themselves, draw.
    QTemporaryDir dir;
    const CliRun r = Render(place + QStringList{"--set", "ownLatitude=２４．０", "--set", "ownLongitude=146", "--cover",
                                                "-o", dir.filePath("x.trace")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(Read(dir.filePath("x.trace")).contains("\"(E146°00′00.0″N24°00′00.0″)\""));
}

} // namespace sn
