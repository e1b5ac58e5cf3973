#include "platform/PreviewSurface.h"

#include "platform/ImageFiles.h"
#include "platform/OutputFile.h"
#include "platform/RasterMemory.h"
#include "platform/SerialThread.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <system_error>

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

// One thread paints every preview picture of the process, so that its fonts and
// circle sprites (the toolkit's and PaintCircle's are kept a thread) stay made from
// one preview to the next, as they did on the drawing thread. It is never ended: idle
// between previews, it goes with the process. Null when the system gives no thread:
// pictures are then painted where they are drawn.
SerialThread* PaintingThread()
{
    static SerialThread* const thread = []() -> SerialThread* {
        try {
            return new SerialThread;
        } catch (const std::system_error&) {
            return nullptr;
        }
    }();
    return thread;
}

// Steps go to the painting thread in batches: a post costs the drawing thread a
// wake-up of the painting one, too dear for each of a disc's two hundred texts; a
// batch waits no longer than this, so the painting keeps up with the drawing.
constexpr std::size_t kBatchSteps = 32;
constexpr auto kBatchAge = std::chrono::milliseconds(1);
} // namespace

struct PreviewSurface::Painters {
    std::unique_ptr<QPainter> kept, screen;
    // A step ran out of memory: the steps after it are not painted and the picture is
    // lost. Written where the steps are painted, read once they all are.
    bool failed = false;

    void Begin(QImage& image, QImage* sharp)
    {
        kept = std::make_unique<QPainter>(&image);
        PreparePainter(*kept);
        if (sharp) {
            // The image's pixel ratio makes the painter work in the kept image's pixels.
            screen = std::make_unique<QPainter>(sharp);
            PreparePainter(*screen);
        }
    }
    void Run(const std::vector<PaintStep>& steps) noexcept
    {
        for (const PaintStep& step : steps) {
            if (failed)
                return;
            try {
                step(*kept);
                if (screen)
                    step(*screen);
            } catch (...) {
                failed = true; // memory: nothing else is thrown by a step
            }
        }
    }
    void End() noexcept
    {
        for (auto* painter : {&kept, &screen})
            if (*painter) {
                (*painter)->end();
                painter->reset();
            }
    }
};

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

void PreviewSurface::OnPainter(std::function<void()> task) const
{
    if (SerialThread* thread = beside_ ? PaintingThread() : nullptr)
        thread->Post(std::move(task));
    else
        task();
}

void PreviewSurface::HandOver() const
{
    if (kept_.empty())
        return;
    OnPainter([painters = painters_.get(), steps = std::move(kept_)] { painters->Run(steps); });
    kept_.clear();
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
    if (!painting_)
        return;
    HandOver();
    OnPainter([painters = painters_.get()] { painters->End(); });
    if (SerialThread* thread = beside_ ? PaintingThread() : nullptr)
        thread->Wait(); // its tasks throw nothing: a failure is in `failed`
    lost_ = lost_ || painters_->failed;
    painters_.reset();
    painting_ = false;
}

void PreviewSurface::Paint(PaintStep step)
{
    if (!painting_) {
        // No memory for the image: nothing to paint on, said once when it is saved
        // rather than by the toolkit at every step.
        if (Made().isNull()) {
            lost_ = true;
            return;
        }
        painters_ = std::make_unique<Painters>();
        QImage* sharp = MadeScreen().isNull() ? nullptr : &screen_;
        OnPainter([painters = painters_.get(), image = &image_, sharp] { painters->Begin(*image, sharp); });
        painting_ = true;
    }
    blank_ = false;
    const auto now = std::chrono::steady_clock::now();
    if (kept_.empty())
        keptSince_ = now;
    kept_.push_back(std::move(step));
    if (kept_.size() >= kBatchSteps || now - keptSince_ >= kBatchAge)
        HandOver();
}

void PreviewSurface::PaintRun(PaintStep step, std::size_t operations)
{
    // A run (the stars, a layer's lines, the Milky Way's dots) is a large part of the
    // painting: it goes at once, for the painting thread to begin on it.
    (void)operations;
    Paint(std::move(step));
    HandOver();
}

bool PreviewSurface::PictureLost() const
{
    const_cast<PreviewSurface*>(this)->FlushPending();
    EndPainting();
    return lost_;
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
    // What is drawn and not yet painted would be painted over: it is not painted.
    DiscardPending();
    kept_.clear();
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
    if (!Image().isNull() && !lost_)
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
