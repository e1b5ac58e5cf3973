#include "platform/PreviewSurface.h"

#include "platform/ImageFiles.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace sn {

namespace {
// The usual window colour of the desktop the layout was made for, used when no
// application (and so no palette) exists.
const QColor kFallbackWindowColor(240, 240, 240);

QColor WindowColor()
{
    if (qGuiApp)
        return QGuiApplication::palette().color(QPalette::Window);
    return kFallbackWindowColor;
}
} // namespace

PreviewSurface::PreviewSurface()
    : image_(kInitialPictureWidth, kInitialPictureHeight, QImage::Format_RGB32), background_(WindowColor())
{
    image_.fill(background_);
}

PreviewSurface::~PreviewSurface() { EndPainting(); }

void PreviewSurface::EndPainting() const
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

void PreviewSurface::Paint(PaintStep step)
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        PreparePainter(*painter_);
    }
    step(*painter_);
}

const QImage& PreviewSurface::Image() const
{
    // Readers get a finished image, not one a painter still holds. Pending dots are
    // drawing already done as far as callers know, so they land first.
    const_cast<PreviewSurface*>(this)->FlushDots();
    EndPainting();
    return image_;
}

void PreviewSurface::ResizePicture(int width, int height)
{
    FlushDots();
    EndPainting();
    if (width == image_.width() && height == image_.height())
        return;
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(background_);
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(next);
}

void PreviewSurface::Cls()
{
    DiscardDots();
    EndPainting();
    image_.fill(background_);
}

bool PreviewSurface::SaveBmp(const QString& path, QString* error) const { return WriteBmpFile(Image(), path, error); }

bool PreviewSurface::SavePng(const QString& path, QString* error) const { return WritePngFile(Image(), path, error); }

} // namespace sn
