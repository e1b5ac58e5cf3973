// The real print path: both versions with the cover, from the main window's print
// command to the CUPS queue "PDF" (cups-pdf), one job a sheet (after the guide page),
// on a page with margins. Runs when scripts/cups-test-printer.sh has set the queue up.
// Other runs may print to the same queue at the same time: this run's jobs carry its
// mark in the place's name, and every wait polls the queue or the output folder.
#include "ShellFixture.h"

#include "core/SettingsFields.h"
#include "core/Units.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <cmath>

namespace sn::test {

namespace {

constexpr int kDpi = 150; // pdftoppm resolution for the measurements
constexpr double kToleranceMm = 0.5; // three pixels at 150 dpi: pen width and antialiasing
constexpr int kRadiusCm = 6;
// Grey levels below this are ink: thin printer lines come out light grey when
// rendered at a lower resolution than they were drawn at.
constexpr int kInkLevel = 200;
constexpr double kMarginMm = 15;     // the 1.5 cm band of the date and hour rings
// How long a job may take through cupsd and cups-pdf: about half a second each on an
// idle machine, many times that when the machine is shared.
constexpr int kQueueTimeoutMs = 120000;
constexpr int kPollMs = 100;

// This run's mark, in the name of every job it prints.
QString RunMark() { return QStringLiteral("試験%1").arg(QCoreApplication::applicationPid()); }

// The fixture's places, the municipalities of the start-up prefecture marked with this
// run's mark (the job names carry the municipality's name).
Places MarkedPlaces()
{
    Places places = FixturePlaces();
    std::vector<PlaceEntry>& rows = places.table[static_cast<std::size_t>(kInitialPrefectureNo)];
    for (std::size_t m = 1; m < rows.size(); ++m) // row 0 is the prefecture's own
        if (!rows[m].name.empty())
            rows[m].name += RunMark().toStdString();
    return places;
}

QString OutFolder()
{
    const QString env = qEnvironmentVariable("SORANOWA_PDF_OUT");
    return env.isEmpty() ? QStringLiteral("/tmp/soranowa-cups-pdf") : env;
}

QStringList Pdfs(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

int JobNumber(const QString& file)
{
    static const QRegularExpression re(QStringLiteral("job_(\\d+)"));
    const QRegularExpressionMatch m = re.match(file);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct Page {
    int width = 0, height = 0;
    QByteArray gray;
    bool Dark(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && quint8(gray[y * width + x]) < kInkLevel;
    }
};

// The first page of a PDF as 8-bit grey at kDpi.
Page Render(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                        QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf});
    p.waitForFinished(60000);
    const QByteArray pgm = p.readAllStandardOutput();
    Page page;
    // "P5\n<w> <h>\n255\n" then the pixels.
    static const QRegularExpression header(QStringLiteral("^P5\\s+(\\d+)\\s+(\\d+)\\s+255\\s"));
    const QRegularExpressionMatch m = header.match(QString::fromLatin1(pgm.left(64)));
    if (!m.hasMatch())
        return page;
    page.width = m.captured(1).toInt();
    page.height = m.captured(2).toInt();
    page.gray = pgm.mid(m.capturedLength(0));
    if (page.gray.size() < page.width * page.height)
        page.width = page.height = 0;
    return page;
}

struct Ink {
    int left = INT32_MAX, right = -1, top = INT32_MAX, bottom = -1;
};

Ink InkBox(const Page& page)
{
    Ink ink;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.Dark(x, y)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

double Mm(double pixels) { return pixels / kDpi * kMmPerInch; }

// Is there ink on the centre row at `radiusMm` left and right of the centre?
bool InkAtRadius(const Page& page, double cx, double cy, double radiusMm)
{
    const double r = radiusMm / kMmPerInch * kDpi;
    const int tol = static_cast<int>(std::ceil(kToleranceMm / kMmPerInch * kDpi));
    const int y = static_cast<int>(std::lround(cy));
    bool left = false, right = false;
    for (int d = -tol; d <= tol; ++d) {
        left = left || page.Dark(static_cast<int>(std::lround(cx - r)) + d, y);
        right = right || page.Dark(static_cast<int>(std::lround(cx + r)) + d, y);
    }
    return left && right;
}

// The title a job arrived under, as the PDF's /Title literal string (cups-pdf writes
// the job name's UTF-8 bytes as octal escapes).
QString JobTitle(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    const qsizetype at = data.indexOf("/Title");
    if (at < 0)
        return {};
    qsizetype i = data.indexOf('(', at);
    QByteArray bytes;
    int depth = 0;
    for (++i; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\\' && i + 1 < data.size()) {
            const char n = data[++i];
            if (n >= '0' && n <= '7') {
                int v = 0;
                for (int k = 0; k < 3 && i < data.size() && data[i] >= '0' && data[i] <= '7'; ++k, ++i)
                    v = v * 8 + (data[i] - '0');
                --i;
                bytes += char(v);
            } else {
                bytes += n;
            }
        } else if (c == '(') {
            ++depth;
            bytes += c;
        } else if (c == ')') {
            if (depth-- == 0)
                break;
            bytes += c;
        } else {
            bytes += c;
        }
    }
    return QString::fromUtf8(bytes);
}

// A PDF written to its end (cups-pdf writes the file in place).
bool Complete(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    f.seek(f.size() - 16);
    return f.read(16).contains("%%EOF");
}

// The PDFs of `folder` that arrived under this run's job names.
QStringList OwnPdfs(const QString& folder)
{
    QStringList own;
    for (const QString& pdf : Pdfs(folder))
        if (JobTitle(QDir(folder).filePath(pdf)).contains(RunMark()))
            own << pdf;
    return own;
}

// The queue's jobs not yet finished, by id ("PDF-123").
QStringList PendingJobs()
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"),
                                      QStringLiteral("PDF")});
    p.waitForFinished(10000);
    QStringList ids;
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const QString id = line.section(QLatin1Char(' '), 0, 0); !id.isEmpty())
            ids << id;
    return ids;
}

