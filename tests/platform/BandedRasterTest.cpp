// Raster sheets drawn in bands and written row by row: the same pixels as the sheet
// drawn whole, and files that the usual readers read back exactly.
#include "core/RenderSettings.h"
#include "platform/BandedRaster.h"
#include "platform/ImageFiles.h"
#include "platform/PainterSurface.h"
#include "platform/RasterRows.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sn {

namespace {

// Keeps the steps, as a document surface keeps a sheet.
class KeptSteps : public PainterSurface {
public:
    void Cls() override {}
    void EndDoc() override {}
    double TwipsPerPixelX() const override { return 2.4; }
    double TwipsPerPixelY() const override { return 2.4; }
    using PainterSurface::SheetIsGrey;
    void Draw(QPainter& p)
    {
        FlushPending();
        for (const PaintStep& s : steps_)
            s(p);
    }

protected:
    void Paint(PaintStep step) override { steps_.push_back(std::move(step)); }

private:
    std::vector<PaintStep> steps_;
};

constexpr int kSide = 301; // odd, so no band size divides it
const int kDpm = 23622;    // 600 dpi

// A text at a slant in the gothic face.
TextRun SlantedText()
{
    TextRun run;
    run.x = 40;
    run.y = 120;
    run.height = 33;
    run.width = 14;
    run.escapement = 300;
    run.faceName = kGothicFace;
    run.text = "全天用 星座";
    return run;
}

// Every kind of step but the dotted line, several straddling any band edge:
// antialiased circles filled and not, an arc, an ellipse, a wide line, dots square
// and round, a filled box and text in both faces at a slant.
void DrawSheet(KeptSteps& s)
{
    s.SetForeColor(Rgb(0, 0, 128));
    s.SetFillStyle(kFillSolid);
    s.SetFillColor(Rgb(20, 40, 200));
    s.SetDrawWidth(3);
    s.Circle(150, 150, 140);
    s.SetFillStyle(kFillTransparent);
    s.Circle(150, 150, 100, Rgb(255, 255, 255), ArcAngles{0.3, 2.5});
    s.Circle(90, 200, 40, Rgb(255, 200, 0), std::nullopt, 0.5);
    s.SetDrawWidth(4);
    s.Line(290, 10, 12, 280, Rgb(0, 255, 0));
    s.SetFillStyle(kFillSolid);
    s.SetFillColor(Rgb(255, 255, 0));
    for (int i = 0; i < 40; ++i)
        s.Circle(20 + 7 * i, 60 + 5 * i, 1 + i % 5, Rgb(255, 255, 255));
    for (int w : {1, 2, 5}) {
        s.SetDrawWidth(w);
        for (int i = 0; i < 60; ++i)
            s.PSet(30 + 4 * i, 100 + 3 * i + 20 * w, Rgb(200, 200, 255));
    }
    s.FilledBox(200, 40, 30, 25, Rgb(255, 0, 0));
    TextRun run = SlantedText();
    s.TextOut(run);
    run.faceName = kEdoFace;
    run.escapement = -450;
    run.x = 180;
    run.y = 100;
    run.text = "正月 子";
    s.TextOut(run);
}

QImage Whole(KeptSteps& s, int side = kSide)
{
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(kDpm);
    img.setDotsPerMeterY(kDpm);
    QPainter p(&img);
    PreparePainter(p);
    s.Draw(p);
    return img;
}

std::unique_ptr<RowEncoder> Encoder(const char* format, QByteArray& bytes, int side);

QImage Banded(KeptSteps& s, const char* format, int rows, int side = kSide)
{
    QByteArray bytes;
    auto out = Encoder(format, bytes, side);
    const std::size_t budget = static_cast<std::size_t>(rows) * side * 4;
    if (!out || !DrawInBands(QSize(side, side), kDpm, Qt::white, [&s](QPainter& p) { s.Draw(p); }, *out, budget) ||
        !out->Finish())
        return {};
    return QImage::fromData(bytes, format).convertToFormat(QImage::Format_RGB32);
}

ByteSink Into(QByteArray& bytes)
{
    return [&bytes](const void* d, std::size_t n) {
        bytes.append(static_cast<const char*>(d), static_cast<qsizetype>(n));
        return true;
    };
}

std::unique_ptr<RowEncoder> Encoder(const char* format, QByteArray& bytes, int side)
{
    return std::string(format) == "PNG" ? PngRowEncoder(Into(bytes), side, side, kDpm, kDpm)
                                        : BmpRowEncoder(Into(bytes), side, side, kDpm, kDpm);
}

// The sheet drawn in bands through the band encoder, the file's bytes in `bytes`.
QImage BandedPng(KeptSteps& s, int rows, bool grey, unsigned threads, QByteArray& bytes)
{
    auto out = PngBandEncoder(Into(bytes), kSide, kSide, kDpm, kDpm, grey, threads);
    const std::size_t budget = static_cast<std::size_t>(rows) * kSide * 4;
    if (!out || !DrawInBands(QSize(kSide, kSide), kDpm, Qt::white, [&s](QPainter& p) { s.Draw(p); }, *out, budget) ||
        !out->Finish())
        return {};
    return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
}

// DrawSheet's kinds of step in greys only.
void DrawGreySheet(KeptSteps& s)
{
    s.SetForeColor(Rgb(40, 40, 40));
    s.SetFillStyle(kFillSolid);
    s.SetFillColor(Rgb(200, 200, 200));
    s.SetDrawWidth(3);
    s.Circle(150, 150, 140);
    s.SetFillStyle(kFillTransparent);
    s.Circle(150, 150, 100, Rgb(90, 90, 90), ArcAngles{0.3, 2.5});
    s.SetDrawWidth(4);
    s.Line(290, 10, 12, 280, Rgb(0, 0, 0));
    for (int i = 0; i < 40; ++i)
        s.Circle(20 + 7 * i, 60 + 5 * i, 1 + i % 5, Rgb(255, 255, 255));
    s.SetDrawWidth(5);
    for (int i = 0; i < 60; ++i)
        s.PSet(30 + 4 * i, 200 + i, Rgb(128, 128, 128));
    s.FilledBox(200, 40, 30, 25, Rgb(10, 10, 10));
    s.TextOut(SlantedText());
}

int Inked(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

} // namespace

TEST(BandedRaster, BandsHoldTheRowsOfTheWholeSheetInBothFileOrders)
{
    KeptSteps sheet;
    DrawSheet(sheet);
    const QImage whole = Whole(sheet);
    // One band, bands of 64 rows, of 7 rows (through the circles' edges), of 1 row.
    for (int rows : {kSide, 64, 7, 1})
        for (const char* format : {"PNG", "BMP"}) {
            const QImage back = Banded(sheet, format, rows);
            EXPECT_EQ(back, whole) << format << " in bands of " << rows << " rows";
            EXPECT_EQ(back.dotsPerMeterX(), kDpm);
        }
}

// The band encoder: every band's rows deflated in slices on several threads, joined
// into one stream; decoded, the pixels of the sheet drawn whole, in grey for a sheet
// of greys and in RGB otherwise.
TEST(BandedRaster, SlicesDeflatedApartDecodeToTheWholeSheet)
{
    KeptSteps colour, grey;
    DrawSheet(colour);
    DrawGreySheet(grey);
    EXPECT_FALSE(colour.SheetIsGrey());
    EXPECT_TRUE(grey.SheetIsGrey());
    constexpr int kColourTypeAt = 25; // IHDR's colour type: 0 grey, 2 RGB
    for (KeptSteps* sheet : {&colour, &grey}) {
        const bool isGrey = sheet == &grey;
        const QImage whole = Whole(*sheet);
        for (int rows : {kSide, 64, 7, 1})
            for (unsigned threads : {1u, 3u, 16u}) {
                SCOPED_TRACE(testing::Message() << (isGrey ? "grey" : "colour") << ", bands of " << rows
                                                << " rows, " << threads << " threads");
                QByteArray bytes;
                const QImage back = BandedPng(*sheet, rows, isGrey, threads, bytes);
                ASSERT_FALSE(back.isNull());
                EXPECT_EQ(back, whole);
                EXPECT_EQ(bytes.at(kColourTypeAt), isGrey ? 0 : 2);
            }
    }
}

// A dotted one-pixel pen starts its 3-on-3-off pattern afresh where a line enters a
// band, so in bands its dots may sit along by up to one dash; it stays the same dotted
// line: ink only on or next to the line's own pixels and about as much of it (half
// the line's), give or take a dash for each band the line crosses.
TEST(BandedRaster, ADottedPenStaysTheSameDottedLine)
{
    const auto draw = [](KeptSteps& s, int style) {
        s.SetDrawWidth(1);
        s.SetDrawStyle(style);
        s.Line(10, 5, 290, 296, Rgb(0, 0, 0));
        s.Line(5, 150, 296, 150, Rgb(0, 0, 0));
        s.Circle(150, 150, 120, Rgb(0, 0, 0));
    };
    KeptSteps dotted, solid;
    draw(dotted, kDot);
    draw(solid, kSolid);
    const QImage whole = Whole(dotted);
    const QImage line = Whole(solid);
    const auto nearLine = [&line](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (line.valid(x + dx, y + dy) && line.pixel(x + dx, y + dy) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    constexpr int kDashPixels = 3;
    constexpr int kDottedCrossings = 3; // each line and the circle's two sides: at most 3 per band edge
    for (int rows : {64, 16}) {
        const QImage back = Banded(dotted, "PNG", rows);
        ASSERT_FALSE(back.isNull());
        int offLine = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                offLine += back.pixel(x, y) != qRgb(255, 255, 255) && !nearLine(x, y);
        EXPECT_EQ(offLine, 0) << rows;
        const int bands = (kSide + rows - 1) / rows;
        EXPECT_NEAR(Inked(back), Inked(whole), kDashPixels * kDottedCrossings * bands) << rows;
        EXPECT_LT(Inked(back), Inked(line) * 3 / 4) << rows;
    }
}

TEST(RasterRows, WholeImageFilesOfManyColoursAreByteForByteTheRowEncodersOutput)
{
    KeptSteps sheet;
    DrawSheet(sheet);
    const QImage whole = Whole(sheet);
    // A whole picture of fewer colours gets a palette (ImageFilesTest); this one is
    // written as RGB, as every banded sheet is.
    QSet<QRgb> colours;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            colours.insert(whole.pixel(x, y));
    ASSERT_GT(static_cast<std::size_t>(colours.size()), kPngPaletteColours);
    QTemporaryDir dir;
    ASSERT_TRUE(WritePngFile(whole, dir.filePath("a.png")));
    ASSERT_TRUE(WriteBmpFile(whole, dir.filePath("a.bmp")));
    for (const char* format : {"png", "bmp"}) {
        QByteArray bytes;
        auto out = std::string(format) == "png" ? PngRowEncoder(Into(bytes), kSide, kSide, kDpm, kDpm)
                                                : BmpRowEncoder(Into(bytes), kSide, kSide, kDpm, kDpm);
        ASSERT_TRUE(out);
        for (int k = 0; k < kSide; ++k)
            out->PutRow(reinterpret_cast<const QRgb*>(whole.constScanLine(out->BottomUp() ? kSide - 1 - k : k)));
        ASSERT_TRUE(out->Finish());
        QFile f(dir.filePath(QString("a.") + format));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(bytes, f.readAll()) << format;
    }
}

TEST(RasterRows, AFailingSinkOrMissingRowsFailTheFile)
{
    int calls = 0;
    // The sink takes the header and the first chunk, then fails.
    const ByteSink failing = [&calls](const void*, std::size_t) { return ++calls < 4; };
    const std::vector<QRgb> row(kSide, qRgb(1, 2, 3));
    auto bmp = BmpRowEncoder(failing, kSide, 3, kDpm, kDpm);
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(bmp->PutRow(row.data()));
    EXPECT_TRUE(bmp->PutRow(row.data()));
    EXPECT_FALSE(bmp->PutRow(row.data()));
    EXPECT_FALSE(bmp->Finish());

    QByteArray bytes;
    auto png = PngRowEncoder(Into(bytes), kSide, 3, kDpm, kDpm);
    ASSERT_TRUE(png);
    png->PutRow(row.data());
    EXPECT_FALSE(png->Finish()) << "two rows missing";
    // A BMP too large for its header's sizes is refused before any pixel.
    EXPECT_FALSE(BmpRowEncoder(Into(bytes), 48678, 48678, kDpm, kDpm));
}

} // namespace sn
