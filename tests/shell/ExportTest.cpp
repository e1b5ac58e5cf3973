// "書き出し…": the sheets as files through the same document surfaces as
// soranowa-render, checked by what poppler reads back, and the file dialog's memory.
#include "ShellFixture.h"
#include "core/Units.h"

#include "render/RenderSheets.h"
#include "platform/PrinterSurface.h"
#include "platform/RasterMemory.h"
#include "shell/output/ExportSheets.h"
#include "shell/gui/Export.h"
#include "tests/platform/PdfPages.h"
#include "disc/MilkyWayRandom.h"
#include "shell/output/ExportSheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

#include <cmath>
#include <new>

namespace sn::test {

namespace {

// The tests with four sheets select this radius through TickBothWithCovers, as combo index
// kRadiusCm - 5 = 0, and compute the expected page and picture sides from the same constant, so
// the two stay in step.
constexpr int kRadiusCm = 5;

// The zeros are what a caller sees when pdfinfo gives no usable output, so a failed read shows up
// as a wrong page count or size.
struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0; // points
};

// Runs poppler's pdfinfo on the file and picks two lines out of its report. "Page size: 595.276 x
// 841.89 pts (A4)" gives width 595.276 and height 841.89; a line that does not match leaves its
// fields at zero.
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

// Returns a reference into the table of ExportChoices() itself, not a copy, because callers
// subtract the table's start from its address to get a filter index. Papers are compared by
// pointer, so a null name finds the choice without paper.
const ExportChoice& Choice(DocumentFormat format, const char* paper = nullptr)
{
    for (const ExportChoice& c : ExportChoices())
        if (c.format == format && c.paper == (paper ? PaperNamed(paper) : nullptr))
            return c;
    // ADD_FAILURE marks the test failed but lets it run on, so a valid reference still has to be
    // returned.
    ADD_FAILURE() << "no such export choice";
    return ExportChoices().front();
}

// Both versions with their covers: four sheets.
void TickBothWithCovers(MainFixture& f)
{
    // click() toggles rather than sets, so the four sheets depend on both boxes being unticked in
    // a new MainFixture.
    f.Find<QCheckBox>("Check9")->click();
    f.Find<QCheckBox>("Check5")->click();
    f.Select("ComboR", kRadiusCm - 5);
}

// Takes the place of the save dialog: each call records what the window proposed, then plays the
// next scripted answer. Once the answers run out, a call acts as a cancelled dialog.
class ScriptedFileChooser : public SaveFileChooser {
public:
    QString Choose(QWidget*, const QString& start, const QStringList& filters, int& filter) override
    {
        starts << start;
        offered = filters;
        startFilters.push_back(filter);
        // An empty path stands for cancel, and filter keeps the value it came in with. The check
        // must come first, since front() on an empty deque is undefined.
        if (answers.empty())
            return {};
        // Copied by value, because pop_front() destroys the element before path and pick are used.
        const auto [path, pick] = answers.front();
        answers.pop_front();
        filter = pick;
        return path;
    }
    // Each answer is a path and the index of the chosen filter, used up from the front, one a
    // call.
    std::deque<std::pair<QString, int>> answers;
    QStringList starts;
    // Holds the filters of the latest call alone, while starts and startFilters grow by one entry
    // a call.
    QStringList offered;
    std::vector<int> startFilters;
};

} // namespace

