// The drawing operations on real pixels, and the document rule of printer surfaces.
#include "core/Numeric.h"
#include "platform/FileDocumentSurface.h"
#include "platform/OutputFile.h"
#include "platform/PreviewSurface.h"
#include "platform/PrinterSurface.h"
#include "platform/RasterMemory.h"
#include "tests/platform/PdfPages.h"
#include "tests/platform/PixelProbe.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <functional>
#include <chrono>
#include <thread>
#include <set>
#include <mutex>

#include <gtest/gtest.h>

namespace sn {

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Antialiased edges blend with what lies below: close to the colour is enough there.
bool Near(const QColor& a, const QColor& b)
{
    const int tolerance = 80;
    return std::abs(a.red() - b.red()) < tolerance && std::abs(a.green() - b.green()) < tolerance &&
           std::abs(a.blue() - b.blue()) < tolerance;
}

struct Picture {
    PreviewSurface surface;
    QImage Img() const { return surface.Image(); }
    bool Ink(int x, int y) const { return test::Inked(surface.Image(), x, y, surface.Background()); }
};
} // namespace

TEST(PreviewSurface, StartsAsTheBlankWindowColouredPicture)
{
    Picture p;
    EXPECT_EQ(p.surface.Width(), 713);
    EXPECT_EQ(p.surface.Height(), 697);
    EXPECT_EQ(p.surface.Background(), QGuiApplication::palette().color(QPalette::Window));
    EXPECT_EQ(p.Img().size(), QSize(713, 697));
    EXPECT_TRUE(test::InkBox(p.Img(), p.surface.Background()).isEmpty());
    EXPECT_EQ(p.surface.TwipsPerPixelX(), 15.0);
}

TEST(PreviewSurface, CircleFillsArcsAndEllipses)
{
    Picture p;
    PreviewSurface& s = p.surface;
    s.SetForeColor(Rgb(255, 0, 0));
    s.SetFillStyle(kFillSolid);
    s.SetFillColor(Rgb(0, 0, 255));
    s.Circle(100, 100, 40);
    const QImage full = p.Img();
    EXPECT_EQ(full.pixelColor(100, 100), kBlue);  // interior in FillColor
    EXPECT_TRUE(Near(full.pixelColor(140, 100), kRed)); // outline in ForeColor, on the pixel of x + r
    EXPECT_TRUE(Near(full.pixelColor(100, 60), kRed));
    EXPECT_FALSE(p.Ink(143, 100));

    // Arc from 0 to pi/2: counter-clockwise from 3 o'clock to 12 o'clock, unfilled.
    const double d = 40 / std::sqrt(2.0);
    s.Circle(300, 100, 40, Rgb(255, 0, 0), ArcAngles{0, kPi / 2});
    EXPECT_TRUE(p.Ink(int(300.5 + d), int(100.5 - d)));  // upper right
    EXPECT_FALSE(p.Ink(int(300.5 + d), int(100.5 + d))); // lower right
    EXPECT_FALSE(p.Ink(int(300.5 - d), int(100.5 - d))); // upper left
    EXPECT_FALSE(p.Ink(300, 100));                       // no fill inside an arc

    // An arc whose end lies below its start passes through 3 o'clock.
    s.Circle(500, 100, 40, Rgb(255, 0, 0), ArcAngles{3 * kPi / 2, kPi / 2});
    EXPECT_TRUE(p.Ink(540, 100));
    EXPECT_FALSE(p.Ink(460, 100));

    // Aspect below 1: r is horizontal; above 1: r is vertical.
    s.SetFillStyle(kFillTransparent);
    s.Circle(100, 300, 40, Rgb(255, 0, 0), std::nullopt, 0.5);
    EXPECT_TRUE(p.Ink(140, 300));
    EXPECT_TRUE(p.Ink(100, 280));
    EXPECT_FALSE(p.Ink(100, 262));
    s.Circle(300, 300, 40, Rgb(255, 0, 0), std::nullopt, 2.0);
    EXPECT_TRUE(p.Ink(300, 260));
    EXPECT_TRUE(p.Ink(320, 300));
    EXPECT_FALSE(p.Ink(338, 300));
}

