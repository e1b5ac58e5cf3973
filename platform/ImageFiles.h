// Writers of the raster files the program makes (preview pictures, raster sheets, the
// save window's bitmaps). Both files carry the image's resolution (dots per metre) and
// its pixels exactly.
//
// BMP of a whole image: Qt's writer, which for an RGB32 image writes 24-bit rows
// bottom-up behind a 40-byte header. PNG, and any file written row by row: the
// encoders of RasterRows.h (the same BMP bytes as Qt's); Qt's PNG writer tries five
// row filters per row, which a picture of mostly one colour does not need.
#pragma once

#include "platform/RasterRows.h"

#include <QImage>
#include <QString>

#include <functional>

namespace sn {

// Both go through an OutputFile: a failed write neither leaves half a picture nor
// touches the file it would have replaced. False on failure (for PNG also when the
// image is not RGB32), with the message (path and reason) in `error` when given.
bool WriteBmpFile(const QImage& image, const QString& path, QString* error = nullptr);
bool WritePngFile(const QImage& image, const QString& path, QString* error = nullptr);

class OutputFile;
// The same into an open OutputFile, left uncommitted (a job of several sheets commits
// them together). False when a write failed or the image cannot be written.
bool WriteBmp(const QImage& image, OutputFile& file);
bool WritePng(const QImage& image, OutputFile& file);

enum class RasterFormat { Png, Bmp };
// A raster file of `width` x `height` pixels whose rows `fill` hands to the encoder
// (RasterRows.h) as it makes them, so the picture is never held whole. Written to a
// temporary file renamed at the end; false when `fill` or the file fails, with the
// reason in `error` when given.
bool WriteRasterFile(const QString& path, RasterFormat format, int width, int height, int dotsPerMeterX,
                     int dotsPerMeterY, const std::function<bool(RowEncoder&)>& fill, QString* error = nullptr);

} // namespace sn
