// The preview: the picture `Picture1` inside the viewport `Picture2`, moved by the
// scroll bars `VScroll1` and `HScroll1`, with the corner button `Command7`.
// The picture shows the preview surface's kept image.
#pragma once

#include "platform/PreviewSurface.h"

#include <QRect>
#include <QWidget>

class QScrollBar;
class QPushButton;

namespace sn {

class PreviewScroll;

// Picture1: paints the surface's image at the pane's zoom.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(const PreviewSurface& surface, QWidget* parent);
    void SetZoom(double zoom) { zoom_ = zoom; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const PreviewSurface& surface_;
    double zoom_ = 1;
};

// The zoom steps of the preview, smallest to largest; 1 is the picture's own size.
inline constexpr double kZoomSteps[] = {0.25, 0.33, 0.5, 0.67, 0.75, 1, 1.25, 1.5, 2, 3, 4};

// A scroll maximum: the picture's extent less the viewport's when that is at least 1,
// else 0.
int ScrollMaximum(int pictureExtent, int viewportExtent);

class PreviewPane : public QObject {
    Q_OBJECT
public:
    // Creates the viewport, picture, scroll bars and corner button on `parent`.
    PreviewPane(PreviewSurface& surface, QWidget* parent);

    // Sizes the picture to a square of `side` pixels and the scroll bars to it.
    void ShowSquarePicture(int side);
    void ResizePicture(int width, int height);
    int ViewportWidth() const;
    int ViewportHeight() const;
    // A scroll bar whose value lies above its new maximum moves to the maximum.
    void SetScrollMaxima(int vertical, int horizontal);

    // The panel's client area is now `client` (at least its initial size): the
    // viewport and its scroll bars take what it grew by.
    void Stretch(QSize client);

    // The picture drawn `zoom` times its size; the point at the viewport's centre
    // stays there. ZoomIn and ZoomOut go to the next step, Fit shows it whole.
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }
    void ZoomIn();
    void ZoomOut();
    void Fit();

    // Repaints the picture after drawing on the surface.
    void Refresh();
    // Clears the picture to its background; size and scroll bars stay.
    void Clear();

    PreviewSurface& Surface() { return surface_; }
    QWidget* Picture1() const { return picture1_; }
    QWidget* Picture2() const { return picture2_; }
    QScrollBar* VScroll1() const { return vscroll_; }
    QScrollBar* HScroll1() const { return hscroll_; }

private:
    void PlacePicture();
    // The picture's size at the zoom, and the scroll bars to it.
    void SizeToZoom();

    PreviewSurface& surface_;
    QWidget* picture2_;
    PictureBox* picture1_;
    QScrollBar* vscroll_;
    QScrollBar* hscroll_;
    QPushButton* command7_;
    PreviewScroll* mouse_;
    QSize initialClient_; // the client area the widgets above were placed in
    QRect viewportAt_, vscrollAt_, hscrollAt_, cornerAt_;
    double zoom_ = 1;
};

} // namespace sn