TEST(PreviewSurface, LinesAreCrispAndDottedOnlyAtOnePixel)
{
    Picture p;
    PreviewSurface& s = p.surface;
    s.SetForeColor(kBlack);
    s.Line(10, 10, 110, 10);
    s.SetDrawWidth(2);
    s.Line(10, 30, 110, 30);
    const QImage img = p.Img();
    for (int x = 20; x < 100; ++x) {
        ASSERT_EQ(img.pixelColor(x, 10), Qt::black) << x;
        ASSERT_FALSE(p.Ink(x, 9));
        ASSERT_FALSE(p.Ink(x, 11));
        ASSERT_EQ(img.pixelColor(x, 29), Qt::black) << x; // 2 pixels: rows 29 and 30
        ASSERT_EQ(img.pixelColor(x, 30), Qt::black) << x;
        ASSERT_FALSE(p.Ink(x, 28));
        ASSERT_FALSE(p.Ink(x, 31));
    }

    const auto inkedRun = [&](int y) {
        int inked = 0, gaps = 0;
        for (int x = 20; x < 100; ++x)
            (p.Ink(x, y) ? inked : gaps)++;
        return std::make_pair(inked, gaps);
    };
    s.SetDrawStyle(kDot);
    s.SetDrawWidth(1);
    s.Line(10, 50, 110, 50);
    const auto [dots, gaps] = inkedRun(50);
    EXPECT_GT(dots, 30);
    EXPECT_GT(gaps, 30);
    s.SetDrawWidth(2); // a dotted pen wider than one pixel draws solid
    s.Line(10, 70, 110, 70);
    EXPECT_EQ(inkedRun(70).second, 0);
}

TEST(PreviewSurface, PSetDotsAndFilledBoxes)
{
    Picture p;
    PreviewSurface& s = p.surface;
    s.PSet(50, 50, Rgb(255, 0, 0));
    EXPECT_EQ(test::InkBox(p.Img(), s.Background()), QRect(50, 50, 1, 1));
    EXPECT_EQ(p.Img().pixelColor(50, 50), kRed);

    s.SetDrawWidth(5);
    s.PSet(100, 100, Rgb(255, 0, 0));
    const QRect dot = test::InkBox(p.Img().copy(90, 90, 21, 21), s.Background()).translated(90, 90);
    EXPECT_EQ(dot.center(), QPoint(100, 100));
    EXPECT_GE(dot.width(), 5);
    EXPECT_LE(dot.width(), 6);

    // Dots keep their place in the drawing order: a line drawn after them covers them,
    // dots drawn after a line cover it.
    s.SetDrawWidth(1);
    s.PSet(300, 300, Rgb(255, 0, 0));
    s.Line(290, 300, 310, 300, kBlack);
    s.PSet(305, 300, Rgb(255, 0, 0));
    EXPECT_EQ(p.Img().pixelColor(300, 300), Qt::black);
    EXPECT_EQ(p.Img().pixelColor(305, 300), kRed);

    s.SetFillStyle(kFillTransparent); // the box fills whatever the fill style
    s.FilledBox(200, 200, 20, 10, Rgb(0, 0, 255));
    const QImage img = p.Img();
    EXPECT_EQ(img.pixelColor(210, 205), kBlue);
    EXPECT_EQ(img.pixelColor(200, 200), kBlue);
    EXPECT_EQ(img.pixelColor(220, 210), kBlue);
    EXPECT_FALSE(p.Ink(222, 212));
}

