#include "platform/BandedRaster.h"

#include "platform/PainterSurface.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace sn {

namespace {
constexpr std::size_t kBytesPerPixel = 4; // RGB32
} // namespace

int BandRows(int width, std::size_t maxBandBytes)
{
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(width, 1)) * kBytesPerPixel;
    const std::size_t rows = maxBandBytes / rowBytes;
    return rows < 1 ? 1 : static_cast<int>(std::min<std::size_t>(rows, INT32_MAX));
}

bool DrawInBands(const QSize& size, int dotsPerMeter, const QColor& paper,
                 const std::function<void(QPainter&)>& draw, RowEncoder& out, std::size_t maxBandBytes)
{
    const int w = size.width();
    const int h = size.height();
    const int rows = std::min(h, BandRows(w, maxBandBytes));
    QImage band(w, rows, QImage::Format_RGB32);
    if (band.isNull())
        return false;
    band.setDotsPerMeterX(dotsPerMeter);
    band.setDotsPerMeterY(dotsPerMeter);
    const int bands = (h + rows - 1) / rows;
    for (int i = 0; i < bands; ++i) {
        const int b = out.BottomUp() ? bands - 1 - i : i;
        const int top = b * rows;
        const int n = std::min(rows, h - top);
        band.fill(paper);
        {
            QPainter p(&band);
            PreparePainter(p);
            p.translate(0, -top);
            draw(p);
        }
        for (int k = 0; k < n; ++k) {
            const int y = out.BottomUp() ? n - 1 - k : k;
            if (!out.PutRow(reinterpret_cast<const QRgb*>(band.constScanLine(y))))
                return false;
        }
    }
    return true;
}

} // namespace sn
