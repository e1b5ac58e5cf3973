// Writers of the raster files the program makes (preview pictures, raster sheets, the
// save window's bitmaps). Both files carry the image's resolution (dots per metre) and
// its pixels exactly.
//
// BMP: Qt's writer, which for an RGB32 image writes 24-bit rows bottom-up behind a
// 40-byte header. PNG: written here, straight from an RGB32 image, with a palette of
// 8-bit indices when the picture has at most 256 colours (a preview of the usual
// colours has 240) and as 8-bit RGB otherwise; no interlace, rows unfiltered,
// deflated at zlib level 2 (RasterRows.h). Qt's PNG writer tries five row filters per
// row, which a picture of mostly one colour does not need.
#pragma once

#include <QImage>
#include <QString>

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

} // namespace sn