TEST(PreviewSurface, ResizeKeepsTheImageAtTopLeftAndClsClears)
{
    Picture p;
    PreviewSurface& s = p.surface;
    s.PSet(700, 690, Rgb(255, 0, 0));
    s.ResizePicture(800, 800);
    EXPECT_EQ(p.Img().size(), QSize(800, 800));
    EXPECT_EQ(p.Img().pixelColor(700, 690), kRed);
    EXPECT_EQ(p.Img().pixelColor(790, 790), s.Background());
    s.ResizePicture(656, 656);
    EXPECT_TRUE(test::InkBox(p.Img(), s.Background()).isEmpty());
    s.PSet(10, 10);
    s.Cls();
    EXPECT_EQ(p.Img().size(), QSize(656, 656));
    EXPECT_TRUE(test::InkBox(p.Img(), s.Background()).isEmpty());
    // Cleared (or new), a picture resized before anything is drawn is all background
    // at its new size, and the next drawing lands on it.
    s.ResizePicture(300, 200);
    EXPECT_EQ(QSize(s.Width(), s.Height()), QSize(300, 200));
    s.PSet(299, 199, Rgb(255, 0, 0));
    EXPECT_EQ(p.Img().size(), QSize(300, 200));
    EXPECT_EQ(p.Img().pixelColor(299, 199), kRed);
    EXPECT_EQ(test::InkBox(p.Img(), s.Background()), QRect(299, 199, 1, 1));
}

// A picture larger than memory: nothing is painted (no warning at every step), and
// saving says it is memory, with the picture's size, not a wrong image format.
std::atomic<int> g_warnings{0};
void CountWarnings(QtMsgType, const QMessageLogContext&, const QString&) { ++g_warnings; }

TEST(PreviewSurface, APictureThatCannotBeHeldIsToldAsMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer stops the process at an allocation this large";
#endif
    constexpr int kSide = 200'000; // 160 GB of RGB32
    QTemporaryDir dir;
    PreviewSurface picture;
    picture.ResizePicture(kSide, kSide);
    g_warnings = 0;
    const QtMessageHandler before = qInstallMessageHandler(CountWarnings);
    for (int i = 0; i < 100; ++i)
        picture.FilledBox(0, 0, 100, i, Color{0});
    qInstallMessageHandler(before);
    EXPECT_TRUE(picture.PictureLost());
    EXPECT_LE(g_warnings.load(), 1); // the toolkit's own note of the failed allocation at most
    QString error;
    EXPECT_FALSE(picture.SavePng(dir.filePath("p.png"), &error));
    EXPECT_TRUE(error.startsWith(dir.filePath("p.png") + " に書き込めません: 200000×200000 ピクセルの画像には"))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("p.png")));
    picture.ResizePicture(10, 10); // a size that fits draws again
    picture.Line(0, 0, 9, 9);
    EXPECT_FALSE(picture.PictureLost());
    EXPECT_TRUE(picture.SavePng(dir.filePath("small.png"), &error)) << error.toStdString();
}

