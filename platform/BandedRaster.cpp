#include "platform/BandedRaster.h"

#include "platform/PainterSurface.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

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
    const int bands = (h + rows - 1) / rows;
    // A top-down file takes a band whole and may go on reading it while the next is
    // drawn into the other image; a bottom-up one takes rows one by one.
    const int images = out.BottomUp() || bands == 1 ? 1 : 2;
    std::vector<QImage> band;
    for (int i = 0; i < images; ++i) {
        band.emplace_back(w, rows, QImage::Format_RGB32);
        if (band.back().isNull())
            return false;
        band.back().setDotsPerMeterX(dotsPerMeter);
        band.back().setDotsPerMeterY(dotsPerMeter);
    }
    for (int i = 0; i < bands; ++i) {
        const int b = out.BottomUp() ? bands - 1 - i : i;
        const int top = b * rows;
        const int n = std::min(rows, h - top);
        QImage& image = band[static_cast<std::size_t>(i % images)];
        image.fill(paper);
        {
            QPainter p(&image);
            PreparePainter(p);
            p.translate(0, -top);
            draw(p);
        }
        if (!out.BottomUp()) {
            if (!out.PutBand(image, n)) {
                out.Drain();
                return false;
            }
            continue;
        }
        for (int k = 0; k < n; ++k)
            if (!out.PutRow(reinterpret_cast<const QRgb*>(image.constScanLine(n - 1 - k))))
                return false;
    }
    // The images go with this function: the encoder must be done with them.
    return out.Drain();
}

} // namespace sn
