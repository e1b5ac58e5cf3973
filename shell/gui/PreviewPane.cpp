#include "shell/gui/PreviewPane.h"

#include "shell/gui/PreviewScroll.h"
#include "shell/gui/Twips.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace sn {

int ScrollMaximum(int pictureExtent, int viewportExtent)
{
    const int m = pictureExtent - viewportExtent;
    return m >= 1 ? m : 0;
}

PictureBox::PictureBox(const PreviewSurface& surface, QWidget* parent) : QWidget(parent), surface_(surface)
{
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(surface.Width(), surface.Height());
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), surface_.Image());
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
}

void PreviewPane::ShowSquarePicture(int side)
{
    ResizePicture(side, side);
    SetScrollMaxima(ScrollMaximum(side, ViewportHeight()), ScrollMaximum(side, ViewportWidth()));
}

void PreviewPane::ResizePicture(int width, int height)
{
    surface_.ResizePicture(width, height);
    picture1_->resize(width, height);
}

int PreviewPane::ViewportWidth() const { return picture2_->width(); }
int PreviewPane::ViewportHeight() const { return picture2_->height(); }

void PreviewPane::SetScrollMaxima(int vertical, int horizontal)
{
    // QScrollBar clamps its value into the new range: a value above the new maximum
    // moves to it, and the picture follows through valueChanged.
    vscroll_->setRange(0, vertical);
    hscroll_->setRange(0, horizontal);
    PlacePicture();
    mouse_->UpdateCursor();
}

void PreviewPane::Refresh() { picture1_->update(); }

void PreviewPane::Clear()
{
    surface_.Cls();
    picture1_->update();
}

void PreviewPane::PlacePicture() { picture1_->move(-hscroll_->value(), -vscroll_->value()); }

} // namespace sn
