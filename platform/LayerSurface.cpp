/*
 * Draws through one QPainter that the first step opens and later steps share, until reading or
 * clearing the image ends it.
 */
#include "platform/LayerSurface.h"

#include "platform/PreviewSurface.h"

#include <QPainter>

namespace sn {

LayerSurface::LayerSurface(int width, int height) : image_(width, height, QImage::Format_ARGB32_Premultiplied)
{
    // QImage leaves new pixels uninitialised.
    image_.fill(Qt::transparent);
}

LayerSurface::~LayerSurface() { EndPainting(); }

void LayerSurface::EndPainting()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void LayerSurface::Paint(PaintStep step)
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        PreparePainter(*painter_);
    }
    step(*painter_);
}

const QImage& LayerSurface::Image()
{
    // Flushed before the painter ends, since pending drawing may open it again through Paint.
    FlushPending();
    EndPainting();
    return image_;
}

void LayerSurface::Cls()
{
    // Dropped rather than flushed: the fill would wipe it anyway.
    DiscardPending();
    EndPainting();
    image_.fill(Qt::transparent);
}

double LayerSurface::TwipsPerPixelX() const { return kScreenTwipsPerPixel; }
double LayerSurface::TwipsPerPixelY() const { return kScreenTwipsPerPixel; }

} // namespace sn
