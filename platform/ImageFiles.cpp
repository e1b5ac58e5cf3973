#include "platform/ImageFiles.h"

#include "platform/OutputFile.h"
#include "platform/RasterRows.h"

#include <QImageWriter>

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
    // The same encoder the banded sheets write through, fed the image's rows.
    const auto png = PngRowEncoder([&f](const void* data, std::size_t size) { return f.Write(data, size); },
                                   image.width(), image.height(), image.dotsPerMeterX(), image.dotsPerMeterY());
    if (!png)
        return false;
    for (int y = 0; y < image.height(); ++y)
        if (!png->PutRow(reinterpret_cast<const QRgb*>(image.constScanLine(y))))
            return false;
    return png->Finish();
}

} // namespace sn