TEST(Export, PdfHasOnePageASheetOfTheChosenSize)
{
    QTemporaryDir dir;
    MainFixture f;
    TickBothWithCovers(f);
    // The scale is given in twips per pixel, so dividing by the export's dpi yields the side in
    // pixels at that resolution.
    const int side = PictureSide(PrinterScale(kRadiusCm, kTwipsPerInch / kExportVectorDpi));
    // Pixels over dpi are inches, and inches times points per inch are the unit pdfinfo reports.
    const double trueSide = side * kPointsPerInch / kExportVectorDpi;
    struct Case {
        const char* paper;
        double width, height; // points
        int pages;            // on paper the guide page leads the sheets
    };
    // Without paper the page is the square sheet itself. The paper sizes are millimetres turned
    // into points: A4 is 210 / 25.4 * 72 = 595.276 wide and 297 / 25.4 * 72 = 841.89 high.
    const Case cases[] = {
        {nullptr, trueSide, trueSide, 4},
        {"A4", 595.276, 841.89, 5},
        {"A3", 841.89, 1190.55, 5},
    };
    for (const Case& c : cases) {
        // The width in the name gives each case a file of its own, so no case can pass on the
        // pages of an earlier one.
        const QString path = dir.filePath(QStringLiteral("盤-%1.pdf").arg(c.width));
        const FrmMain::ExportResult r = f.window->ExportTo(path, Choice(DocumentFormat::Pdf, c.paper));
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.files, QStringList{path});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(5) == "%PDF-");
        const PdfInfo info = ReadPdfInfo(path);
        EXPECT_EQ(info.pages, c.pages) << path.toStdString();
        // Half a point, about 0.18 mm, leaves room for rounding in the page box and in pdfinfo's
        // printed figures.
        EXPECT_NEAR(info.width, c.width, 0.5);
        EXPECT_NEAR(info.height, c.height, 0.5);
    }
}

