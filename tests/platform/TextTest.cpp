// Text sizing, face mapping and the rotation of text about its anchor, on real pixels.
#include "core/RenderSettings.h"
#include "core/RotatedText.h"
#include "platform/FaceFiles.h"
#include "platform/FontFaces.h"
#include "platform/GlyphOutlines.h"
#include "platform/PreviewSurface.h"
#include "platform/PrinterSurface.h"
#include "platform/RecordingSurface.h"
#include "tests/platform/PixelProbe.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPrinter>
#include <QFile>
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
        const ReferenceFont& rf = ReferenceFontFor(c.face);
        EXPECT_EQ(QFontInfo(rf.font).family().toStdString(), c.family) << c.face;
        EXPECT_TRUE(QFontMetricsF(rf.font).inFont(QChar(0x661F))) << c.face; // 星
    }
    // The average character width is half a full-width character, so with w = h / 2
    // a full-width character advances h (h 12, w 6 -> 12).
    const ReferenceFont& gothic = ReferenceFontFor(kGothicFace);
    const double advance = QFontMetricsF(gothic.font).horizontalAdvance(QStringLiteral("星"));
    EXPECT_NEAR(advance * 6.0 / gothic.averageCharWidth, 12.0, 0.01);
}

// Traces and the layout measure text from the face files (FreeType), the pictures
// and documents draw it with the toolkit's fonts: both must put the same glyphs in
// the same cells, or a mark kept off a letter on paper would touch it.
TEST(FaceFiles, MeasureTextAsTheToolkitDrawsIt)
{
    constexpr double kFixedPoint = 1.0 / 64; // the toolkit's metrics are 26.6 fixed point
    const char32_t kSmallKu = 0x31F0; // in the gothic face only: the brush face falls back
    const LoadedFace* gothic = LoadedFaceFor(kGothicFace);
    ASSERT_NE(gothic, nullptr);
    for (const char* faceName : {kGothicFace, kEdoFace}) {
        const LoadedFace* face = LoadedFaceFor(faceName);
        ASSERT_NE(face, nullptr) << faceName;
        const ReferenceFont& rf = ReferenceFontFor(faceName);
        EXPECT_NEAR(face->ascent, rf.ascent, kFixedPoint) << faceName;
        EXPECT_NEAR(face->descent, rf.descent, kFixedPoint) << faceName;
        EXPECT_NEAR(face->averageCharWidth, rf.averageCharWidth, kFixedPoint) << faceName;
        const QFontMetricsF m(rf.font);
        for (const char32_t c : {U'星', U'A', U'1', U'ｱ', U'日', U' ', kSmallKu}) {
            const QString text = QString::fromUcs4(&c, 1);
            const FaceGlyph& g = GlyphFor(*face, c);
            EXPECT_NEAR(g.advance, m.horizontalAdvance(text), kFixedPoint) << faceName << " U+" << std::hex << static_cast<unsigned>(c);
            if (!g.inked)
                continue;
            QPainterPath path;
            path.addText(0, 0, rf.font, text);
            const QRectF qt = path.boundingRect();
            // Both flatten the same design outline; the boxes agree to a hundredth of
            // a pixel on a 12-pixel cell.
            constexpr double kOutlineAgreement = 1.0;
            EXPECT_NEAR(g.left, qt.left(), kOutlineAgreement) << faceName << " U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_NEAR(g.right, qt.right(), kOutlineAgreement) << faceName << " U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_NEAR(g.top, qt.top(), kOutlineAgreement) << faceName << " U+" << std::hex << static_cast<unsigned>(c);
            EXPECT_NEAR(g.bottom, qt.bottom(), kOutlineAgreement) << faceName << " U+" << std::hex << static_cast<unsigned>(c);
        }
        EXPECT_EQ(GlyphFor(*face, kSmallKu).face, gothic) << faceName;
    }

    // Drawn on a picture, every inked pixel lies in (or on the edge pixel of) a
    // measured glyph box, and every box is inked (the brush face's small ku comes from
    // the gothic face).
    for (const char* faceName : {kGothicFace, kEdoFace}) {
        PreviewSurface picture;
        RenderContext ctx;
        ctx.surface = &picture;
        picture.SetForeColor(kBlack);
        const std::string text = "南 12時ｱㇰ";
        DrawRotatedText(ctx, {30, faceName}, {40, 60}, text);
        const std::vector<InkGlyph> ink = picture.TextInk(RotatedTextRun(ctx, {30, faceName}, {40, 60}, text));
        ASSERT_EQ(ink.size(), 6u) << faceName; // the blank has no ink
        // The boxes alone are the same boxes, turned text too.
        for (const int escapement : {0, 1234}) {
            const TextRun run = RotatedTextRun(ctx, {30, faceName, escapement}, {40, 60}, text);
            const std::vector<InkGlyph> full = picture.TextInk(run), boxes = picture.TextInkBoxes(run);
            ASSERT_EQ(boxes.size(), full.size()) << faceName << " " << escapement;
            for (std::size_t k = 0; k < boxes.size(); ++k) {
                EXPECT_FALSE(full[k].contours.empty());
                EXPECT_TRUE(boxes[k].contours.empty());
                for (int c = 0; c < 4; ++c)
                    EXPECT_TRUE(boxes[k].box[c].x == full[k].box[c].x && boxes[k].box[c].y == full[k].box[c].y)
                        << faceName << " " << escapement << " glyph " << k << " corner " << c;
            }
        }
        std::vector<QRect> boxes;
        for (const InkGlyph& g : ink) {
            const QRect box(QPoint(static_cast<int>(std::floor(g.box[0].x)), static_cast<int>(std::floor(g.box[0].y))),
                            QPoint(static_cast<int>(std::floor(g.box[2].x)), static_cast<int>(std::floor(g.box[2].y))));
            boxes.push_back(box);
            EXPECT_FALSE(test::InkBox(picture.Image().copy(box), picture.Background()).isEmpty()) << faceName;
        }
        const QImage& img = picture.Image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (test::Inked(img, x, y, picture.Background())) {
                    const bool inABox = std::any_of(boxes.begin(), boxes.end(),
                                                    [&](const QRect& b) { return b.adjusted(-1, -1, 1, 1).contains(x, y); });
                    EXPECT_TRUE(inABox) << faceName << ": ink at " << x << "," << y << " outside every glyph box";
                }
    }
}