// Waits until every job the queue holds now has finished, so whatever was sent before
// has been written; false at the time-out.
bool DrainQueue()
{
    QStringList pending = PendingJobs();
    QElapsedTimer clock;
    clock.start();
    while (!pending.isEmpty() && clock.elapsed() < kQueueTimeoutMs) {
        QTest::qWait(kPollMs);
        const QStringList now = PendingJobs();
        pending.removeIf([&now](const QString& id) { return !now.contains(id); });
    }
    return pending.isEmpty();
}

// Runs the print command (answering yes) and waits for its `count` PDFs, each written
// to its end, in job order.
QStringList PrintAndCollect(MainFixture& f, int count)
{
    const QString out = OutFolder();
    const QStringList before = OwnPdfs(out);
    f.prompter.answers = {true};
    f.window->PrintCommand();
    QStringList fresh;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kQueueTimeoutMs) {
        fresh.clear();
        bool complete = true;
        for (const QString& pdf : OwnPdfs(out))
            if (!before.contains(pdf)) {
                fresh << pdf;
                complete = complete && Complete(QDir(out).filePath(pdf));
            }
        if (fresh.size() >= count && complete)
            break;
        QTest::qWait(kPollMs);
    }
    std::sort(fresh.begin(), fresh.end(), [](const QString& a, const QString& b) { return JobNumber(a) < JobNumber(b); });
    for (QString& pdf : fresh)
        pdf = QDir(out).filePath(pdf);
    return fresh;
}

} // namespace

