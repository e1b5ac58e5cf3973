/*
 * Builds the preview's viewport, picture, scroll bars and corner button, and keeps them in step
 * when the panel grows or the zoom changes. The scroll position lives in the scroll bars alone:
 * whatever moves them, valueChanged leads to PlacePicture, which shifts the picture inside the
 * viewport. SetZoom and Stretch go through SizeToZoom, which resizes the picture widget first and
 * derives the scroll ranges from that size. Zooming scales only the painting; the surface keeps
 * its own pixel size.
 */
#include "shell/gui/PreviewPane.h"

#include "shell/gui/PreviewScroll.h"
#include "shell/gui/Twips.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <iterator>

namespace sn {

// At the maximum the picture's far edge meets the viewport's: 1000 pixels in a viewport of 600
// give 400, and a picture that fits gives 0, which leaves nothing to scroll.
int ScrollMaximum(int pictureExtent, int viewportExtent)
{
    const int m = pictureExtent - viewportExtent;
    return m >= 1 ? m : 0;
}

PictureBox::PictureBox(const PreviewSurface& surface, QWidget* parent) : QWidget(parent), surface_(surface)
{
    setObjectName(QStringLiteral("Picture1"));
    // Qt does not erase the background before a paint, which avoids flicker but requires
    // paintEvent to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(surface.Width(), surface.Height());
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (zoom_ != 1) {
        // Smoothing applies only when shrinking, where dropped pixels would break thin lines;
        // enlarged pixels keep their hard edges.
        p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1);
        p.scale(zoom_, zoom_);
    }
    // On a scale-2 screen the surface's sharp copy, drawn at the picture's own size.
    p.drawImage(QPoint(0, 0), surface_.ScreenImage());
    (void)e;
}

PreviewPane::PreviewPane(PreviewSurface& surface, QWidget* parent) : QObject(parent), surface_(surface)
{
    picture2_ = new QWidget(parent);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    picture2_->setGeometry(TwipRect(4440, 0, 10095, 10095));
    picture2_->setAutoFillBackground(true);
    QPalette pal = picture2_->palette();
    pal.setColor(QPalette::Window, surface.Background());
    picture2_->setPalette(pal);

    picture1_ = new PictureBox(surface, picture2_);
    picture1_->move(0, 0);

    vscroll_ = new QScrollBar(Qt::Vertical, parent);
    vscroll_->setObjectName(QStringLiteral("VScroll1"));
    vscroll_->setGeometry(TwipRect(14520, 0, 255, 10095));
    hscroll_ = new QScrollBar(Qt::Horizontal, parent);
    hscroll_->setObjectName(QStringLiteral("HScroll1"));
    hscroll_->setGeometry(TwipRect(4440, 10080, 10095, 255));
    for (QScrollBar* bar : {vscroll_, hscroll_}) {
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        connect(bar, &QScrollBar::valueChanged, this, [this] { PlacePicture(); });
    }

    command7_ = new QPushButton(parent);
    command7_->setObjectName(QStringLiteral("Command7"));
    command7_->setGeometry(TwipRect(14520, 10080, 255, 255));
    command7_->setFocusPolicy(Qt::NoFocus);
    mouse_ = new PreviewScroll(picture2_, picture1_, vscroll_, hscroll_);
    // The sign picks the direction, so just one of the two loops runs: 2 zooms in two steps, -1
    // zooms out one.
    mouse_->SetZoomHandler([this](int notches) {
        for (int i = 0; i < notches; ++i)
            ZoomIn();
        for (int i = 0; i > notches; --i)
            ZoomOut();
    });
    viewportAt_ = picture2_->geometry();
    vscrollAt_ = vscroll_->geometry();
    hscrollAt_ = hscroll_->geometry();
    cornerAt_ = command7_->geometry();
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 to get a size.
    initialClient_ = QSize(vscrollAt_.right() + 1, hscrollAt_.bottom() + 1);
}

void PreviewPane::Stretch(QSize client)
{
    // Growth is measured from the initial layout, not the present one, so repeated calls do not
    // add up, and a smaller client leaves the initial layout. Growing by 100 x 50 widens the
    // viewport by both, moves the vertical bar 100 right and lengthens it by 50.
    const QSize grown = (client - initialClient_).expandedTo(QSize(0, 0));
    const int dx = grown.width(), dy = grown.height();
    picture2_->setGeometry(viewportAt_.adjusted(0, 0, dx, dy));
    vscroll_->setGeometry(vscrollAt_.adjusted(dx, 0, dx, dy));
    hscroll_->setGeometry(hscrollAt_.adjusted(0, dy, dx, dy));
    command7_->setGeometry(cornerAt_.translated(dx, dy));
    SizeToZoom();
}

