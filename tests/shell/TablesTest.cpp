// The paper and format tables drive everything that lists or takes a paper or a
// format: every row is taken by soranowa-render's --page and --format (and as the
// output's extension), listed by --help and the man pages, and offered by the export
// dialog (the everyday papers). A row added to a table is checked here without another
// line of test.
#include "ShellFixture.h"

#include "core/PaperSizes.h"
#include "core/Units.h"
#include "render/Kit.h"
#include "shell/gui/Export.h"
#include "shell/output/OutputFormats.h"
#include "shell/output/PaperPage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace sn::test {

namespace {

constexpr int kSmallestRadiusCm = 5;
constexpr double kPagePointsSlack = 0.5; // pdfinfo's rounding of the page size

struct CliRun {
    int status = -1;
    QString out, err;
};

CliRun Render(const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(QStringLiteral(SORANOWA_SOURCE_DIR));
    p.start(QStringLiteral(SORANOWA_RENDER), args);
    p.waitForFinished(60000);
    CliRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The first page's size in points, as poppler reads it.
QSizeF PdfPageSize(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const auto m = size.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QSizeF PaperPoints(const PaperSize& paper)
{
    return {paper.widthMm * kPointsPerMm, paper.heightMm * kPointsPerMm};
}

bool SmallestSheetFits(const PaperSize& paper, bool guide)
{
    const PageArea whole{std::string(paper.name), paper.widthMm, paper.heightMm, 0, 0, paper.widthMm, paper.heightMm};
    return SheetFits(kSmallestRadiusCm, guide, whole);
}

// A written file is of its format: a document starts as the format's files do; a
// printer target's trace ends each sheet with an enddoc line.
bool IsOfFormat(const QString& path, const OutputFormat& f)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (!f.document)
        return bytes.contains("\nenddoc");
    switch (*f.document) {
    case DocumentFormat::Pdf:
        return bytes.startsWith("%PDF-");
    case DocumentFormat::Svg:
        return bytes.startsWith("<?xml") && bytes.contains("<svg");
    case DocumentFormat::Png:
        return bytes.startsWith("\x89PNG");
    case DocumentFormat::Bmp:
        return bytes.startsWith("BM");
    }
    return false;
}

QString Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(PaperTable, NamesAreOneEachAndTheToolkitPagesHaveTheirMeasures)
{
    for (const PaperSize& paper : PaperSizes()) {
        const std::string lower = QString(FromView(paper.name)).toLower().toStdString();
        EXPECT_EQ(PaperNamed(lower), &paper) << lower; // any case, and no other row of that name
        EXPECT_LT(paper.widthMm, paper.heightMm) << paper.name;
        // B6 once came out as ISO's 125 x 176 mm; every size is the table's own.
        const QSizeF mm = PageSizeOf(paper).size(QPageSize::Millimeter);
        EXPECT_NEAR(mm.width(), paper.widthMm, 0.05) << paper.name;
        EXPECT_NEAR(mm.height(), paper.heightMm, 0.05) << paper.name;
    }
    EXPECT_EQ(PaperNamed("Custom"), nullptr);
    EXPECT_EQ(PaperNamed(""), nullptr);
}

TEST(PaperTable, EveryPaperIsTakenByPageAndLaidOutAtItsSize)
{
    QTemporaryDir dir;
    for (const PaperSize& paper : PaperSizes()) {
        const QString name = FromView(paper.name);
        const QString path = dir.filePath(name + QStringLiteral(".pdf"));
        const CliRun r = Render({"--page", name.toLower(), "--no-guide", "--dpi", "100", "--set",
                                 QStringLiteral("radiusCm=%1").arg(kSmallestRadiusCm), "-o", path});
        if (!SmallestSheetFits(paper, false)) {
            // Taken, and refused for the sheet's size, not the name.
            EXPECT_EQ(r.status, 1) << name.toStdString() << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(name + QStringLiteral(" に入りません"))) << r.err.toStdString();
            continue;
        }
        ASSERT_EQ(r.status, 0) << name.toStdString() << r.err.toStdString();
        const QSizeF points = PdfPageSize(path), expected = PaperPoints(paper);
        EXPECT_NEAR(points.width(), expected.width(), kPagePointsSlack) << name.toStdString();
        EXPECT_NEAR(points.height(), expected.height(), kPagePointsSlack) << name.toStdString();
    }
}

// A sheet too large for its paper is told which everyday paper would hold it, never a
// poster paper; and a poster paper that holds it is still taken by --page.
TEST(PaperTable, TheKitsAdviceNamesEverydayPapersOnly)
{
    constexpr int kLargestRadiusCm = 50;
    int advised = 0;
    for (const PaperSize& paper : PaperSizes()) {
        const PageArea whole{std::string(paper.name), paper.widthMm, paper.heightMm, 0, 0, paper.widthMm, paper.heightMm};
        for (int r = kSmallestRadiusCm; r <= kLargestRadiusCm; ++r) {
            if (SheetFits(r, true, whole))
                continue;
            const std::string message = DoesNotFitMessage(r, true, whole);
            for (const PaperSize& other : PaperSizes()) {
                const bool named = message.find(std::string(other.name) + " を選") != std::string::npos;
                advised += named;
                EXPECT_FALSE(named && other.use != PaperUse::Everyday) << message;
            }
        }
    }
    EXPECT_GT(advised, 0); // the advice does name papers
}

TEST(FormatTable, EveryNameIsTakenByFormatAndAsTheExtension)
{
    QTemporaryDir dir;
    for (const OutputFormat& f : OutputFormats()) {
        for (const std::string_view n : f.Names()) {
            const QString name = FromView(n);
            // One file a job for the PDF and the trace, else one a sheet.
            const bool oneFile = !f.document || f.document == DocumentFormat::Pdf;
            const QString stem = dir.filePath(name);
            const QString written = oneFile ? stem + QLatin1Char('.') + name : stem + QStringLiteral("-1.") + name;
            const CliRun byExtension =
                Render({"--target", "printer", "--dpi", "50", "-o", stem + QLatin1Char('.') + name});
            ASSERT_EQ(byExtension.status, 0) << name.toStdString() << byExtension.err.toStdString();
            EXPECT_TRUE(IsOfFormat(written, f)) << written.toStdString();

            const QString other = dir.filePath(name + QStringLiteral("-named.out"));
            const CliRun byName = Render({"--target", "printer", "--dpi", "50", "--format", name.toUpper(), "-o", other});
            ASSERT_EQ(byName.status, 0) << name.toStdString() << byName.err.toStdString();
            const QString namedFile = oneFile ? other : dir.filePath(name + QStringLiteral("-named-1.out"));
            EXPECT_TRUE(IsOfFormat(namedFile, f)) << namedFile.toStdString();
        }
    }
}

TEST(Tables, HelpListsEveryFormatAndPaper)
{
    const CliRun help = Render({"--help"});
    ASSERT_EQ(help.status, 0) << help.err.toStdString();
    // The --page entry runs to the next option.
    static const QRegularExpression pageEntry(QStringLiteral("\\n  --page (.*?)\\n  --"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const auto page = pageEntry.match(help.out);
    ASSERT_TRUE(page.hasMatch()) << help.out.toStdString();
    const QStringList words = page.captured(1).split(QRegularExpression(QStringLiteral("[\\s、。（）:]+")));
    for (const PaperSize& paper : PaperSizes())
        EXPECT_TRUE(words.contains(FromView(paper.name))) << paper.name;
    for (const OutputFormat& f : OutputFormats()) {
        const QRegularExpression line(QStringLiteral("\\n +%1 +%2\\n")
                                          .arg(QRegularExpression::escape(FromView(f.Name())),
                                               QRegularExpression::escape(FromView(f.help))));
        EXPECT_TRUE(line.match(help.out).hasMatch()) << f.Name();
    }
}

TEST(Tables, ManPagesListEveryFormatAndPaper)
{
    for (const char* page : {"man/soranowa-render.1", "man/ja/soranowa-render.1"}) {
        // Without roff's invisible break points (\:), the words as a reader sees them.
        const QString text = Read(QStringLiteral(SORANOWA_BUILD_DIR "/packaging/") + QLatin1String(page))
                                 .remove(QStringLiteral("\\:"));
        ASSERT_FALSE(text.isEmpty()) << page;
        EXPECT_FALSE(text.contains(QLatin1Char('@'))) << page << ": a placeholder was left";
        static const QRegularExpression formatChoices(QStringLiteral("\\\\-\\\\-format \" \" ([^\\]\\n]+)"));
        const auto formats = formatChoices.match(text);
        ASSERT_TRUE(formats.hasMatch()) << page;
        const QStringList listed = formats.captured(1).trimmed().split(QStringLiteral(" | "));
        for (const OutputFormat& f : OutputFormats())
            EXPECT_TRUE(listed.contains(FromView(f.Name()))) << page << " " << f.Name();
        for (const PaperSize& paper : PaperSizes())
            EXPECT_TRUE(QRegularExpression(QStringLiteral("[ （、]%1[,、。 ]").arg(FromView(paper.name))).match(text).hasMatch())
                << page << " " << paper.name;
    }
}

TEST(Tables, TheExportDialogOffersEveryFormatAndEverydayPaper)
{
    const auto offered = [](const OutputFormat& f, const PaperSize* paper) -> const ExportChoice* {
        for (const ExportChoice& c : ExportChoices())
            if (c.format == *f.document && c.paper == paper)
                return &c;
        return nullptr;
    };
    for (const OutputFormat& f : OutputFormats()) {
        if (f.dialog == DialogOffer::Hidden)
            continue;
        const ExportChoice* trueSize = offered(f, nullptr);
        ASSERT_NE(trueSize, nullptr) << f.Name();
        EXPECT_TRUE(trueSize->filter.endsWith(QStringLiteral("(*.") + FromView(f.Name()) + QLatin1Char(')')))
            << trueSize->filter.toStdString();
        for (const PaperSize& paper : PaperSizes()) {
            const ExportChoice* onPaper = offered(f, &paper);
            const bool wanted = f.dialog == DialogOffer::TrueSizeAndPapers && paper.use == PaperUse::Everyday;
            EXPECT_EQ(onPaper != nullptr, wanted) << f.Name() << " " << paper.name;
            if (onPaper) {
                EXPECT_TRUE(onPaper->filter.contains(QLatin1Char(' ') + FromView(paper.name) + QStringLiteral(" (")))
                    << onPaper->filter.toStdString();
            }
        }
    }
    EXPECT_EQ(ExportFilters().size(), static_cast<qsizetype>(ExportChoices().size()));
    EXPECT_EQ(ExportFilters().removeDuplicates(), 0);
}

// Each paper of the dialog gives a PDF of that paper, laid out with the guide, or the
// kit's refusal when no sheet fits it.
TEST(Tables, EachPaperOfTheDialogWritesThatPaper)
{
    QTemporaryDir dir;
    MainFixture f;
    f.Select("ComboR", 0); // the smallest radius
    for (const ExportChoice& choice : ExportChoices()) {
        if (!choice.paper)
            continue;
        const QString path = dir.filePath(FromView(choice.paper->name) + QStringLiteral(".pdf"));
        const FrmMain::ExportResult r = f.window->ExportTo(path, choice);
        if (!SmallestSheetFits(*choice.paper, true)) {
            EXPECT_TRUE(r.error.contains(FromView(choice.paper->name) + QStringLiteral(" に入りません")))
                << r.error.toStdString();
            EXPECT_FALSE(QFile::exists(path));
            continue;
        }
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const QSizeF points = PdfPageSize(path), expected = PaperPoints(*choice.paper);
        EXPECT_NEAR(points.width(), expected.width(), kPagePointsSlack) << choice.paper->name;
        EXPECT_NEAR(points.height(), expected.height(), kPagePointsSlack) << choice.paper->name;
    }
}

} // namespace sn::test
