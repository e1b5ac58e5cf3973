// Square dots on PDF pages (the Milky Way's): a run of them is written as the union
// of its squares in few rectangles, and a reader shows exactly the pixels the squares
// one by one would.
#include "platform/FileDocumentSurface.h"
#include "platform/PainterSurface.h"
#include "platform/QtColor.h"
#include "tests/platform/PdfPages.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace sn {

namespace {

constexpr int kDpi = 600;
constexpr int kSidePixels = 600;

// A spray like the Milky Way's: whole-pixel dots thick at the centre, thin at the
// edge, many of them touching, overlapping or repeated; and two dots off the grid.
std::vector<Dot> Spray()
{
    std::mt19937 gen(20261220);
    std::normal_distribution<double> spread(0, 60);
    std::vector<Dot> dots;
    for (int i = 0; i < 6000; ++i) {
        const double x = std::round(300 + spread(gen)), y = std::round(300 + spread(gen));
        if (x > 20 && x < kSidePixels - 20 && y > 20 && y < kSidePixels - 20)
            dots.push_back({x, y});
    }
    dots.push_back({40.25, 50});
    dots.push_back({41, 50.5});
    return dots;
}

// Page 1 the squares as one fill of a rectangle each; page 2 the run.
void WritePages(const QString& file, int width, const std::vector<Dot>& dots)
{
    QPdfWriter pdf(file);
    test::SetSquarePage(pdf, kDpi, kSidePixels);
    QPainter p(&pdf);
    PreparePainter(p);
    const Color ink = Rgb(40, 40, 90);
    const double corner = width % 2 == 1 ? 0.5 - width / 2.0 : -width / 2.0; // odd widths on pixel centres
    QList<QRectF> squares;
    for (const Dot& d : dots)
        squares.append(QRectF(d.x + corner, d.y + corner, width, width));
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(ink));
    p.drawRects(squares.constData(), static_cast<int>(squares.size()));
    pdf.newPage();
    PaintDots(p, ink, width, dots);
    p.end();
}

std::vector<QImage> Raster(const QString& pdf, int dpi) { return test::RasterPages(pdf, dpi, 2, false); }

// The number of rectangles in the page streams of a PDF that QPdfWriter wrote.
std::vector<qsizetype> RectanglesPerPage(const QString& file)
{
    std::vector<qsizetype> rects;
    for (const QByteArray& page : test::PageStreams(file))
        rects.push_back(page.count(" re\n"));
    return rects;
}

} // namespace

TEST(VectorDots, ARunShowsTheSamePixelsAsItsSquaresInFewerRectangles)
{
    const std::vector<Dot> dots = Spray();
    for (const int width : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "dots " << width << " pixels wide");
        QTemporaryDir dir;
        const QString file = dir.filePath("dots.pdf");
        WritePages(file, width, dots);
        // At the page's own resolution and at the 150 dpi of a screen view.
        for (const int dpi : {kDpi, 150}) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi");
            const std::vector<QImage> pages = Raster(file, dpi);
            ASSERT_FALSE(pages[0].isNull());
            ASSERT_EQ(pages[0].size(), pages[1].size());
            int inked = 0, differing = 0;
            for (int y = 0; y < pages[0].height(); ++y)
                for (int x = 0; x < pages[0].width(); ++x) {
                    inked += pages[0].pixel(x, y) != qRgb(255, 255, 255);
                    differing += pages[0].pixel(x, y) != pages[1].pixel(x, y);
                }
            EXPECT_GT(inked, 1000);
            EXPECT_EQ(differing, 0);
        }
        const std::vector<qsizetype> rects = RectanglesPerPage(file);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0], static_cast<qsizetype>(dots.size()));
        // The spray's squares touch and overlap at its centre: a fifth fewer rectangles
        // at least (the Milky Way's of a 600 dpi kit: 246 000 squares, 199 000).
        EXPECT_LT(rects[1], rects[0] * 4 / 5);

        // Set dot by dot on a PDF file's sheet, the run is merged as it is drawn (not
        // on the thread that paints the page) into the same rectangles.
        const QString sheet = dir.filePath("sheet.pdf");
        {
            FileDocumentSurface pdf(sheet, DocumentFormat::Pdf, kDpi, SquarePage(kSidePixels, kDpi));
            pdf.SetDrawWidth(width);
            for (const Dot& d : dots)
                pdf.PSet(d.x, d.y, Rgb(40, 40, 90));
            pdf.EndDoc();
            pdf.Finish();
        }
        const std::vector<qsizetype> drawn = RectanglesPerPage(sheet);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0], rects[1]);
    }
}

} // namespace sn