// A printer whose page has margins (uneven, so a swapped axis shows): the drawing
// origin is the printable area's corner, so every sheet must come out centred on the
// paper and every mark, guide included, inside the imageable area.
TEST(Print, SheetsAreCentredOnThePaperAndInsideTheImageableArea)
{
    if (QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull())
        GTEST_SKIP() << "no CUPS queue \"PDF\" (scripts/cups-test-printer.sh start)";
    ASSERT_TRUE(QFileInfo(OutFolder()).isDir()) << OutFolder().toStdString();

    MainFixture f(MarkedPlaces());
    ASSERT_TRUE(f.window->Printers().Choose(QStringLiteral("PDF")));
    QPrinter* printer = f.window->Printers().Current();
    ASSERT_NE(printer, nullptr);
    const QMarginsF margins(8, 12, 10, 14); // mm: left, top, right, bottom
    printer->setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(printer->setPageMargins(margins, QPageLayout::Millimeter));
    constexpr double kPaperW = 210, kPaperH = 297;
    f.Find<QCheckBox>("Check9")->click(); // southern version too
    f.Find<QCheckBox>("Check5")->click(); // with the cover sheet
    f.Select("ComboR", kRadiusCm - 5);

    auto insideImageable = [&](const Page& page, const Ink& ink) {
        EXPECT_GE(Mm(ink.left), margins.left() - kToleranceMm);
        EXPECT_GE(Mm(ink.top), margins.top() - kToleranceMm);
        EXPECT_GE(Mm(page.width - 1 - ink.right), margins.right() - kToleranceMm);
        EXPECT_GE(Mm(page.height - 1 - ink.bottom), margins.bottom() - kToleranceMm);
    };

    // The sheets alone: the ink is the cut circle, centred on the paper.
    f.Find<QCheckBox>("CheckKumitate")->click();
    const QStringList plain = PrintAndCollect(f, 4);
    ASSERT_EQ(f.prompter.questions.size(), 1);
    EXPECT_TRUE(f.prompter.questions.front().startsWith(QStringLiteral("印刷しますか？")));
    ASSERT_TRUE(f.prompter.notices.isEmpty()) << f.prompter.notices.join("|").toStdString();
    ASSERT_EQ(plain.size(), 4) << plain.join(" ").toStdString();
    const double r = kRadiusCm * 10.0;
    for (int i = 0; i < 4; ++i) {
        const bool disc = i % 2 == 0; // all-sky disc, all-sky cover, southern disc, southern cover
        SCOPED_TRACE(plain[i].toStdString());
        const Page page = Render(plain[i]);
        ASSERT_GT(page.width, 0);
        EXPECT_NEAR(Mm(page.width), kPaperW, 1.0);
        EXPECT_NEAR(Mm(page.height), kPaperH, 1.0);
        const Ink ink = InkBox(page);
        ASSERT_GE(ink.right, 0) << "blank page";
        insideImageable(page, ink);
        const double cx = (ink.left + ink.right) / 2.0, cy = (ink.top + ink.bottom) / 2.0;
        EXPECT_NEAR(Mm(cx), kPaperW / 2, kToleranceMm);
        EXPECT_NEAR(Mm(cy), kPaperH / 2, kToleranceMm);
        // The cut circle: R + margin around the disc, R around the cover.
        const double cut = disc ? r + kMarginMm : r;
        EXPECT_NEAR(Mm(ink.right - ink.left + 1) / 2, cut, kToleranceMm);
        EXPECT_NEAR(Mm(ink.bottom - ink.top + 1) / 2, cut, kToleranceMm);
        if (disc)
            EXPECT_TRUE(InkAtRadius(page, cx, cy, r)) << "no disc outline at R";
        else
            EXPECT_TRUE(InkAtRadius(page, cx, cy, r - kMarginMm)) << "no hour ring's inner circle at R - margin";
    }

    // With the guide: a fifth job, every mark still inside, each job under its name.
    f.Find<QCheckBox>("CheckKumitate")->click();
    f.prompter.questions.clear();
    const QStringList guided = PrintAndCollect(f, 5);
    ASSERT_TRUE(f.prompter.notices.isEmpty()) << f.prompter.notices.join("|").toStdString();
    ASSERT_EQ(guided.size(), 5) << guided.join(" ").toStdString();
    // The guide page is the first job: a class reads it before it cuts.
    const QString names[] = {QStringLiteral("ソラノワ舎 組み立て案内 "), QStringLiteral("ソラノワ舎 星の盤 全天用 "),
                             QStringLiteral("ソラノワ舎 星野窓の盤 全天用 "), QStringLiteral("ソラノワ舎 星の盤 南天用 "),
                             QStringLiteral("ソラノワ舎 星野窓の盤 南天用 ")};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(guided[i].toStdString());
        EXPECT_TRUE(JobTitle(guided[i]).contains(names[i])) << JobTitle(guided[i]).toStdString();
        const Page page = Render(guided[i]);
        ASSERT_GT(page.width, 0);
        const Ink ink = InkBox(page);
        ASSERT_GE(ink.right, 0) << "blank page";
        insideImageable(page, ink);
        if (i > 0) { // the marks reach beyond the cut circle, towards the top and bottom
            EXPECT_GT(Mm(ink.bottom - ink.top), 2 * (r + kMarginMm) + 10);
        }
    }
}

