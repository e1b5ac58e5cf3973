// Small helpers to look at drawn pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace sn::test {

// Pixels that differ from `ground`.
inline bool Inked(const QImage& img, int x, int y, QColor ground)
{
    return img.pixelColor(x, y) != ground;
}

// Bounding box of every pixel that differs from `ground` (empty when none).
inline QRect InkBox(const QImage& img, QColor ground)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Inked(img, x, y, ground))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace sn::test
