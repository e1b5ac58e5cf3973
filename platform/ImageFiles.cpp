#include "platform/ImageFiles.h"

#include "platform/OutputFile.h"
#include "platform/RasterRows.h"

#include <QImageWriter>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sn {

namespace {

// Writes the whole file through `write` into an OutputFile: the target is replaced
// only when every byte is written; `error` gets the message otherwise.
template <class Body>
bool WriteWhole(const QString& path, QString* error, Body write)
{
    OutputFile file(path);
    const bool ok = file.Open() && write(file) && file.Ok() && file.Commit();
    if (!ok) {
        file.Abandon();
        if (error)
            *error = file.Error();
    }
    return ok;
}

// The colours of an RGB32 image, in the order first met, and each pixel's index
// among them, row by row; false as soon as there are more than a palette holds. A
// sheet is mostly runs of one colour, so a pixel is first compared with the one
// before it and only a new colour is looked up.
bool IndexColours(const QImage& image, std::vector<QRgb>& palette, std::vector<std::uint8_t>& indices)
{
    // Open addressing; four times the palette's size keeps the probes short.
    constexpr std::size_t kSlots = 4 * kPngPaletteColours;
    constexpr QRgb kFree = 0xffffffff; // no key has it: keys are 24-bit
    constexpr QRgb kRgbBits = 0x00ffffff;
    constexpr std::uint32_t kGoldenRatio32 = 0x9e3779b1; // Fibonacci hashing's multiplier
    constexpr int kSlotBits = 10;                       // log2(kSlots)
    static_assert(std::size_t{1} << kSlotBits == kSlots);
    std::array<QRgb, kSlots> keys;
    keys.fill(kFree);
    std::array<std::uint8_t, kSlots> values{};
    palette.clear();
    indices.resize(static_cast<std::size_t>(image.width()) * image.height());
    std::uint8_t* out = indices.data();
    QRgb last = kFree;
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (const QRgb* const end = px + image.width(); px != end; ++px) {
            const QRgb c = *px & kRgbBits;
            if (c != last) {
                std::size_t slot = (c * kGoldenRatio32) >> (32 - kSlotBits);
                while (keys[slot] != c && keys[slot] != kFree)
                    slot = (slot + 1) % kSlots;
                if (keys[slot] == kFree) {
                    if (palette.size() == kPngPaletteColours)
                        return false;
                    keys[slot] = c;
                    values[slot] = static_cast<std::uint8_t>(palette.size());
                    palette.push_back(c);
                }
                last = c;
                lastIndex = values[slot];
            }
            *out++ = lastIndex;
        }
    }
    return true;
}

} // namespace

bool WriteBmp(const QImage& image, OutputFile& file)
{
    QImageWriter writer(file.Device(), "bmp");
    // The device's own error (disk full) is what Error() reports.
    return writer.write(image) && file.Ok();
}

bool WriteBmpFile(const QImage& image, const QString& path, QString* error)
{
    return WriteWhole(path, error, [&](OutputFile& file) { return WriteBmp(image, file); });
}

bool WritePngFile(const QImage& image, const QString& path, QString* error)
{
    if (image.format() != QImage::Format_RGB32) {
        if (error)
            *error = OutputError(path, QStringLiteral("画像の形式が RGB32 ではありません"));
        return false;
    }
    return WriteWhole(path, error, [&](OutputFile& file) { return WritePng(image, file); });
}

bool WritePng(const QImage& image, OutputFile& f)
{
    if (image.format() != QImage::Format_RGB32)
        return false;
    const ByteSink sink = [&f](const void* data, std::size_t size) { return f.Write(data, size); };
    // Most pictures fit a palette; their files are then a third of the bytes to deflate.
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> indices;
    if (IndexColours(image, palette, indices))
        return WritePalettePng(sink, image.width(), image.height(), image.dotsPerMeterX(), image.dotsPerMeterY(),
                               palette, indices.data());
    // The same encoder the banded sheets write through, fed the image's rows.
    const auto png = PngRowEncoder(sink, image.width(), image.height(), image.dotsPerMeterX(), image.dotsPerMeterY());
    if (!png)
        return false;
    for (int y = 0; y < image.height(); ++y)
        if (!png->PutRow(reinterpret_cast<const QRgb*>(image.constScanLine(y))))
            return false;
    return png->Finish();
}

} // namespace sn
