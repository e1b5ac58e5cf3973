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

// A new picture is resized before anything is drawn on it (every preview sets its
// size first): it stays a size until then, so no image is filled only to be copied.
PreviewSurface::PreviewSurface() : size_(kInitialPictureWidth, kInitialPictureHeight), background_(WindowColor()) {}

QImage& PreviewSurface::Made() const
{
    if (image_.isNull()) {
        image_ = QImage(size_, QImage::Format_RGB32);
        image_.fill(background_);
    }
    return image_;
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
        painter_ = std::make_unique<QPainter>(&Made());
        PreparePainter(*painter_);
    }
    blank_ = false;
    step(*painter_);
}

const QImage& PreviewSurface::Image() const
{
    // Readers get a finished image, not one a painter still holds. Pending dots are
    // drawing already done as far as callers know, so they land first.
    const_cast<PreviewSurface*>(this)->FlushPending();
    EndPainting();
    return Made();
}

void PreviewSurface::ResizePicture(int width, int height)
{
    FlushPending();
    EndPainting();
    if (width == size_.width() && height == size_.height())
        return;
    size_ = QSize(width, height);
    if (blank_) {
        image_ = QImage(); // made again, all background, at the new size
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(background_);
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(next);
}

void PreviewSurface::Cls()
{
    DiscardPending();
    EndPainting();
    if (!image_.isNull())
        image_.fill(background_);
    blank_ = true;
}

bool PreviewSurface::SaveBmp(const QString& path, QString* error) const { return WriteBmpFile(Image(), path, error); }

bool PreviewSurface::SavePng(const QString& path, QString* error) const { return WritePngFile(Image(), path, error); }

} // namespace sn
