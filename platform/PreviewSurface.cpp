#include "platform/PreviewSurface.h"

#include "platform/ImageFiles.h"
#include "platform/OutputFile.h"
#include "platform/RasterMemory.h"
#include "platform/SerialThread.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <system_error>
#include <utility>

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

// The threads that paint preview pictures, a band of rows each, shared by every
// picture of the process, so that their fonts and circle sprites (the toolkit's and
// PaintCircle's are kept a thread) stay made from one preview to the next. They are
// never ended: idle between previews, they go with the process. The n-th is made
// when first asked for; null when the system gives no thread.
constexpr int kMostBands = 4;
constexpr int kMostPaintingThreads = kMostBands + 1; // and the sharp copy's
SerialThread* PaintingThread(int n)
{
    static std::mutex lock;
    static std::array<SerialThread*, kMostPaintingThreads> threads{};
    static std::array<bool, kMostPaintingThreads> refused{};
    const std::lock_guard<std::mutex> hold(lock);
    if (!threads[n] && !refused[n]) {
        try {
            threads[n] = new SerialThread;
        } catch (const std::system_error&) {
            refused[n] = true;
        }
    }
    return threads[n];
}

// A band this short costs its thread more in the steps every band runs (each band's
// painter builds every line and circle before its clip leaves out most of it) than it
// takes off the others.
constexpr int kLeastBandRows = 96;

// Steps go to the painting threads in batches: a post costs the drawing thread a
// wake-up of a painting one, too dear for each of a disc's two hundred texts; a
// batch waits no longer than this, so the painting keeps up with the drawing.
constexpr std::size_t kBatchSteps = 32;
constexpr auto kBatchAge = std::chrono::milliseconds(1);

// Rows far beyond any picture: a step that may reach every row.
constexpr std::int64_t kFarRow = std::int64_t{1} << 40;

std::int64_t RowAt(double y, bool up)
{
    if (!(std::fabs(y) < static_cast<double>(kFarRow))) // NaN too
        return up ? -kFarRow : kFarRow;
    return static_cast<std::int64_t>(up ? std::floor(y) : std::ceil(y));
}
} // namespace

// One band of the picture's rows and the painters that paint it: the whole picture
// (the images themselves, no clip) or, when it is painted in bands side by side, the
// band's rows of the kept image (a view on its pixels, clipped to the band) or the
// whole sharp copy.
struct PreviewSurface::Band {
    SerialThread* thread = nullptr; // null: painted where drawn
    std::int64_t top = -kFarRow, bottom = kFarRow;
    QImage* kept = nullptr;
    QImage* screen = nullptr;
    QImage keptView;
    std::unique_ptr<QPainter> keptPainter, screenPainter;
    // A step ran out of memory: the steps after it are not painted and the picture is
    // lost. Written where the band is painted, read once it all is.
    bool failed = false;