TEST(PreviewSurface, SavesA24BitBitmap)
{
    QTemporaryDir dir;
    Picture p;
    p.surface.PSet(1, 1);
    const QString file = dir.filePath("pic.bmp");
    ASSERT_TRUE(p.surface.SaveBmp(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(54);
    ASSERT_EQ(head.left(2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(head[28]), 24); // biBitCount
    EXPECT_EQ(QImage(file).size(), QSize(713, 697));
    EXPECT_FALSE(p.surface.SaveBmp(dir.filePath("no/such/dir/pic.bmp")));
}

namespace {
int PdfPages(const QString& file)
{
    QProcess info;
    info.start("pdfinfo", {file});
    info.waitForFinished();
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}
} // namespace

TEST(PrinterSurface, OneDocumentPerCompletedSheetAndNoneForAnAbortedOne)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("sheet.pdf"));
    PrinterSurface page(printer);
    EXPECT_DOUBLE_EQ(page.TwipsPerPixelX(), 1440.0 / printer.resolution());

    page.EndDoc(); // nothing drawn: no document
    page.Circle(500, 500, 400);
    page.EndDoc();
    page.Line(0, 0, 900, 900);
    page.EndDoc();
    page.Circle(500, 500, 300); // a sheet that fails half-way
    page.PSet(10, 10);
    page.AbortDoc();
    page.EndDoc();

    EXPECT_EQ(page.DocumentCount(), 2);
    EXPECT_EQ(PdfPages(dir.filePath("sheet-1.pdf")), 1);
    EXPECT_EQ(PdfPages(dir.filePath("sheet-2.pdf")), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("sheet-3.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("sheet.pdf")));
}

TEST(FileDocumentSurface, PdfGetsOnePagePerCompletedSheet)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("out.pdf");
    {
        FileDocumentSurface pdf(file, DocumentFormat::Pdf, 600, SquarePage(4498, 600));
        EXPECT_DOUBLE_EQ(pdf.TwipsPerPixelX(), 2.4);
        pdf.Circle(2245, 2245, 1890);
        pdf.EndDoc();
        pdf.Circle(2245, 2245, 1000);
        pdf.AbortDoc();
        pdf.Circle(2245, 2245, 1890);
        pdf.EndDoc();
        pdf.Finish();
        EXPECT_EQ(pdf.Files(), QStringList{file});
    }
    EXPECT_EQ(PdfPages(file), 2);

    // Raster sheets: one numbered file each, on white paper.
    FileDocumentSurface png(dir.filePath("out.png"), DocumentFormat::Png, 100, SquarePage(200, 100));
    png.Line(0, 100, 200, 100);
    png.EndDoc();
    png.PSet(5, 5);
    png.AbortDoc();
    EXPECT_FALSE(QFile::exists(dir.filePath("out-1.png"))); // in place only when the job is finished
    png.Finish();
    EXPECT_EQ(png.Files(), QStringList{dir.filePath("out-1.png")});
    const QImage sheet(dir.filePath("out-1.png"));
    ASSERT_EQ(sheet.size(), QSize(200, 200));
    EXPECT_EQ(sheet.pixelColor(50, 100), Qt::black);
    EXPECT_EQ(sheet.pixelColor(5, 5), Qt::white);
}

// A sheet aborted is not in the PDF, whether its page waited for its end (a few dots)
// or was being painted while drawn (a run of dots as long as the Milky Way's).
TEST(FileDocumentSurface, AnAbortedSheetIsNotInThePdf)
{
    constexpr int kSide = 4498, kDpi = 600, kRasterDpi = 20;
    for (const int dots : {10, 20000}) {
        SCOPED_TRACE(dots);
        QTemporaryDir dir;
        const QString file = dir.filePath("kit.pdf");
        {
            FileDocumentSurface pdf(file, DocumentFormat::Pdf, kDpi, SquarePage(kSide, kDpi));
            pdf.Circle(2245, 2245, 1890);
            pdf.EndDoc();
            for (int i = 0; i < dots; ++i)
                pdf.PSet(i % 4000, 2 * (i / 4000)); // rows along the top edge
            pdf.Line(0, 4000, 4000, 4000);
            pdf.AbortDoc();
            pdf.Circle(2245, 2245, 1000);
            pdf.EndDoc();
            pdf.Finish();
        }
        ASSERT_EQ(PdfPages(file), 2);
        for (const QImage& page : test::RasterPages(file, kRasterDpi, 2, true)) {
            ASSERT_FALSE(page.isNull());
            EXPECT_EQ(page.pixelColor(60, 0), QColor(Qt::white));   // no dots
            EXPECT_EQ(page.pixelColor(60, 133), QColor(Qt::white)); // no line
        }
    }
}

// Pages at once: a page sent while the one before is still being painted goes to a
// thread of its own; one after another (as --all-places asks): every page on one.
TEST(FileDocumentSurface, PagesAtOnceGoToThreadsOfTheirOwnElseAllToOne)
{
    class Probe : public FileDocumentSurface {
    public:
        using FileDocumentSurface::FileDocumentSurface;
        void Run(std::function<void()> f)
        {
            Paint([f = std::move(f)](QPainter&) { f(); });
        }
    };
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce);
        QTemporaryDir dir;
        const QString file = dir.filePath("kit.pdf");
        std::mutex lock;
        std::set<std::thread::id> threads;
        std::atomic<bool> released{false};
        {
            Probe pdf(file, DocumentFormat::Pdf, 100, SquarePage(200, 100));
            pdf.SetPagesAtOnce(atOnce);
            for (int page = 1; page <= 3; ++page) {
                pdf.Line(0, 0, 100, 100);
                pdf.Run([&, page] {
                    {
                        const std::lock_guard<std::mutex> hold(lock);
                        threads.insert(std::this_thread::get_id());
                    }
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (page == 1 && !released && std::chrono::steady_clock::now() < until)
                        std::this_thread::yield(); // the first page is still being painted
                });
                pdf.EndDoc();
            }
            released = true;
            pdf.Finish();
        }
        EXPECT_EQ(PdfPages(file), 3);
        if (atOnce && RoomForPagesAtOnce(AvailableMemoryBytes()))
            EXPECT_GE(threads.size(), 2u);
        else if (atOnce)
            EXPECT_EQ(threads.size(), 1u); // too little memory to spare for threads a page
        else
            EXPECT_EQ(threads.size(), 1u);
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    }
}

