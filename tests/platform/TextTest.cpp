// Text sizing, face mapping and the rotation of text about its anchor, on real pixels.
#include "core/RenderSettings.h"
#include "core/RotatedText.h"
#include "platform/FontFaces.h"
#include "platform/PreviewSurface.h"
#include "platform/PrinterSurface.h"
#include "platform/RecordingSurface.h"
#include "tests/platform/PixelProbe.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sn {

TEST(TextMetrics, WorkedValuesOnTheScreenAndOnA600DpiPrinter)
{
    struct Case {
        int size, widthPercent, tpp, h, w;
    };
    for (const Case& c : {Case{6, 100, 15, 8, 4}, Case{4, 100, 15, 5, 2}, Case{30, 150, 15, 40, 13},
                          Case{6, 100, 2, 60, 30}}) {
        const TextMetrics m = RotatedTextMetrics(c.size, c.widthPercent, c.tpp);
        EXPECT_EQ(m.height, c.h) << "size " << c.size << " at " << c.tpp;
        EXPECT_EQ(m.width, c.w) << "size " << c.size << " at " << c.tpp;
    }

    // A 600 dpi printer has 2.4 twips per pixel and sizes text with t = 2.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("t.pdf"));
    printer.setResolution(600);
    PrinterSurface page(printer);
    EXPECT_DOUBLE_EQ(page.TwipsPerPixelX(), 2.4);
    RenderContext ctx;
    ctx.surface = &page;
    ctx.toPrinter = true;
    EXPECT_EQ(RoundedTwipsPerPixel(ctx), 2);

    RecordingSurface rec(2.4);
    ctx.surface = &rec;
    DrawRotatedText(ctx, {6, kGothicFace}, {10, 20}, "星");
    ASSERT_EQ(rec.Lines().size(), 1u);
    EXPECT_NE(rec.Lines()[0].find("h=60 w=30"), std::string::npos) << rec.Lines()[0];
}

TEST(FontFaces, OldFaceNamesResolveToTheInstalledJapaneseFaces)
{
    struct Case {
        const char* face;
        const char* family;
    };
    for (const Case& c : {Case{kGothicFace, "IPAGothic"}, Case{kEdoFace, "KouzanBrushFontGyousyo"},
                          Case{"Unknown Face", "IPAGothic"}}) {
        const ReferenceFont& rf = ReferenceFontFor(c.face, false);
        EXPECT_EQ(QFontInfo(rf.font).family().toStdString(), c.family) << c.face;
        EXPECT_TRUE(QFontMetricsF(rf.font).inFont(QChar(0x661F))) << c.face; // 星
    }
    // The average character width is half a full-width character, so with w = h / 2
    // a full-width character advances h (h 12, w 6 -> 12).
    const ReferenceFont& gothic = ReferenceFontFor(kGothicFace, false);
    const double advance = QFontMetricsF(gothic.font).horizontalAdvance(QStringLiteral("星"));
    EXPECT_NEAR(advance * 6.0 / gothic.averageCharWidth, 12.0, 0.01);
}

namespace {

// Draws `text` at (200, 200) with the given escapement on a fresh preview picture
// and returns its ink box.
QRect InkOf(int escapement, const std::string& face, const std::string& text, QImage* out = nullptr)
{
    PreviewSurface picture;
    RenderContext ctx;
    ctx.surface = &picture;
    picture.SetForeColor(kBlack);
    DrawRotatedText(ctx, {30, face, escapement}, {200, 200}, text); // h 40, w 20
    if (out)
        *out = picture.Image();
    return test::InkBox(picture.Image(), picture.Background());
}

} // namespace

TEST(RotatedTextPixels, TextLiesOnTheRightSideOfItsAnchor)
{
    // Two full-width squares: a cell 80 long (2 x 2w) and 40 high (h), whose top-left
    // corner before rotation is the anchor (200, 200).
    struct Case {
        int escapement;
        QRect cell;
    };
    const Case cases[] = {
        {0, QRect(200, 200, 80, 40)},    // runs right, below the anchor
        {900, QRect(200, 120, 40, 80)},  // runs up, tops facing left: right of x
        {-900, QRect(160, 200, 40, 80)}, // runs down, tops facing right: left of x
        {2700, QRect(160, 200, 40, 80)},
    };
    for (const Case& c : cases) {
        const QRect ink = InkOf(c.escapement, kGothicFace, "■■");
        ASSERT_FALSE(ink.isEmpty()) << c.escapement;
        EXPECT_TRUE(c.cell.adjusted(-1, -1, 1, 1).contains(ink)) << c.escapement << ": ink " << ink.x() << ","
                                                                 << ink.y() << " " << ink.width() << "x"
                                                                 << ink.height();
        // The squares fill most of the cell: the text is not shrunk into a corner.
        const int along = c.cell.width() > c.cell.height() ? ink.width() : ink.height();
        const int across = c.cell.width() > c.cell.height() ? ink.height() : ink.width();
        EXPECT_GT(along, 64) << c.escapement;
        EXPECT_GT(across, 24) << c.escapement;
    }
}

TEST(RotatedTextPixels, TheBrushFaceDrawsOtherGlyphsThanTheGothicFace)
{
    QImage gothic, brush;
    const QRect a = InkOf(0, kGothicFace, "星", &gothic);
    const QRect b = InkOf(0, kEdoFace, "星", &brush);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(gothic, brush);
    // Both stay inside the one-character cell below and right of the anchor.
    for (const QRect& ink : {a, b})
        EXPECT_TRUE(QRect(199, 199, 42, 42).contains(ink));
}

TEST(RotatedTextPixels, TextTakesTheForeColorOnATransparentGround)
{
    PreviewSurface picture;
    RenderContext ctx;
    ctx.surface = &picture;
    picture.SetForeColor(Rgb(0, 0, 255));
    DrawRotatedText(ctx, {30, kGothicFace}, {200, 200}, "■");
    const QImage img = picture.Image();
    EXPECT_EQ(img.pixelColor(220, 222), QColor(0, 0, 255)); // inside the square's ink
    EXPECT_EQ(img.pixelColor(201, 201), picture.Background()); // cell corner above the ink stays ground
    DrawRotatedText(ctx, {30, kGothicFace}, {300, 300}, "");
    EXPECT_EQ(picture.Image(), img);
}

} // namespace sn
