// The raster file writers keep every pixel and the resolution, and fail cleanly.
#include "platform/ImageFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST(ImageFiles, BmpIsTheFileQtWrites)
{
    QTemporaryDir dir;
    const QImage img = Sample();
    const QString mine = dir.filePath("mine.bmp");
    const QString qt = dir.filePath("qt.bmp");
    ASSERT_TRUE(WriteBmpFile(img, mine));
    ASSERT_TRUE(img.save(qt, "BMP"));
    EXPECT_EQ(Bytes(mine), Bytes(qt));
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
