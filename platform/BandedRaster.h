// A raster sheet drawn a band of rows at a time and handed to its file as each band
// is done, so the memory it takes is one band, whatever the sheet's size (a 50 cm
// disc at 1200 dpi is a 48678-pixel square, 8.8 GiB whole).
//
// Every band replays the whole drawing through a painter moved up by the band's first
// row; a move by whole pixels leaves every pixel as it is, so a band holds exactly
// those rows of the sheet drawn whole.
#pragma once

#include "platform/RasterRows.h"

#include <QColor>
#include <QSize>

#include <cstddef>
#include <functional>

class QPainter;

namespace sn {

// The largest band of an RGB32 sheet: an ordinary sheet (600 dpi, 8 cm, 4498 pixels
// square, 77 MiB) is still drawn in one band.
inline constexpr std::size_t kMaxBandBytes = std::size_t{128} << 20;

// Rows of a band of `width` pixels within `maxBandBytes` (at least one).
int BandRows(int width, std::size_t maxBandBytes = kMaxBandBytes);

// Draws `draw` on each band of `size` filled with `paper`, band by band in the order
// `out` wants its rows, and hands over every row. False when a band cannot be
// allocated or `out` fails; `out` is not finished here.
bool DrawInBands(const QSize& size, int dotsPerMeter, const QColor& paper,
                 const std::function<void(QPainter&)>& draw, RowEncoder& out,
                 std::size_t maxBandBytes = kMaxBandBytes);

} // namespace sn