// Only a PDF whose pages go side by side draws a later part at the same time: one
// after another (--all-places, a kit on every core already; too little memory to
// spare) and a file a sheet draw their versions in turn.
TEST(FileDocumentSurface, OnlyAPdfOfPagesSideBySideForksAPart)
{
    const bool room = RoomForPagesAtOnce(AvailableMemoryBytes());
    const struct {
        DocumentFormat format;
        bool atOnce;
        bool forks;
    } cases[] = {{DocumentFormat::Pdf, true, room},
                 {DocumentFormat::Pdf, false, false},
                 {DocumentFormat::Png, true, false},
                 {DocumentFormat::Svg, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.format) << " at once " << c.atOnce);
        QTemporaryDir dir;
        FileDocumentSurface files(dir.filePath("kit"), c.format, 100, SquarePage(200, 100));
        files.SetPagesAtOnce(c.atOnce);
        EXPECT_EQ(files.ForkLaterPart() != nullptr, c.forks);
    }
}

// A page that cannot be painted (a step that throws) fails the whole PDF, whether
// the pages are painted side by side or one after another: the message of an
// unfinished PDF, the older file as it was, nothing else left beside it.
TEST(FileDocumentSurface, APageThatCannotBePaintedLeavesTheOlderFile)
{
    class FailingPage : public FileDocumentSurface {
    public:
        using FileDocumentSurface::FileDocumentSurface;
        void PaintFailure()
        {
            Paint([](QPainter&) { throw std::runtime_error("cannot paint"); });
        }
    };
    for (const bool atOnce : {true, false}) {
        for (const int failing : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "at once " << atOnce << ", page " << failing);
            QTemporaryDir dir;
            const QString file = dir.filePath("kit.pdf");
            {
                QFile older(file);
                ASSERT_TRUE(older.open(QIODevice::WriteOnly));
                older.write("older kit");
            }
            FailingPage pdf(file, DocumentFormat::Pdf, 100, SquarePage(200, 100));
            pdf.SetPagesAtOnce(atOnce);
            for (int page = 1; page <= 3; ++page) {
                pdf.Line(0, 0, 100, 100);
                if (page == failing)
                    pdf.PaintFailure();
                pdf.EndDoc();
            }
            try {
                pdf.Finish();
                ADD_FAILURE() << "finished";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), OutputError(file, QStringLiteral("PDF を仕上げられません")).toStdString());
            }
            QFile older(file);
            ASSERT_TRUE(older.open(QIODevice::ReadOnly));
            EXPECT_EQ(older.readAll(), QByteArray("older kit"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"kit.pdf"});
        }
    }
}

} // namespace sn
