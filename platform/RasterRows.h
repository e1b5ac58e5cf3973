// Raster files written a row at a time, so a sheet never has to be held whole: the
// caller hands rows over as they are drawn, in the order the file keeps them.
//   PNG: 8-bit RGB (or, for a whole picture, a palette), no interlace, rows
//        unfiltered, deflated at zlib level 2 (a palette's with run-length matches
//        only), the resolution in pHYs; rows top to bottom.
//   BMP: 24-bit, 40-byte header, BI_RGB; rows bottom to top.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sn {

// Where the file's bytes go; false when they could not be written.
using ByteSink = std::function<bool(const void* data, std::size_t size)>;

class RowEncoder {
public:
    virtual ~RowEncoder() = default;
    // True when the file keeps its bottom row first: rows must then come bottom-up.
    virtual bool BottomUp() const = 0;
    // One row of `width` RGB32 pixels, the next in the file's order. False once the
    // sink has failed; later rows are then ignored.
    virtual bool PutRow(const QRgb* pixels) = 0;
    // The first `rows` rows of `band` (RGB32), the next in the file's order, top
    // first (an encoder whose file is bottom-up takes rows one by one instead). An
    // encoder may go on reading `band` until its next PutBand or Finish returns: the
    // caller draws the next band into another image meanwhile. The default hands the
    // rows to PutRow.
    virtual bool PutBand(const QImage& band, int rows);
    // Returns once the encoder reads no band any more (its rows are written); false when
    // writing them failed.
    virtual bool Drain() { return true; }
    // Ends the file after the last row; false when it could not be written or rows
    // are missing.
    virtual bool Finish() = 0;
};

// The encoders write their header at once; null when the sink refuses it. Sizes and
// resolutions (dots per metre) must be positive.
std::unique_ptr<RowEncoder> PngRowEncoder(ByteSink sink, int width, int height, int dotsPerMeterX,
                                          int dotsPerMeterY);
// A sheet's PNG written a band at a time, each band's rows deflated on all of the
// machine's cores (every slice of rows an independent deflate stream, joined in
// order, their checksums combined): 8-bit grey when `grey` (the sheet is drawn in
// greys only, so every pixel is one, antialiased edges included; a pixel's green is
// its grey), else 8-bit RGB. `threads` 0: one per core.
std::unique_ptr<RowEncoder> PngBandEncoder(ByteSink sink, int width, int height, int dotsPerMeterX,
                                           int dotsPerMeterY, bool grey, unsigned threads = 0);

// The most colours a palette PNG holds (8-bit indices).
inline constexpr std::size_t kPngPaletteColours = 256;

// A whole picture of at most kPngPaletteColours colours as a PNG with a palette, the
// rest as PngRowEncoder's: the same pixels from a third of the bytes to deflate.
// `indices` holds width x height palette indices, row by row from the top; the
// colours' alpha is ignored. False when the sink fails or the palette is empty or
// too large.
bool WritePalettePng(ByteSink sink, int width, int height, int dotsPerMeterX, int dotsPerMeterY,
                     const std::vector<QRgb>& palette, const std::uint8_t* indices);

// The file of WritePalettePng, its rows deflated in slices side by side, each on a
// thread of its own: rows [starts[i], starts[i + 1]) the i-th slice (starts from 0 to
// `height`), each row's `width` indices written by indexRow(y, row). False as
// WritePalettePng, or when `starts` is not such a list.
bool WritePalettePngInSlices(ByteSink sink, int width, int height, int dotsPerMeterX, int dotsPerMeterY,
                             const std::vector<QRgb>& palette, const std::vector<int>& starts,
                             const std::function<void(int y, std::uint8_t* row)>& indexRow);
std::unique_ptr<RowEncoder> BmpRowEncoder(ByteSink sink, int width, int height, int dotsPerMeterX,
                                          int dotsPerMeterY);

} // namespace sn
