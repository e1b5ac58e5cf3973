// A sheet drawn by itself on a transparent image (premultiplied ARGB), at the
// preview's 15 twips per pixel: the layers of a picture that is composed afterwards,
// such as the disc turned under the cover.
#pragma once

#include "platform/PainterSurface.h"

#include <QImage>

#include <memory>

namespace sn {

class LayerSurface : public PainterSurface {
public:
    LayerSurface(int width, int height);
    ~LayerSurface() override;

    // The finished image, every drawing so far in it.
    const QImage& Image();

    void Cls() override;
    void EndDoc() override {}
    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;

protected:
    void Paint(PaintStep step) override;

private:
    void EndPainting();
    QImage image_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace sn