    void Begin() noexcept
    {
        const bool clipped = top != -kFarRow;
        for (auto [image, painter] : {std::pair{kept, &keptPainter}, std::pair{screen, &screenPainter}}) {
            if (!image)
                continue;
            // The sharp copy's pixel ratio makes its painter work in the kept image's pixels.
            *painter = std::make_unique<QPainter>(image);
            PreparePainter(**painter);
            if (clipped)
                (*painter)->setClipRect(QRect(0, static_cast<int>(top), kept->width(), static_cast<int>(bottom - top)));
        }
    }
    void Run(const std::vector<KeptStep>& steps) noexcept
    {
        for (const KeptStep& s : steps) {
            if (failed)
                return;
            if (s.bottom <= top || s.top >= bottom)
                continue;
            try {
                s.step(*keptPainter);
                if (screenPainter)
                    s.step(*screenPainter);
            } catch (...) {
                failed = true; // memory: nothing else is thrown by a step
            }
        }
    }
    void End() noexcept
    {
        for (auto* painter : {&keptPainter, &screenPainter})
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

void PreviewSurface::OnPainter(Band& band, std::function<void()> task)
{
    if (band.thread)
        band.thread->Post(std::move(task));
    else
        task();
}

void PreviewSurface::HandOver() const
{
    if (kept_.empty())
        return;
    const auto batch = std::make_shared<const std::vector<KeptStep>>(std::move(kept_));
    kept_.clear();
    for (const auto& band : bands_)
        OnPainter(*band, [b = band.get(), batch] { b->Run(*batch); });
}

void PreviewSurface::BeginBands()
{
    QImage* sharp = MadeScreen().isNull() ? nullptr : &screen_;
    int wanted = beside_ && !oneBand_ ? std::clamp(size_.height() / kLeastBandRows, 1, kMostBands) : 1;
    // The sharp copy is painted whole, by a thread of its own: clipped to bands, the
    // toolkit's antialiasing at its scale differs by a level at some band edges.
    SerialThread* sharpThread = nullptr;
    if (wanted > 1 && sharp) {
        sharpThread = PaintingThread(kMostBands);
        if (!sharpThread)
            wanted = 1; // one painter for both, as without bands
    }
    std::vector<SerialThread*> threads;
    for (int n = 0; beside_ && n < wanted; ++n) {
        SerialThread* t = PaintingThread(n);
        if (!t)
            break;
        threads.push_back(t);
    }
    if (threads.empty())
        threads.push_back(nullptr); // painted where drawn
    const auto n = static_cast<std::int64_t>(threads.size());
    for (std::int64_t k = 0; k < n; ++k) {
        auto band = std::make_unique<Band>();
        band->thread = threads[static_cast<std::size_t>(k)];
        if (n == 1) {
            band->kept = &image_;
            band->screen = sharp;
        } else {
            band->top = size_.height() * k / n;
            band->bottom = size_.height() * (k + 1) / n;
            band->keptView = QImage(image_.bits(), image_.width(), image_.height(), image_.bytesPerLine(), image_.format());
            band->kept = &band->keptView;
        }
        bands_.push_back(std::move(band));
    }
    if (n > 1 && sharp) {
        auto band = std::make_unique<Band>();
        band->thread = sharpThread;
        band->kept = sharp;
        bands_.push_back(std::move(band));
    }
    for (const auto& band : bands_)
        OnPainter(*band, [b = band.get()] { b->Begin(); });
}

bool PreviewSurface::Painting()
{
    if (painting_)
        return true;
    // No memory for the image: nothing to paint on, said once when it is saved
    // rather than by the toolkit at every step.
    if (Made().isNull()) {
        lost_ = true;
        return false;
    }
    painting_ = true;
    BeginBands();
    return true;
}

void PreviewSurface::Keep(PaintStep step, std::int64_t top, std::int64_t bottom)
{
    blank_ = false;
    const auto now = std::chrono::steady_clock::now();
    if (kept_.empty())
        keptSince_ = now;
    kept_.push_back({std::move(step), top, bottom});
    if (kept_.size() >= kBatchSteps || now - keptSince_ >= kBatchAge)
        HandOver();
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
    for (const auto& band : bands_)
        OnPainter(*band, [b = band.get()] { b->End(); });
    for (const auto& band : bands_)
        if (band->thread)
            band->thread->Wait(); // its tasks throw nothing: a failure is in `failed`
    for (const auto& band : bands_)
        lost_ = lost_ || band->failed;
    bands_.clear();
    painting_ = false;
}

void PreviewSurface::Paint(PaintStep step)
{
    if (Painting())
        Keep(std::move(step), -kFarRow, kFarRow);
}

void PreviewSurface::PaintRun(PaintStep step, std::size_t operations)
{
    // A run (the stars, a layer's lines, the Milky Way's dots) is a large part of the
    // painting: it goes at once, for the painting threads to begin on it.
    (void)operations;
    Paint(std::move(step));
    HandOver();
}

void PreviewSurface::PaintTextRun(PaintStep step, const TextRun& run)
{
    if (!Painting())
        return;
    if (bands_.front()->top == -kFarRow) { // one band paints the whole picture
        Keep(std::move(step), -kFarRow, kFarRow);
        return;
    }
    // Texts are most of the painting once the labels are placed, and each lies in a
    // band or two: only those paint it. The rows its cells reach, and a cell's height
    // round them for ink beyond the cell (the brush face's strokes) and antialiasing.
    double top = run.y, bottom = run.y;
    for (const InkGlyph& cell : TextCellBoxes(run))
        for (const InkCorner& c : cell.box) {
            top = std::min(top, c.y);
            bottom = std::max(bottom, c.y);
        }
    const double margin = std::abs(run.height) + std::abs(run.width);
    Keep(std::move(step), RowAt(top - margin, true), RowAt(bottom + margin, false));
}

void PreviewSurface::PaintClip(PaintStep step)
{
    // A clip reaches across the bands: from it on, one painter paints the picture.
    if (painting_ && bands_.front()->top != -kFarRow)
        EndPainting();
    oneBand_ = true;
    Paint(std::move(step));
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
    oneBand_ = false;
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
    oneBand_ = false;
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
