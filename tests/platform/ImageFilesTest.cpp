// The raster file writers keep every pixel and the resolution, and fail cleanly.
#include "platform/ImageFiles.h"

#include "platform/RasterRows.h"

#include <QFile>
#include <QPainter>
#include <QtEndian>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sn {

namespace {
constexpr int kDotsPerMetre600Dpi = 23622;

// Odd width (BMP row padding), every channel varying, flat runs and single pixels,
// and a row wider than one deflate output chunk so the PNG spans several IDATs.
QImage Sample(int width = 1031, int height = 37)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(240, 240, 240));
    quint32 state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            if ((x + y) % 5 != 0)
                img.setPixel(x, y, qRgb(state >> 24, (state >> 16) & 0xff, (x * 7 + y) & 0xff));
        }
    img.setDotsPerMeterX(kDotsPerMetre600Dpi);
    img.setDotsPerMeterY(kDotsPerMetre600Dpi + 1);
    return img;
}

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The palette of a PNG's bytes, as RGB triples (empty when it has none).
QByteArray Plte(const QByteArray& png)
{
    const qsizetype at = png.indexOf("PLTE");
    if (at < 4)
        return {};
    const auto length = qFromBigEndian<quint32>(png.constData() + at - 4);
    return png.mid(at + 4, length);
}

// The colours of an image in the order first met, row by row, as RGB triples.
QByteArray FirstMet(const QImage& img)
{
    QByteArray order;
    std::vector<QRgb> seen;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y) & 0xffffff;
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
                order.append(static_cast<char>(qRed(c))).append(static_cast<char>(qGreen(c))).append(static_cast<char>(qBlue(c)));
            }
        }
    return order;
}
} // namespace

TEST(ImageFiles, PngAndBmpReadBackPixelForPixel)
{
    QTemporaryDir dir;
    for (const QSize size : {QSize(1031, 37), QSize(1, 1), QSize(2, 3)}) {
        const QImage img = Sample(size.width(), size.height());
        const QString png = dir.filePath("a.png");
        const QString bmp = dir.filePath("a.bmp");
        ASSERT_TRUE(WritePngFile(img, png));
        ASSERT_TRUE(WriteBmpFile(img, bmp));
        for (const QString& file : {png, bmp}) {
            const QImage back = QImage(file).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(back.size(), img.size()) << file.toStdString();
            EXPECT_EQ(back, img) << file.toStdString();
        }
        // Strict readers reject a PNG without its closing chunk; lenient ones do not.
        EXPECT_TRUE(Bytes(png).endsWith(QByteArray::fromHex("0000000049454e44ae426082")));
        const QImage backPng(png);
        EXPECT_EQ(backPng.dotsPerMeterX(), kDotsPerMetre600Dpi);
        EXPECT_EQ(backPng.dotsPerMeterY(), kDotsPerMetre600Dpi + 1);
    }
}

