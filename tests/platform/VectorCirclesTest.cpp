// Whole circles on PDF pages: a run of them is drawn with one pen, a filled one as a
// round point (no path per circle), and each still lands where and as large as the
// circle drawn alone, as a PDF reader shows it.
#include "core/Numeric.h"
#include "platform/PainterSurface.h"
#include "tests/platform/PdfPages.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace sn {

namespace {

constexpr int kDpi = 600;
constexpr int kSidePixels = 900;
constexpr int kInk = 255; // grey levels below this are ink

// Stars as the disc sets them: whole-pixel centres, radii of the magnitude classes.
std::vector<CircleAt> Stars()
{
    std::vector<CircleAt> stars;
    const double radii[] = {5, 9, 14, 19, 24, 2};
    for (int i = 0; i < 24; ++i)
        stars.push_back({70.0 + (i % 6) * 140, 70.0 + (i / 6) * 200, radii[i % 6]});
    return stars;
}

// Page 1 each circle alone (PaintCircleShape), page 2 the run (PaintCircles).
void WritePages(const QString& file, const PenState& s, const std::vector<CircleAt>& stars)
{
    QPdfWriter pdf(file);
    test::SetSquarePage(pdf, kDpi, kSidePixels);
    QPainter p(&pdf);
    PreparePainter(p);
    for (const CircleAt& c : stars)
        PaintCircleShape(p, s, c.x, c.y, c.r, std::nullopt, std::nullopt, std::nullopt);
    pdf.newPage();
    PaintCircles(p, s, s.foreColor, stars);
    p.end();
}

std::vector<QImage> Raster(const QString& pdf) { return test::RasterPages(pdf, kDpi, 2, true); }

// The ink round (x, y): its amount in pixels and its centre.
struct Mark {
    double ink = 0, x = 0, y = 0;
};
Mark MarkAt(const QImage& page, const CircleAt& c, int reach)
{
    Mark m;
    for (int y = static_cast<int>(c.y) - reach; y <= c.y + reach; ++y)
        for (int x = static_cast<int>(c.x) - reach; x <= c.x + reach; ++x) {
            const double v = (kInk - qGray(page.pixel(x, y))) / static_cast<double>(kInk);
            m.ink += v;
            m.x += v * x;
            m.y += v * y;
        }
    if (m.ink > 0) {
        m.x /= m.ink;
        m.y /= m.ink;
    }
    return m;
}

using test::PageStreams;

} // namespace

TEST(VectorCircles, LandWhereAndAsLargeAsEachCircleAlone)
{
    struct Case {
        const char* what;
        PenState s;
    };
    const Color star = Rgb(0, 0, 0);
    const Case cases[] = {
        {"filled in the outline's colour", {star, 3, kSolid, kFillSolid, star}},
        {"filled in the outline's colour, 2-pixel pen", {star, 2, kSolid, kFillSolid, star}},
        {"outlines", {star, 3, kSolid, kFillTransparent, star}},
        {"filled in another colour", {star, 3, kSolid, kFillSolid, Rgb(160, 160, 160)}},
    };
    const std::vector<CircleAt> stars = Stars();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath("circles.pdf");
        WritePages(file, c.s, stars);
        const std::vector<QImage> pages = Raster(file);
        ASSERT_FALSE(pages[0].isNull());
        ASSERT_FALSE(pages[1].isNull());
        for (const CircleAt& at : stars) {
            SCOPED_TRACE(testing::Message() << "circle r " << at.r << " at " << at.x << ", " << at.y);
            const int reach = static_cast<int>(at.r) + c.s.drawWidth + 3;
            const Mark alone = MarkAt(pages[0], at, reach), run = MarkAt(pages[1], at, reach);
            ASSERT_GT(alone.ink, 0);
            // Centres within a sixth of a pixel, sizes (the radius of a disc of that much
            // ink) within the edge pixels' antialiasing: the reader draws a stroke's
            // outer edge a little wider than a point of the same circle.
            EXPECT_NEAR(run.x, alone.x, 0.17);
            EXPECT_NEAR(run.y, alone.y, 0.17);
            EXPECT_NEAR(std::sqrt(run.ink / kPi), std::sqrt(alone.ink / kPi), 0.75);
        }
    }
}

TEST(VectorCircles, ARunIsOnePenAndFilledOnesHoldNoCurves)
{
    const Color star = Rgb(0, 0, 0);
    const std::vector<CircleAt> stars = Stars();
    QTemporaryDir dir;
    const QString filled = dir.filePath("filled.pdf"), outlined = dir.filePath("outlined.pdf");
    WritePages(filled, {star, 3, kSolid, kFillSolid, star}, stars);
    WritePages(outlined, {star, 3, kSolid, kFillTransparent, star}, stars);

    const std::vector<QByteArray> f = PageStreams(filled), o = PageStreams(outlined);
    ASSERT_EQ(f.size(), 2u);
    ASSERT_EQ(o.size(), 2u);
    // Alone: four curves a circle. In a run: a point each (a line of no length,
    // closed) and not one curve; one pen width per size.
    EXPECT_EQ(f[0].count(" c\n"), 4 * static_cast<qsizetype>(stars.size()));
    EXPECT_EQ(f[1].count(" c\n"), 0);
    EXPECT_EQ(f[1].count(" m\nh\nS\n"), static_cast<qsizetype>(stars.size()));
    for (const double r : {2, 5, 9, 14, 19, 24})
        EXPECT_EQ(f[1].count("\n" + QByteArray::number(2 * r + 3) + " w "), 1) << "radius " << r;
    // Outlines: the same curves, a stroke each (a circle drawn twice still darkens its
    // edges as it did).
    EXPECT_EQ(o[1].count(" c\n"), 4 * static_cast<qsizetype>(stars.size()));
    EXPECT_EQ(o[1].count("\nS\n"), static_cast<qsizetype>(stars.size()));
    // Filled in another colour: alone each circle set its brush (its fill colour) again;
    // in a run it is set once.
    const QString other = dir.filePath("other.pdf");
    WritePages(other, {star, 3, kSolid, kFillSolid, Rgb(160, 160, 160)}, stars);
    const std::vector<QByteArray> b = PageStreams(other);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_GE(b[0].count(" scn\n"), static_cast<qsizetype>(stars.size()));
    EXPECT_LE(b[1].count(" scn\n"), 2); // the page's first state and the run's
}

} // namespace sn
