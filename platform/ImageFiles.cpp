#include "platform/ImageFiles.h"

#include "platform/OutputFile.h"

#include <QImageWriter>

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace sn {

namespace {

constexpr int kBytesPerPixel = 3; // red, green, blue; no alpha
// Level 1: the preview is mostly flat colour, where more effort hardly shrinks the file.
constexpr int kPngDeflateLevel = 1;
constexpr std::size_t kIdatChunkBytes = 1 << 18;
constexpr std::uint8_t kPngFilterSub = 1;

void Put32Big(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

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

bool PutChunk(OutputFile& f, const char* type, const std::uint8_t* data, std::size_t size)
{
    std::uint8_t head[8];
    Put32Big(head, static_cast<std::uint32_t>(size));
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0)
        crc = crc32(crc, data, static_cast<uInt>(size));
    std::uint8_t tail[4];
    Put32Big(tail, static_cast<std::uint32_t>(crc));
    return f.Write(head, 8) && (size == 0 || f.Write(data, size)) && f.Write(tail, 4);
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
    const int w = image.width();
    const int h = image.height();
    constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr std::uint8_t kColourTypeRgb = 2;
    constexpr std::uint8_t kPhysUnitMetre = 1;

    std::uint8_t ihdr[13] = {};
    Put32Big(ihdr, static_cast<std::uint32_t>(w));
    Put32Big(ihdr + 4, static_cast<std::uint32_t>(h));
    ihdr[8] = 8; // bits per channel
    ihdr[9] = kColourTypeRgb;
    std::uint8_t phys[9] = {};
    Put32Big(phys, static_cast<std::uint32_t>(image.dotsPerMeterX()));
    Put32Big(phys + 4, static_cast<std::uint32_t>(image.dotsPerMeterY()));
    phys[8] = kPhysUnitMetre;

    {
        if (!f.Write(kSignature, sizeof kSignature) ||
            !PutChunk(f, "IHDR", ihdr, sizeof ihdr) || !PutChunk(f, "pHYs", phys, sizeof phys))
            return false;
        z_stream z{};
        if (deflateInit(&z, kPngDeflateLevel) != Z_OK)
            return false;
        std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, deflateEnd);
        std::vector<std::uint8_t> row(1 + static_cast<std::size_t>(w) * kBytesPerPixel);
        std::vector<std::uint8_t> out(kIdatChunkBytes);
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        // Deflates what is given; a full output buffer becomes one IDAT chunk.
        auto pump = [&](int flush) {
            for (;;) {
                const int r = deflate(&z, flush);
                if (r == Z_STREAM_ERROR)
                    return false;
                if (z.avail_out == 0 || (flush == Z_FINISH && r == Z_STREAM_END)) {
                    if (!PutChunk(f, "IDAT", out.data(), out.size() - z.avail_out))
                        return false;
                    z.next_out = out.data();
                    z.avail_out = static_cast<uInt>(out.size());
                }
                if (flush == Z_FINISH ? r == Z_STREAM_END : z.avail_in == 0)
                    return true;
            }
        };
        for (int y = 0; y < h; ++y) {
            const auto* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            // "Sub": each byte less the same channel of the pixel to its left, so
            // runs of one colour become runs of zeros.
            row[0] = kPngFilterSub;
            std::uint8_t* o = row.data() + 1;
            QRgb left = 0;
            for (int x = 0; x < w; ++x, o += kBytesPerPixel) {
                const QRgb p = px[x];
                o[0] = static_cast<std::uint8_t>(qRed(p) - qRed(left));
                o[1] = static_cast<std::uint8_t>(qGreen(p) - qGreen(left));
                o[2] = static_cast<std::uint8_t>(qBlue(p) - qBlue(left));
                left = p;
            }
            z.next_in = row.data();
            z.avail_in = static_cast<uInt>(row.size());
            if (!pump(Z_NO_FLUSH))
                return false;
        }
        return pump(Z_FINISH) && PutChunk(f, "IEND", nullptr, 0);
    }
}

} // namespace sn
