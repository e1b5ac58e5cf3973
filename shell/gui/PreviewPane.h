// The preview: the picture `Picture1` inside the viewport `Picture2`, moved by the
// scroll bars `VScroll1` and `HScroll1`, with the corner button `Command7`.
// The picture shows the preview surface's kept image.
#pragma once

#include "platform/PreviewSurface.h"

#include <QWidget>

class QScrollBar;
class QPushButton;

namespace sn {

class PreviewScroll;

// Picture1: paints the surface's image at its own size.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(const PreviewSurface& surface, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const PreviewSurface& surface_;
};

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

    PreviewSurface& surface_;
    QWidget* picture2_;
    PictureBox* picture1_;
    QScrollBar* vscroll_;
    QScrollBar* hscroll_;
    QPushButton* command7_;
    PreviewScroll* mouse_;
};

} // namespace sn