// A picture of few colours (a sheet's usual case) is written with a palette, one of
// more colours as RGB; either way every pixel reads back, the last colour a palette
// holds included, and so does the resolution.
TEST(ImageFiles, PngTakesAPaletteWhenThePictureFitsOne)
{
    constexpr int kPngColourTypeAt = 8 + 8 + 9; // signature, IHDR's length and type, then 9 bytes in
    constexpr char kRgb = 2, kPalette = 3;
    // Antialiased black on the window colour, as a preview is.
    const auto sheetOf = [](int height) {
        QImage sheet(301, height, QImage::Format_RGB32);
        sheet.fill(QColor(240, 240, 240));
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(QPointF(150.3, height / 2.0 + 0.2), 97.2, height / 2.0 - 12.6);
        p.drawLine(QPointF(3.5, 7.25), QPointF(290.75, height - 22.5));
        return sheet;
    };
    const QImage sheet = sheetOf(203);
    // n distinct colours, each one in a run of a few pixels (and the run starting the
    // next row continues the last colour of the row before).
    const auto colours = [](int n) {
        QImage img(97, 31, QImage::Format_RGB32);
        for (int i = 0; i < img.width() * img.height(); ++i) {
            const int k = (i / 3) % n;
            img.setPixel(i % img.width(), i / img.width(), qRgb(k % 256, k / 256, 200));
        }
        return img;
    };
    // A picture tall enough to be written in bands side by side, each quarter of its
    // rows with 63 colours of its own, met in an order of its own, and the window
    // colour shared by all (253 colours); `more` colours of its own in the last row.
    const auto quarters = [](int more) {
        QImage img(97, 601, QImage::Format_RGB32);
        img.fill(QColor(240, 240, 240));
        constexpr int kOwn = 63;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const int quarter = y * 4 / img.height();
                const int k = (y * img.width() + x) / 3 % kOwn;
                const int own = quarter % 2 ? kOwn - 1 - k : k;
                if (x % 11 != 0)
                    img.setPixel(x, y, qRgb(own, 255 - own, kOwn * quarter + own));
            }
        for (int i = 0; i < more; ++i)
            img.setPixel(i, img.height() - 1, qRgb(1, 2, i));
        return img;
    };
    struct Case {
        const char* name;
        QImage image;
        char colourType;
    };
    const Case cases[] = {
        {"sheet", sheet, kPalette},
        {"one colour", Sample(1, 1), kPalette},
        {"256 colours", colours(256), kPalette},
        {"257 colours", colours(257), kRgb},
        {"every channel varying", Sample(), kRgb},
        {"a tall sheet, in bands", sheetOf(709), kPalette},
        {"253 colours met a quarter of the rows at a time", quarters(0), kPalette},
        {"256 colours, the last three in the last row", quarters(3), kPalette},
        {"257 colours, the last four in the last row", quarters(4), kRgb},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("a.png");
    for (const Case& c : cases) {
        QImage img = c.image;
        img.setDotsPerMeterX(kDotsPerMetre600Dpi);
        img.setDotsPerMeterY(kDotsPerMetre600Dpi + 1);
        ASSERT_TRUE(WritePngFile(img, file)) << c.name;
        const QByteArray bytes = Bytes(file);
        ASSERT_GT(bytes.size(), kPngColourTypeAt) << c.name;
        EXPECT_EQ(bytes[kPngColourTypeAt], c.colourType) << c.name;
        // The colours in the order first met, row by row, whatever pieces wrote them.
        EXPECT_EQ(Plte(bytes), c.colourType == kPalette ? FirstMet(img) : QByteArray()) << c.name;
        const QImage back(file);
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), img) << c.name;
        EXPECT_EQ(back.dotsPerMeterX(), kDotsPerMetre600Dpi) << c.name;
        EXPECT_EQ(back.dotsPerMeterY(), kDotsPerMetre600Dpi + 1) << c.name;
    }
    // Too large a palette is refused rather than written with indices that wrap.
    const std::vector<QRgb> tooMany(kPngPaletteColours + 1, qRgb(1, 2, 3));
    const std::vector<std::uint8_t> index(1, 0);
    const ByteSink sink = [](const void*, std::size_t) { return true; };
    EXPECT_FALSE(WritePalettePng(sink, 1, 1, kDotsPerMetre600Dpi, kDotsPerMetre600Dpi, tooMany, index.data()));
    EXPECT_FALSE(WritePalettePng(sink, 1, 1, kDotsPerMetre600Dpi, kDotsPerMetre600Dpi, {}, index.data()));
}

// The save window promises a 24-bit bitmap: a 54-byte header (40-byte BITMAPINFOHEADER),
// no compression, rows bottom-up (positive height), each row padded to four bytes.
TEST(ImageFiles, BmpIs24BitBottomUp)
{
    QTemporaryDir dir;
    const QImage img = Sample();
    const QString file = dir.filePath("a.bmp");
    ASSERT_TRUE(WriteBmpFile(img, file));
    const QByteArray b = Bytes(file);
    ASSERT_GE(b.size(), 54);
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(b.constData() + at); };
    const quint32 stride = (static_cast<quint32>(img.width()) * 3 + 3) & ~3u;
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(u32(2), static_cast<quint32>(b.size()));
    EXPECT_EQ(u32(10), 54u);                                      // pixels start
    EXPECT_EQ(u32(14), 40u);                                      // info header
    EXPECT_EQ(u32(22), static_cast<quint32>(img.height()));       // bottom-up
    EXPECT_EQ(u16(28), 24);                                       // bits per pixel
    EXPECT_EQ(u32(30), 0u);                                       // BI_RGB
    EXPECT_EQ(b.size(), 54 + static_cast<qsizetype>(stride) * img.height());
    EXPECT_EQ(u32(38), static_cast<quint32>(kDotsPerMetre600Dpi));
    // The first stored row is the image's last, blue byte first.
    const QRgb p = img.pixel(0, img.height() - 1);
    EXPECT_EQ(static_cast<quint8>(b[54]), qBlue(p));
    EXPECT_EQ(static_cast<quint8>(b[56]), qRed(p));
}

TEST(ImageFiles, BmpReplacesAFileOfTheSameName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.bmp");
    ASSERT_TRUE(WriteBmpFile(Sample(40, 30), file));
    ASSERT_TRUE(WriteBmpFile(Sample(2, 3), file));
    EXPECT_EQ(QImage(file).size(), QSize(2, 3));
    QString error;
    EXPECT_FALSE(WriteBmpFile(Sample(2, 3), dir.filePath("no/such/dir/a.bmp"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ImageFiles, RefuseWhatTheyCannotWrite)
{
    QTemporaryDir dir;
    const QImage img = Sample(8, 8);
    EXPECT_FALSE(WritePngFile(img, dir.filePath("no/such/dir/a.png")));
    EXPECT_FALSE(WriteBmpFile(img, dir.filePath("no/such/dir/a.bmp")));
    // Only RGB32 is taken: another layout would be written as garbage.
    const QString file = dir.filePath("argb.png");
    EXPECT_FALSE(WritePngFile(img.convertToFormat(QImage::Format_ARGB32), file));
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace sn