void PreviewPane::SetZoom(double zoom)
{
    zoom = std::clamp(zoom, std::begin(kZoomSteps)[0], std::end(kZoomSteps)[-1]);
    if (zoom == zoom_)
        return;
    // The picture point under the viewport's centre, in the picture's own pixels.
    const QPointF centre((hscroll_->value() + ViewportWidth() / 2.0) / zoom_,
                         (vscroll_->value() + ViewportHeight() / 2.0) / zoom_);
    zoom_ = zoom;
    picture1_->SetZoom(zoom);
    // The new ranges must be in place before the values are set, or setValue would clamp to the
    // old ones. With a viewport 600 wide and value 100, the centre is picture point 400; at zoom 2
    // the value becomes 800 - 300 = 500.
    SizeToZoom();
    hscroll_->setValue(static_cast<int>(centre.x() * zoom - ViewportWidth() / 2.0));
    vscroll_->setValue(static_cast<int>(centre.y() * zoom - ViewportHeight() / 2.0));
    picture1_->update();
}

void PreviewPane::ZoomIn()
{
    // The first larger step wins; at the largest nothing happens. From a Fit zoom of 0.6 this goes
    // to 0.67. The small margin keeps a zoom that differs from a step only by rounding from
    // counting as below it.
    for (double step : kZoomSteps)
        if (step > zoom_ + 1e-9) {
            SetZoom(step);
            return;
        }
}

void PreviewPane::ZoomOut()
{
    // Searches from the largest step down, so 0.6 goes to 0.5.
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < zoom_ - 1e-9) {
            SetZoom(*it);
            return;
        }
}

void PreviewPane::Fit()
{
    const double w = surface_.Width(), h = surface_.Height();
    // An empty picture has no fitting zoom, and the division below needs sizes above zero.
    if (w <= 0 || h <= 0)
        return;
    // Any zoom between the steps, so the whole picture just fits.
    SetZoom(std::min(ViewportWidth() / w, ViewportHeight() / h));
}

void PreviewPane::SizeToZoom()
{
    // Rounding down keeps the widget no larger than the scaled image, so no uncovered strip
    // appears at its edge.
    const QSize shown(static_cast<int>(surface_.Width() * zoom_), static_cast<int>(surface_.Height() * zoom_));
    picture1_->resize(shown);
    SetScrollMaxima(ScrollMaximum(shown.height(), ViewportHeight()), ScrollMaximum(shown.width(), ViewportWidth()));
}

void PreviewPane::ShowSquarePicture(int side)
{
    // The surface must be resized first, because SizeToZoom reads the size from it.
    ResizePicture(side, side);
    SizeToZoom();
}

// Leaves the scroll ranges alone; the caller follows up with SetScrollMaxima or SizeToZoom.
void PreviewPane::ResizePicture(int width, int height)
{
    surface_.ResizePicture(width, height);
    picture1_->resize(static_cast<int>(width * zoom_), static_cast<int>(height * zoom_));
}

int PreviewPane::ViewportWidth() const { return picture2_->width(); }
int PreviewPane::ViewportHeight() const { return picture2_->height(); }

void PreviewPane::SetScrollMaxima(int vertical, int horizontal)
{
    // QScrollBar clamps its value into the new range: a value above the new maximum
    // moves to it, and the picture follows through valueChanged.
    vscroll_->setRange(0, vertical);
    hscroll_->setRange(0, horizontal);
    // valueChanged is not emitted when the value survives the new range, so the picture is placed
    // here in any case.
    PlacePicture();
    mouse_->UpdateCursor();
}

void PreviewPane::Refresh() { picture1_->update(); }

void PreviewPane::Clear()
{
    surface_.Cls();
    picture1_->update();
}

// Scrolling right or down moves the picture left or up: a horizontal value of 50 puts its left
// edge at -50.
void PreviewPane::PlacePicture() { picture1_->move(-hscroll_->value(), -vscroll_->value()); }

} // namespace sn
