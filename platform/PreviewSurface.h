// The preview picture: a raster image in memory that keeps what is drawn on it (the
// window shows this image and repaints from it). 15 twips per pixel, like the screen
// the layout was made for. The background is the system window colour.
#pragma once

#include "platform/PainterSurface.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace sn {

inline constexpr double kScreenTwipsPerPixel = 15.0;
// The picture's size before the first preview: 10695 x 10455 twips.
inline constexpr int kInitialPictureWidth = 713;
inline constexpr int kInitialPictureHeight = 697;

class PreviewSurface : public PainterSurface {
public:
    PreviewSurface();
    ~PreviewSurface() override;

    // New size in pixels; the present image stays at the top-left, new area is background.
    void ResizePicture(int width, int height);
    int Width() const { return size_.width(); }
    int Height() const { return size_.height(); }

    // The kept image (RGB32), with every drawing so far in it.
    const QImage& Image() const;

    // A screen of `ratio` device pixels a pixel (a scale-2 screen): from now on every
    // drawing is also made on a copy of `ratio` times the pixels, for the window to
    // show sharp; 1 (the start) keeps none. The kept image, its files and the drawing's
    // coordinates stay what they are.
    void SetScreenRatio(double ratio);
    double ScreenRatio() const { return ratio_; }
    // The picture as the screen shows it: the sharp copy, whose devicePixelRatio is the
    // screen's, or the kept image when there is none (ratio 1, or no memory for it).
    const QImage& ScreenImage() const;
    // Writes the image as a 24-bit Windows bitmap or a PNG (a palette or 8-bit RGB),
    // whole or not at all (ImageFiles.h); false when it cannot be written, the message
    // in `error`.
    // A picture whose image could not be had (memory) is not written: the message says so.
    bool SaveBmp(const QString& path, QString* error = nullptr) const;
    bool SavePng(const QString& path, QString* error = nullptr) const;
    // The image could not be made in memory: what was drawn since is lost.
    bool PictureLost() const { return lost_; }
    QColor Background() const { return background_; }

    void Cls() override;
    void EndDoc() override {}
    double TwipsPerPixelX() const override { return kScreenTwipsPerPixel; }
    double TwipsPerPixelY() const override { return kScreenTwipsPerPixel; }

protected:
    void Paint(PaintStep step) override;

private:
    // True, with the message for `path`, when the image could not be had.
    bool Lost(const QString& path, QString* error) const;
    void EndPainting() const;
    // The image, made (all background) the first time it is drawn on or read.
    QImage& Made() const;
    QSize size_;
    // Nothing drawn since the picture was made or cleared: it is all background.
    bool blank_ = true;
    bool lost_ = false;
    mutable QImage image_;
    mutable std::unique_ptr<QPainter> painter_;
    double ratio_ = 1;
    // The sharp copy and its painter, null when there is none or it could not be had.
    mutable QImage screen_;
    mutable std::unique_ptr<QPainter> screenPainter_;
    // A sharp copy made and kept in step with image_ (false once memory refused it).
    bool ScreenCopied() const { return ratio_ > 1 && !screen_.isNull(); }
    QImage& MadeScreen() const;
    QColor background_;
};

} // namespace sn