// A face the program cannot draw with stops it before any sheet, with a line that
// says what to do; a broken file must not pass as installed (every text would be
// left out).
TEST(FaceFiles, AFaceThatCannotBeDrawnIsNamed)
{
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("ipag.ttf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font at all");
    broken.close();
    const std::string folder = dir.path().toStdString();
    const FaceSource brokenFile{"IPAGothic", "fonts-ipafont-gothic", folder.c_str(), "ipag.ttf"};
    const FaceSource notInstalled{"NoSuchFamilyAnywhere", "fonts-nowhere", folder.c_str(), "none.ttf"};

    const std::string b = FaceProblem(brokenFile);
    EXPECT_NE(b.find(folder + "/ipag.ttf"), std::string::npos) << b;
    EXPECT_NE(b.find("--reinstall fonts-ipafont-gothic"), std::string::npos) << b;
    const std::string m = FaceProblem(notInstalled);
    EXPECT_NE(m.find("NoSuchFamilyAnywhere"), std::string::npos) << m;
    EXPECT_NE(m.find("sudo apt install fonts-nowhere"), std::string::npos) << m;
    // The shipped faces are fine.
    for (const FaceSource& source : FaceSources())
        EXPECT_EQ(FaceProblem(source), "") << source.family;
    EXPECT_EQ(FaceProblems(), "");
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