TEST(Export, PngAndSvgWriteOneFileASheet)
{
    QTemporaryDir dir;
    MainFixture f;
    TickBothWithCovers(f);
    // Pictures are checked in pixels, so this side at the raster dpi is compared as it is, without
    // the step to points.
    const int rasterSide = PictureSide(PrinterScale(kRadiusCm, kTwipsPerInch / kExportRasterDpi));
    const FrmMain::ExportResult png = f.window->ExportTo(dir.filePath(QStringLiteral("disc.png")),
                                                         Choice(DocumentFormat::Png));
    ASSERT_TRUE(png.error.isEmpty()) << png.error.toStdString();
    ASSERT_EQ(png.files.size(), 4);
    // Each file says which sheet it holds, in the order they are drawn.
    const char* const sheets[] = {"全天用-星図盤", "全天用-星野窓", "南天用-星図盤", "南天用-星野窓"};
    for (int i = 0; i < 4; ++i) {
        // The sheet's name goes between base name and suffix: disc.png becomes disc-全天用-星図盤.png
        // for the first sheet.
        EXPECT_EQ(png.files[i], dir.filePath(QStringLiteral("disc-%1.png").arg(QString::fromUtf8(sheets[i]))));
        // A picture that cannot be loaded has size 0 x 0, so this also proves that the file exists
        // and decodes.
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
    // A filter index is a position in ExportChoices(). This one differs from the starting index 0,
    // so a remembered type can be told from the default.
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
    // The folder and the type are remembered, but not the typed name: the proposal is the default
    // 早見盤 with the suffix of the last type, in the folder of the last export.
    EXPECT_EQ(chooser.starts[1], dir.filePath(QStringLiteral("作品/早見盤.pdf")));
    EXPECT_EQ(chooser.startFilters[1], a4);
    EXPECT_EQ(f.prompter.notices.size(), 1);
    // The listing proves both that the cancelled call added nothing and that the first export left
    // no other file beside the PDF.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("作品"))).entryList(QDir::Files), QStringList{QStringLiteral("星座盤.pdf")});
}

// Any file of the set already there is asked about once, before anything is drawn.
TEST(Export, ReplacingFilesOfTheSetIsAskedFirst)
{
    QTemporaryDir dir;
    MainFixture f;
    TickBothWithCovers(f);
    ScriptedFileChooser chooser;
    f.window->SetFileChooser(&chooser);
    // Choice() refers into the table, so its address minus the table's start is the index the file
    // dialog would report.
    const int png = static_cast<int>(&Choice(DocumentFormat::Png) - ExportChoices().data());
    // This is the last of the four sheets in drawing order, so a check that looked at the first
    // file alone would miss it.
    const QString cover = dir.filePath(QStringLiteral("早見盤-南天用-星野窓.png"));
    {
        // The block ends the QFile's life, so the three bytes are on disk before the export looks
        // at the folder.
        QFile old(cover);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Both runs pick the same name and type; only the answer to the question differs, first no,
    // then yes.
    chooser.answers = {{dir.filePath(QStringLiteral("早見盤.png")), png}, {dir.filePath(QStringLiteral("早見盤.png")), png}};
    f.prompter.answers = {false, true};
    f.window->ExportCommand(); // no: nothing written, the old file as it was
    ASSERT_EQ(f.prompter.questions.size(), 1);
    // The question names just the file that exists, without its folder, and not the three sheets
    // that would be new.
    EXPECT_EQ(f.prompter.questions.front(),
              QStringLiteral("次のファイルはすでにあります。置き換えますか？\n早見盤-南天用-星野窓.png"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(cover).fileName()});
    // Three bytes is the length of "old", so the refused export has neither truncated nor
    // rewritten the file.
    EXPECT_EQ(QFileInfo(cover).size(), 3);
    EXPECT_TRUE(f.prompter.notices.isEmpty());

    f.window->ExportCommand(); // yes: the whole set
    // The count goes from one to two, so the second run asked once for the whole set, not once a
    // sheet.
    EXPECT_EQ(f.prompter.questions.size(), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
    // The bytes "old" do not decode as a picture, so a picture that loads shows the file was
    // replaced.
    EXPECT_EQ(QImage(cover).isNull(), false);
}

// 中止 in the progress dialog: no file of the set is written or replaced.
TEST(Export, CancelInTheProgressLeavesNothing)
{
    QTemporaryDir dir;
    MainFixture f;
    TickBothWithCovers(f);
    ScriptedFileChooser chooser;
    f.window->SetFileChooser(&chooser);
    // The first sheet in drawing order is the one most likely to be finished when the job stops,
    // so it is the one put there beforehand.
    const QString disc = dir.filePath(QStringLiteral("早見盤-全天用-星図盤.png"));
    {
        QFile old(disc);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const int png = static_cast<int>(&Choice(DocumentFormat::Png) - ExportChoices().data());
    chooser.answers = {{dir.filePath(QStringLiteral("早見盤.png")), png}};
    f.prompter.answers = {true}; // replace
    // Stays -1 if no visible progress dialog is found, which makes the later check fail.
    int shownOf = -1;
    // ExportCommand() does not return until the export is over, so the cancel has to be queued
    // before it. The timer fires when the running export first lets events through, and looks for
    // the dialog among the top-level windows.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                shownOf = p->maximum();
                p->cancel();
            }
    });
    f.window->ExportCommand();
    // The dialog counts sheets: two versions with a disc and a cover each make 4.
    EXPECT_EQ(shownOf, 4);
    // QDir::Hidden is included so that a temporary file with a dotted name would be caught too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(disc).fileName()});
    EXPECT_EQ(QFileInfo(disc).size(), 3);
    EXPECT_TRUE(f.prompter.notices.isEmpty());
    // The user chose to stop, so the status bar tells it and no notice has to be dismissed.
    EXPECT_TRUE(f.window->statusBar()->currentMessage().startsWith(QStringLiteral("書き出しを中止しました")));
}

TEST(Export, AnUnwritableFileIsToldAndLeavesNothing)
{
    QTemporaryDir dir;
    MainFixture f;
    ScriptedFileChooser chooser;
    f.window->SetFileChooser(&chooser);
    // The folder 無い is never made, so the file cannot be opened for writing.
    chooser.answers = {{dir.filePath(QStringLiteral("無い/盤.pdf")), 0}};
    f.window->ExportCommand();
    ASSERT_EQ(f.prompter.notices.size(), 1);
    EXPECT_TRUE(f.prompter.notices.front().startsWith(QStringLiteral("書き出せませんでした")));
    // AllEntries lists folders as well, so the export must not have created the missing folder
    // either.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace sn::test

namespace sn::test {

// The export dialog's folder is kept with the panel, so the next start offers it
// again; a kept folder that has gone since leaves the default.
TEST(Export, TheFolderComesBackAtTheNextStart)
{
    QTemporaryDir dir;
    // The config folder does not exist yet, so saving the panel has to create it for the next
    // window to read the file back.
    const QString panel = dir.filePath(QStringLiteral("config/panel.txt"));
    const QString works = dir.filePath(QStringLiteral("作品"));
    ASSERT_TRUE(QDir().mkpath(works));
    {
        // The block destroys the first window before the next one is made, so the folder can reach
        // it through the panel file alone.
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
    // Taken before the panel file is read, this is the folder of a window that remembers nothing,
    // and the removed folder must lead back to it.
    const QString fallback = later.window->ExportFolder();
    later.window->UsePanelFile(panel);
    EXPECT_EQ(later.window->ExportFolder(), fallback);
}

// Out of memory part-way through a job of several files, as std::bad_alloc from any
// drawing: the one memory message, and no file or temporary file left.
TEST(Export, RunningOutOfMemoryMidJobIsToldAndLeavesNothing)
{
    for (const DocumentFormat format : {DocumentFormat::Pdf, DocumentFormat::Svg, DocumentFormat::Png}) {
        SCOPED_TRACE(static_cast<int>(format));
        QTemporaryDir dir;
        // The page is 200 pixels at 100 dpi, a square of two inches. The callback draws the job,
        // calls EndDoc() after each sheet, and returns an error text or nothing.
        const SheetFiles written =
            WriteSheetFiles(dir.filePath("kit"), format, 100, SquarePage(200, 100), [](FileDocumentSurface& files) {
                files.Line(0, 0, 100, 100, Color{0});
                files.EndDoc(); // one whole sheet
                // This starts a second sheet, so the exception finds one finished sheet and one
                // still open, and both have to be cleaned up.
                files.Line(0, 0, 50, 50, Color{0});
                throw std::bad_alloc();
                // Never reached; it gives the lambda its return type, which would otherwise be
                // deduced as void and not fit the callback.
                return std::optional<std::string>();
            });
        EXPECT_TRUE(written.files.isEmpty());
        ASSERT_TRUE(written.error);
        // The error is the program's own memory message, not the text of the exception.
        EXPECT_EQ(*written.error, MemoryShortMessage(AvailableMemoryBytes()).toStdString());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
}

} // namespace sn::test

namespace sn::test {

// The one way both programs write sheets: a job that fails after some sheets, by a
// refusal or an exception, puts none of them in place, and older files stay.
TEST(Export, AFailedJobPutsNoSheetInPlace)
{
    constexpr int kDpi = 100;
    constexpr int kSidePixels = 50;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("盤.png"));
    // Sheets that were given no name are numbered from 1 between base name and suffix, so 盤.png
    // becomes 盤-1.png. The older file sits exactly where the first sheet would go.
    const QString firstSheet = dir.filePath(QStringLiteral("盤-1.png"));
    {
        QFile older(firstSheet);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older sheet");
    }
    // Draws the same job each time and leaves its ending to the caller: a returned text is a
    // refusal, a throw is a failure, and an empty optional is success.
    const auto twoSheetsThen = [&](std::function<std::optional<std::string>()> end) {
        return WriteSheetFiles(path, DocumentFormat::Png, kDpi, SquarePage(kSidePixels, kDpi),
                               [&](FileDocumentSurface& files) {
                                   for (int sheet = 0; sheet < 2; ++sheet) {
                                       files.Line(0, 0, kSidePixels, kSidePixels);
                                       files.EndDoc();
                                   }
                                   files.Line(0, kSidePixels, kSidePixels, 0); // a third, never ended: never a file
                                   return end();
                               });
    };
    const SheetFiles refused = twoSheetsThen([] { return std::optional<std::string>("入りません"); });
    EXPECT_EQ(refused.error, std::optional<std::string>("入りません"));
    const SheetFiles thrown =
        twoSheetsThen([]() -> std::optional<std::string> { throw std::runtime_error("書けません"); });
    // The exception's what() comes back as the error, so callers handle a refusal and a throw in
    // the same way.
    EXPECT_EQ(thrown.error, std::optional<std::string>("書けません"));
    for (const SheetFiles& failed : {refused, thrown})
        EXPECT_TRUE(failed.files.isEmpty());
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{QStringLiteral("盤-1.png")});
    QFile older(firstSheet);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // The name in the listing would be the same after a replacement, so the content has to be
    // compared too.
    EXPECT_EQ(older.readAll(), QByteArray("older sheet"));

    // The same drawing with a successful end does replace the older file, without a question at
    // this level: asking is left to the window.
    const SheetFiles written = twoSheetsThen([] { return std::optional<std::string>(); });
    // The streamed dereference is evaluated only when the assertion fails, which is when there is
    // an error to read.
    ASSERT_FALSE(written.error) << *written.error;
    EXPECT_EQ(written.files, (QStringList{firstSheet, dir.filePath(QStringLiteral("盤-2.png"))}));
    EXPECT_EQ(QImage(firstSheet).size(), QSize(kSidePixels, kSidePixels));
}

// A kit's pages painted side by side and joined are the pages one painter makes one
// after another: as many, of the same sizes, the same pixels at 150 dpi and the same
// text, and a file poppler reads without a complaint. With the Milky Way (a run of
// 100 000 dots) its discs are painted while they are drawn; its spray seeded alike.
// The sheets at true size have the southern version drawn beside the all-sky one.
TEST(Export, PagesPaintedSideBySideJoinIntoTheKitOnePainterMakes)
{
    constexpr int kRasterDpi = 150;
    // Any fixed value would do, as long as both runs of a case start from the same one.
    constexpr std::uint64_t kSpraySeed = 24;
    const struct {
        bool milkyWay;
        const char* paper;
    } cases[] = {{false, "A4"}, {true, "A4"}, {true, nullptr}};
    for (const auto [milkyWay, paper] : cases) {
        SCOPED_TRACE(milkyWay);
        SCOPED_TRACE(paper ? paper : "true size");
        const int kKitPages = paper ? 5 : 4; // the guide on paper, both versions' disc and cover
        QTemporaryDir dir;
        PanelModel panel = InitialPanel(2026);
        panel.combo3.selected = 0; // 北海道
        panel.combo4.selected = 0;
        panel.check8 = panel.check9 = panel.check5 = panel.checkKumitate = true;
        RenderSettings s;
        CaptureRenderSettings(panel, s);
        // Set after the capture, so that the case's value stands whatever the panel gave.
        s.showMilkyWay = milkyWay;
        const Places places = LoadPlaces();
        // Indexed by atOnce: 0 is the file painted one page after another, 1 the one painted side
        // by side.
        QString files[2];
        for (const bool atOnce : {false, true}) {
            // A new context for each run keeps anything held by the first from helping or changing
            // the second.
            RenderContext ctx;
            SheetExport job;
            job.path = files[atOnce] = dir.filePath(atOnce ? "side-by-side.pdf" : "one-after-another.pdf");
            job.dpi = kExportVectorDpi;
            job.paper = paper ? PaperNamed(paper) : nullptr;
            job.pagesAtOnce = atOnce;
            // Seeded again before each run; otherwise the second would go on with the random
            // sequence where the first stopped, and the dots would differ.
            SeedMilkyWayRandomForTest(kSpraySeed);
            const SheetFiles written = ExportSheets(panel, s, places, ctx, job);
            ASSERT_FALSE(written.error) << *written.error;
        }
        // Runs a poppler tool and returns what it printed. Any output on standard error fails the
        // test, which is how a damaged joined file would be noticed.
        const auto run = [](const QString& tool, const QStringList& args) {
            QProcess p;
            p.start(tool, args);
            p.waitForFinished(60000);
            EXPECT_TRUE(p.readAllStandardError().isEmpty()) << tool.toStdString() << " " << args.join(' ').toStdString();
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        // Keeps the page count and the size of each page, and drops lines such as file size that
        // may differ between the two files. MultilineOption lets ^ and $ match at each line of the
        // report.
        static const QRegularExpression pageLines(QStringLiteral("^(Pages|Page +\\d+ size):.*$"),
                                                  QRegularExpression::MultilineOption);
        QStringList pages[2], texts[2];
        for (int i = 0; i < 2; ++i) {
            // With a page range pdfinfo prints a size line for each page; 99 is well beyond the
            // five pages of the largest kit.
            for (auto m = pageLines.globalMatch(run("pdfinfo", {"-f", "1", "-l", "99", files[i]})); m.hasNext();)
                pages[i] << m.next().captured(0);
            texts[i] << run("pdftotext", {files[i], "-"});
        }
        EXPECT_EQ(pages[1], pages[0]);
        // One line for the count and one for each page: a kit of 5 pages gives 6 lines.
        EXPECT_EQ(pages[0].size(), 1 + kKitPages) << pages[0].join('\n').toStdString();
        EXPECT_EQ(texts[1], texts[0]);
        if (paper)
            EXPECT_TRUE(texts[0].front().contains(QStringLiteral("作り方"))) << texts[0].front().toStdString();
        // The pages are compared as pixels because two PDF files can show the same pages and still
        // differ in their bytes.
        const std::vector<QImage> serial = RasterPages(files[0], kRasterDpi, kKitPages, false);
        const std::vector<QImage> joined = RasterPages(files[1], kRasterDpi, kKitPages, false);
        for (int page = 0; page < kKitPages; ++page) {
            SCOPED_TRACE(page + 1);
            // Two null images compare equal, so without this check pages that failed to raster
            // would pass as identical.
            ASSERT_FALSE(serial[page].isNull());
            EXPECT_TRUE(joined[page] == serial[page]);
        }
    }
}

} // namespace sn::test

namespace sn::test {

// A PDF kit stopped by its caller (the progress window's 中止) while the southern
// version is drawn beside the all-sky one, or once its sheets are spliced in, leaves
// the older file as it was and nothing else; each sheet is told once, in order.
TEST(Export, AKitStoppedWhileItsVersionsAreDrawnLeavesTheOlderFile)
{
    // No paper is chosen for this job, so there is no guide page, and the two versions with their
    // covers make the whole kit.
    constexpr int kKitSheets = 4;
    PanelModel panel = InitialPanel(2026);
    panel.combo3.selected = 0;
    panel.combo4.selected = 0;
    panel.check8 = panel.check9 = panel.check5 = true;
    RenderSettings s;
    CaptureRenderSettings(panel, s);
    s.showMilkyWay = s.showConstellationNames = true;
    const Places places = LoadPlaces();
    // Stops 1 to 4 each end the job after that sheet. The last value, 5, matches no sheet, so that
    // round must complete the kit and replace the older file.
    for (int stopAt = 1; stopAt <= kKitSheets + 1; ++stopAt) {
        SCOPED_TRACE(stopAt);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("早見盤.pdf"));
        {
            QFile older(path);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older kit");
        }
        std::vector<int> told;
        SheetExport job;
        job.path = path;
        job.dpi = kExportVectorDpi;
        // The sheet is noted before the throw, so the one that stops the job is in the list too.
        // The exception's text is what the job must return as its error.
        job.afterSheet = [&](int sheet) {
            told.push_back(sheet);
            if (sheet == stopAt)
                throw std::runtime_error("中止");
        };
        RenderContext ctx;
        const SheetFiles written = ExportSheets(panel, s, places, ctx, job);
        const std::vector<int> all = {1, 2, 3, 4};
        // A stop at 2 expects {1, 2}; the round with 5 is capped at the four sheets there are.
        EXPECT_EQ(told, std::vector<int>(all.begin(), all.begin() + std::min(stopAt, kKitSheets)));
        QFile kit(path);
        ASSERT_TRUE(kit.open(QIODevice::ReadOnly));
        if (stopAt > kKitSheets) {
            ASSERT_FALSE(written.error) << *written.error;
            EXPECT_EQ(ReadPdfInfo(path).pages, kKitSheets);
            continue;
        }
        EXPECT_EQ(written.error, std::optional<std::string>("中止"));
        // The kit is a single file, so even a stop after its last sheet must come before the new
        // file takes the older one's place.
        EXPECT_EQ(kit.readAll(), QByteArray("older kit"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    }
}

} // namespace sn::test
