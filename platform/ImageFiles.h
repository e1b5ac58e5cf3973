// Writers of the raster files the program makes (preview pictures, raster sheets),
// straight from an RGB32 image. Qt's own writers first load every image-format plugin
// and, for PNG, try five row filters per row; a picture that is one colour over most of
// its area needs neither.
//
// Both files carry the image's resolution (dots per metre) and its pixels exactly:
// BMP as 24-bit bottom-up rows (the layout Qt's writer produces, byte for byte), PNG as
// 8-bit RGB, no interlace, each row filtered with "Sub", deflated at zlib level 1.
#pragma once

#include <QImage>
#include <QString>

namespace sn {

// False when the file cannot be written (nothing is left behind then) or the image
// is not RGB32.
bool WriteBmpFile(const QImage& image, const QString& path);
bool WritePngFile(const QImage& image, const QString& path);

} // namespace sn
