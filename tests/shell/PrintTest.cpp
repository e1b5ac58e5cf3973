// The real print path: both versions with the cover, from the main window's print
// command to the CUPS queue "PDF" (cups-pdf), four jobs, four PDFs whose circles have
// the requested size. Runs when scripts/cups-test-printer.sh has set the queue up.
#include "ShellFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace sn::test {

namespace {

constexpr int kDpi = 150; // pdftoppm resolution for the measurements
constexpr double kMmPerInch = 25.4;
constexpr double kToleranceMm = 0.5; // three pixels at 150 dpi: pen width and antialiasing
constexpr int kRadiusCm = 6;
// Grey levels below this are ink: thin printer lines come out light grey when
// rendered at a lower resolution than they were drawn at.
constexpr int kInkLevel = 200;
constexpr double kMarginMm = 15;     // the 1.5 cm band of the date and hour rings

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

} // namespace

TEST(Print, BothVersionsWithTheCoverGiveFourPdfsOfTheRightSize)
{
    if (QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull())
        GTEST_SKIP() << "no CUPS queue \"PDF\" (scripts/cups-test-printer.sh start)";
    const QString out = OutFolder();
    ASSERT_TRUE(QFileInfo(out).isDir()) << out.toStdString();
    const QStringList before = Pdfs(out);

    MainFixture f;
    ASSERT_TRUE(f.window->Printers().Choose(QStringLiteral("PDF")));
    f.Find<QCheckBox>("Check9")->click(); // southern version too
    f.Find<QCheckBox>("Check5")->click(); // with the cover sheet
    f.Select("ComboR", kRadiusCm - 5);
    f.prompter.answers = {true};
    f.window->PrintCommand();
    EXPECT_EQ(f.prompter.questions, QStringList{QStringLiteral("印刷しますか？")});
    ASSERT_TRUE(f.prompter.notices.isEmpty()) << f.prompter.notices.join("|").toStdString();

    // cups-pdf writes each job about half a second after it arrives.
    QStringList fresh;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        fresh.clear();
        for (const QString& pdf : Pdfs(out))
            if (!before.contains(pdf))
                fresh << pdf;
        if (fresh.size() >= 4)
            break;
        QTest::qWait(250);
    }
    ASSERT_EQ(fresh.size(), 4) << fresh.join(" ").toStdString();
    std::sort(fresh.begin(), fresh.end(), [](const QString& a, const QString& b) { return JobNumber(a) < JobNumber(b); });
    QTest::qWait(1000); // let the last file be complete

    // Order: all-sky disc, all-sky cover, southern disc, southern cover.
    const double r = kRadiusCm * 10.0;
    for (int i = 0; i < 4; ++i) {
        const bool disc = i % 2 == 0;
        SCOPED_TRACE(fresh[i].toStdString());
        const Page page = Render(QDir(out).filePath(fresh[i]));
        ASSERT_GT(page.width, 0);
        const Ink ink = InkBox(page);
        ASSERT_GE(ink.right, 0) << "blank page";
        const double cx = (ink.left + ink.right) / 2.0, cy = (ink.top + ink.bottom) / 2.0;
        // The cut circle: R + margin around the disc, R around the cover.
        const double cut = disc ? r + kMarginMm : r;
        EXPECT_NEAR(Mm(ink.right - ink.left + 1) / 2, cut, kToleranceMm);
        EXPECT_NEAR(Mm(ink.bottom - ink.top + 1) / 2, cut, kToleranceMm);
        if (disc)
            EXPECT_TRUE(InkAtRadius(page, cx, cy, r)) << "no disc outline at R";
        else
            EXPECT_TRUE(InkAtRadius(page, cx, cy, r - kMarginMm)) << "no hour ring's inner circle at R - margin";
    }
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
    const QStringList before = Pdfs(out);
    MainFixture f;
    f.prompter.answers = {false};
    f.window->PrintCommand();
    EXPECT_EQ(f.prompter.questions, QStringList{QStringLiteral("印刷しますか？")});
    EXPECT_EQ(f.window->Context().discRadius, 0);
    QTest::qWait(1500);
    EXPECT_EQ(Pdfs(out), before);
}

} // namespace sn::test
