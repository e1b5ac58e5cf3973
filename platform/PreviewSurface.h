// The preview picture: a raster image in memory that keeps what is drawn on it (the
// window shows this image and repaints from it). 15 twips per pixel, like the screen
// the layout was made for. The background is the system window colour.
//
// Its steps are painted by painting threads of the process while the drawing goes on
// (the layers and the label placer no longer wait for the raster): a picture of some
// height in horizontal bands side by side, each band's steps in the order drawn on a
// painter clipped to its rows (a text only by the bands its cells reach; the sharp
// copy whole on a thread of its own), else by one painter. Every reader of the image,
// and everything that resizes, clears or ends it, first waits until all drawn so far
// is painted. The pixels are those of painting at once on one painter.
#pragma once

#include "platform/PainterSurface.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace sn {

inline constexpr double kScreenTwipsPerPixel = 15.0;
// The picture's size before the first preview: 10695 x 10455 twips.
inline constexpr int kInitialPictureWidth = 713;
inline constexpr int kInitialPictureHeight = 697;

class PreviewSurface : public PainterSurface {
public:
    PreviewSurface();
    ~PreviewSurface() override;
    PreviewSurface(const PreviewSurface&) = delete;
    PreviewSurface& operator=(const PreviewSurface&) = delete;

    // Whether steps go to the painting threads (the default) or are painted at once on
    // the drawing thread; both give the same pixels. Set before anything is drawn.
    void SetPaintedBeside(bool beside) { beside_ = beside; }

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
    // The image could not be made in memory (or painting it ran out of memory): what
    // was drawn since is lost.
    bool PictureLost() const;
    QColor Background() const { return background_; }

    void Cls() override;
    void EndDoc() override {}
    double TwipsPerPixelX() const override { return kScreenTwipsPerPixel; }
    double TwipsPerPixelY() const override { return kScreenTwipsPerPixel; }

protected:
    void Paint(PaintStep step) override;
    void PaintRun(PaintStep step, std::size_t operations) override;
    void PaintTextRun(PaintStep step, const TextRun& run) override;
    void PaintClip(PaintStep step) override;

private:
    // True, with the message for `path`, when the image could not be had.
    bool Lost(const QString& path, QString* error) const;
    // Every step drawn so far painted and the painters ended: the images are finished
    // and no other thread touches them.
    void EndPainting() const;
    // The kept steps go to be painted.
    void HandOver() const;
    // Painting begun on the picture; false when there is no image to paint on.
    bool Painting();
    void BeginBands();
    // Keeps `step`, which paints rows [top, bottom) at most, for the next batch.
    void Keep(PaintStep step, std::int64_t top, std::int64_t bottom);
    struct Band;
    // Runs `task` on `band`'s thread after what is posted there, or at once when the
    // band is painted where it is drawn.
    static void OnPainter(Band& band, std::function<void()> task);
    // The image, made (all background) the first time it is drawn on or read.
    QImage& Made() const;
    QSize size_;
    // Nothing drawn since the picture was made or cleared: it is all background.
    bool blank_ = true;
    mutable bool lost_ = false;
    mutable QImage image_;
    double ratio_ = 1;
    // The sharp copy, null when there is none or it could not be had.
    mutable QImage screen_;
    // The bands being painted and their painters; between the first step and
    // EndPainting only the threads that paint touch them and the images.
    mutable std::vector<std::unique_ptr<Band>> bands_;
    mutable bool painting_ = false;
    bool beside_ = true;
    // A clip was set since the picture was cleared or resized: one band.
    bool oneBand_ = false;
    // Steps drawn and not yet handed over, and when the first of them was drawn.
    struct KeptStep {
        PaintStep step;
        std::int64_t top, bottom; // the rows it may paint
    };
    mutable std::vector<KeptStep> kept_;
    std::chrono::steady_clock::time_point keptSince_;
    // A sharp copy made and kept in step with image_ (false once memory refused it).
    bool ScreenCopied() const { return ratio_ > 1 && !screen_.isNull(); }
    QImage& MadeScreen() const;
    QColor background_;
};

} // namespace sn
