#include "platform/PreviewSurface.h"

#include "platform/ImageFiles.h"
#include "platform/OutputFile.h"
#include "platform/RasterMemory.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>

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

QImage& PreviewSurface::MadeScreen() const
{
    if (ratio_ > 1 && screen_.isNull() && !Made().isNull()) {
        const QSize device(static_cast<int>(std::ceil(size_.width() * ratio_)),
                           static_cast<int>(std::ceil(size_.height() * ratio_)));
        // No room for the copy: the window shows the kept image, enlarged.
        if (!RasterTooLarge(device, AvailableMemoryBytes())) {
            screen_ = Made().scaled(device);
            screen_.setDevicePixelRatio(ratio_);
        }
    }
    return screen_;
}

void PreviewSurface::SetScreenRatio(double ratio)
{
    if (!(ratio > 1))
        ratio = 1;
    if (ratio == ratio_)
        return;
    FlushPending();
    EndPainting();
    ratio_ = ratio;
    // What is drawn already comes over enlarged; the next preview draws it sharp.
    screen_ = QImage();
}

PreviewSurface::~PreviewSurface() { EndPainting(); }

void PreviewSurface::EndPainting() const
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    if (screenPainter_) {
        screenPainter_->end();
        screenPainter_.reset();
    }
}

void PreviewSurface::Paint(PaintStep step)
{
    // No memory for the image: nothing to paint on, said once when it is saved
    // rather than by the toolkit at every step.
    if (!painter_ && Made().isNull()) {
        lost_ = true;
        return;
    }
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&Made());
        PreparePainter(*painter_);
        if (!MadeScreen().isNull()) {
            // The image's pixel ratio makes the painter work in the kept image's pixels.
            screenPainter_ = std::make_unique<QPainter>(&screen_);
            PreparePainter(*screenPainter_);
        }
    }
    blank_ = false;
    step(*painter_);
    if (screenPainter_)
        step(*screenPainter_);
}

const QImage& PreviewSurface::ScreenImage() const
{
    const QImage& kept = Image();
    return ScreenCopied() ? screen_ : kept;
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
    screen_ = QImage(); // made again from the kept image, at the new size
    if (blank_) {
        image_ = QImage(); // made again, all background, at the new size
        lost_ = false;
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    if (next.isNull()) {
        image_ = QImage();
        lost_ = true;
        return;
    }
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
    if (!screen_.isNull())
        screen_.fill(background_);
    blank_ = true;
    lost_ = false;
}

bool PreviewSurface::Lost(const QString& path, QString* error) const
{
    if (!lost_ && !Image().isNull())
        return false;
    if (error)
        *error = OutputError(path, RasterMemoryMessage(size_, AvailableMemoryBytes()));
    return true;
}

bool PreviewSurface::SaveBmp(const QString& path, QString* error) const
{
    return !Lost(path, error) && WriteBmpFile(Image(), path, error);
}

bool PreviewSurface::SavePng(const QString& path, QString* error) const
{
    return !Lost(path, error) && WritePngFile(Image(), path, error);
}

} // namespace sn
