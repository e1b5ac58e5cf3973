// "書き出し…": the sheets as files through the same document surfaces as
// soranowa-render, checked by what poppler reads back, and the file dialog's memory.
#include "ShellFixture.h"
#include "core/Units.h"

#include "render/RenderSheets.h"
#include "platform/PrinterSurface.h"
#include "shell/gui/Export.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace sn::test {

namespace {

constexpr int kRadiusCm = 5;

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0; // points
};

PdfInfo ReadPdfInfo(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    PdfInfo info;
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    if (const auto m = pages.match(out); m.hasMatch())
        info.pages = m.captured(1).toInt();
    if (const auto m = size.match(out); m.hasMatch()) {
        info.width = m.captured(1).toDouble();
        info.height = m.captured(2).toDouble();
    }
    return info;
}

const ExportChoice& Choice(DocumentFormat format, const char* paper = nullptr)
{
    for (const ExportChoice& c : ExportChoices())
        if (c.format == format && c.paper == (paper ? PaperNamed(paper) : nullptr))
            return c;
    ADD_FAILURE() << "no such export choice";
    return ExportChoices().front();
}

// Both versions with their covers: four sheets.
void TickBothWithCovers(MainFixture& f)
{
    f.Find<QCheckBox>("Check9")->click();
    f.Find<QCheckBox>("Check5")->click();
    f.Select("ComboR", kRadiusCm - 5);
}

class ScriptedFileChooser : public SaveFileChooser {
public:
    QString Choose(QWidget*, const QString& start, const QStringList& filters, int& filter) override
    {
        starts << start;
        offered = filters;
        startFilters.push_back(filter);
        if (answers.empty())
            return {};
        const auto [path, pick] = answers.front();
        answers.pop_front();
        filter = pick;
        return path;
    }
    std::deque<std::pair<QString, int>> answers;
    QStringList starts;
    QStringList offered;
    std::vector<int> startFilters;
};

} // namespace

TEST(Export, PdfHasOnePageASheetOfTheChosenSize)
{
    QTemporaryDir dir;
    MainFixture f;
    TickBothWithCovers(f);
    const int side = PictureSide(PrinterScale(kRadiusCm, kTwipsPerInch / kExportVectorDpi));
    const double trueSide = side * kPointsPerInch / kExportVectorDpi;
    struct Case {
        const char* paper;
        double width, height; // points
        int pages;            // on paper the guide page follows the sheets
    };
    const Case cases[] = {
        {nullptr, trueSide, trueSide, 4},
        {"A4", 595.276, 841.89, 5},
        {"A3", 841.89, 1190.55, 5},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("盤-%1.pdf").arg(c.width));
        const FrmMain::ExportResult r = f.window->ExportTo(path, Choice(DocumentFormat::Pdf, c.paper));
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.files, QStringList{path});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5) == "%PDF-");
        const PdfInfo info = ReadPdfInfo(path);
        EXPECT_EQ(info.pages, c.pages) << path.toStdString();
        EXPECT_NEAR(info.width, c.width, 0.5);
        EXPECT_NEAR(info.height, c.height, 0.5);
    }
}

TEST(Export, PngAndSvgWriteOneFileASheet)
{
    QTemporaryDir dir;
    MainFixture f;
    TickBothWithCovers(f);
    const int rasterSide = PictureSide(PrinterScale(kRadiusCm, kTwipsPerInch / kExportRasterDpi));
    const FrmMain::ExportResult png = f.window->ExportTo(dir.filePath(QStringLiteral("disc.png")),
                                                         Choice(DocumentFormat::Png));
    ASSERT_TRUE(png.error.isEmpty()) << png.error.toStdString();
    ASSERT_EQ(png.files.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(png.files[i], dir.filePath(QStringLiteral("disc-%1.png").arg(i + 1)));
        EXPECT_EQ(QImage(png.files[i]).size(), QSize(rasterSide, rasterSide)) << png.files[i].toStdString();
    }
    const FrmMain::ExportResult svg = f.window->ExportTo(dir.filePath(QStringLiteral("disc.svg")),
                                                         Choice(DocumentFormat::Svg));
    ASSERT_EQ(svg.files.size(), 4);
    QFile first(svg.files.front());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_TRUE(first.readAll().contains("<svg"));
}

TEST(Export, TheFileDialogRemembersItsFolderAndType)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("作品"));
    MainFixture f;
    ScriptedFileChooser chooser;
    f.window->SetFileChooser(&chooser);
    const int a4 = 1;
    chooser.answers = {{dir.filePath(QStringLiteral("作品/星座盤")), a4}};
    f.window->ExportCommand();
    ASSERT_EQ(chooser.starts.size(), 1);
    EXPECT_EQ(chooser.offered, ExportFilters());
    EXPECT_EQ(chooser.startFilters.front(), 0);
    // The name without a suffix gets the type's.
    const QString written = dir.filePath(QStringLiteral("作品/星座盤.pdf"));
    EXPECT_EQ(ReadPdfInfo(written).pages, 2); // the disc and the guide page
    ASSERT_EQ(f.prompter.notices.size(), 1);
    EXPECT_TRUE(f.prompter.notices.front().startsWith(QStringLiteral("書き出しました")));
    EXPECT_TRUE(f.prompter.notices.front().contains(written));

    f.window->ExportCommand(); // cancelled this time: nothing written, nothing told
    ASSERT_EQ(chooser.starts.size(), 2);
    EXPECT_EQ(chooser.starts[1], dir.filePath(QStringLiteral("作品/早見盤.pdf")));
    EXPECT_EQ(chooser.startFilters[1], a4);
    EXPECT_EQ(f.prompter.notices.size(), 1);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("作品"))).entryList(QDir::Files), QStringList{QStringLiteral("星座盤.pdf")});
}

TEST(Export, AnUnwritableFileIsToldAndLeavesNothing)
{
    QTemporaryDir dir;
    MainFixture f;
    ScriptedFileChooser chooser;
    f.window->SetFileChooser(&chooser);
    chooser.answers = {{dir.filePath(QStringLiteral("無い/盤.pdf")), 0}};
    f.window->ExportCommand();
    ASSERT_EQ(f.prompter.notices.size(), 1);
    EXPECT_TRUE(f.prompter.notices.front().startsWith(QStringLiteral("書き出せませんでした")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace sn::test

namespace sn::test {

// The export dialog's folder is kept with the panel, so the next start offers it
// again; a kept folder that has gone since leaves the default.
TEST(Export, TheFolderComesBackAtTheNextStart)
{
    QTemporaryDir dir;
    const QString panel = dir.filePath(QStringLiteral("config/panel.txt"));
    const QString works = dir.filePath(QStringLiteral("作品"));
    ASSERT_TRUE(QDir().mkpath(works));
    {
        MainFixture first;
        first.window->UsePanelFile(panel);
        ScriptedFileChooser chooser;
        first.window->SetFileChooser(&chooser);
        chooser.answers = {{QDir(works).filePath(QStringLiteral("盤")), 0}};
        first.window->ExportCommand();
        first.window->show();
        first.window->close();
    }
    {
        MainFixture next;
        next.window->UsePanelFile(panel);
        EXPECT_EQ(next.window->ExportFolder(), works);
        next.window->show();
        next.window->close();
    }
    ASSERT_TRUE(QDir(works).removeRecursively());
    MainFixture later;
    const QString fallback = later.window->ExportFolder();
    later.window->UsePanelFile(panel);
    EXPECT_EQ(later.window->ExportFolder(), fallback);
}

} // namespace sn::test