TEST(Print, ASheetThePaperCannotHoldIsToldAndNothingIsSent)
{
    if (QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull())
        GTEST_SKIP() << "no CUPS queue \"PDF\" (scripts/cups-test-printer.sh start)";
    const QStringList before = OwnPdfs(OutFolder());
    MainFixture f(MarkedPlaces());
    ASSERT_TRUE(f.window->Printers().Choose(QStringLiteral("PDF")));
    f.window->Printers().Current()->setPageSize(QPageSize(QPageSize::A4));
    f.Select("ComboR", 12 - 5);
    f.prompter.answers = {true};
    f.window->PrintCommand();
    EXPECT_TRUE(f.prompter.questions.isEmpty()); // told before asking
    ASSERT_EQ(f.prompter.notices.size(), 1);
    EXPECT_TRUE(f.prompter.notices.front().startsWith(QStringLiteral("星野半径 12 cm の盤は A4 に入りません。A3 を選ぶか")))
        << f.prompter.notices.front().toStdString();
    ASSERT_TRUE(DrainQueue());
    EXPECT_EQ(OwnPdfs(OutFolder()), before);
}

// The question says what would go where; the status line then says what went.
TEST(Print, TheQuestionNamesPrinterPaperSheetsAndCopies)
{
    if (QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull())
        GTEST_SKIP() << "no CUPS queue \"PDF\" (scripts/cups-test-printer.sh start)";
    MainFixture f(MarkedPlaces());
    ASSERT_TRUE(f.window->Printers().Choose(QStringLiteral("PDF")));
    QPrinter* printer = f.window->Printers().Current();
    // The queue's own paper is the first one.
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPrinterInfo::printerInfo(QStringLiteral("PDF")).defaultPageSize().id());
    printer->setPageSize(QPageSize(QPageSize::A3));
    printer->setCopyCount(2);
    struct Case {
        std::vector<const char*> clicks; // from the initial panel: all-sky, guide
        int sheets;
    };
    const Case cases[] = {
        {{}, 2},                   // the all-sky disc and the guide page
        {{"Check5"}, 3},           // and its cover
        {{"Check9"}, 5},           // and both southern sheets
        {{"CheckKumitate"}, 4},    // without the guide page
    };
    for (const Case& c : cases) {
        for (const char* name : c.clicks)
            f.Find<QCheckBox>(name)->click();
        f.prompter.questions.clear();
        f.prompter.answers = {false};
        f.window->PrintCommand();
        ASSERT_EQ(f.prompter.questions.size(), 1);
        EXPECT_EQ(f.prompter.questions.front(),
                  QStringLiteral("印刷しますか？\nPDF に %1 枚（用紙 A3、各 2 部）").arg(c.sheets));
    }
    printer->setCopyCount(1);
    f.Select("ComboR", 0); // 5 cm: small jobs
    const QStringList sent = PrintAndCollect(f, 4); // waits for them, so no later test sees them arrive
    EXPECT_EQ(f.window->statusBar()->currentMessage(), QStringLiteral("PDF に 4 枚（用紙 A3、各 1 部）を送りました"));
    EXPECT_TRUE(f.prompter.notices.isEmpty());
    EXPECT_GE(sent.size(), 4);
}

TEST(Print, NoAnswerPrintsNothing)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        MainFixture f;
        f.window->PrintCommand();
        EXPECT_TRUE(f.prompter.questions.isEmpty());
        EXPECT_EQ(f.prompter.notices, QStringList{QStringLiteral("プリンタがインストールされていません")});
        return;
    }
    const QString out = OutFolder();
    const QStringList before = OwnPdfs(out);
    MainFixture f(MarkedPlaces());
    f.prompter.answers = {false};
    f.window->PrintCommand();
    ASSERT_EQ(f.prompter.questions.size(), 1);
    EXPECT_TRUE(f.prompter.questions.front().startsWith(QStringLiteral("印刷しますか？")));
    EXPECT_EQ(f.window->Context().discRadius, 0);
    EXPECT_TRUE(f.window->statusBar()->currentMessage().isEmpty());
    ASSERT_TRUE(DrainQueue());
    EXPECT_EQ(OwnPdfs(out), before);
}

} // namespace sn::test
