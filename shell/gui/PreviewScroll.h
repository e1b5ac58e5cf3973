// The mouse on the preview: the wheel scrolls the picture (Shift+wheel, or a sideways
// wheel, scrolls it across) and the left button drags it, both through the scroll
// bars, so their arrows and page clicks keep their one-pixel steps. Ctrl+wheel zooms.
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QScrollBar;
class QWidget;

namespace sn {

// Pixels the picture moves for one line of the wheel: a notch scrolls as many lines as
// the desktop sets (QApplication::wheelScrollLines, three by default).
inline constexpr int kWheelLinePixels = 20;

class PreviewScroll : public QObject {
    Q_OBJECT
public:
    // Watches the viewport and the picture inside it; the picture shows an open hand
    // while there is anything to drag.
    PreviewScroll(QWidget* viewport, QWidget* picture, QScrollBar* vertical, QScrollBar* horizontal);

    // After the scroll ranges change.
    void UpdateCursor();
    // Ctrl+wheel goes to `zoom`, told the notches turned (positive: away from the user).
    void SetZoomHandler(std::function<void(int)> zoom) { zoom_ = std::move(zoom); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* picture_;
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    std::function<void(int)> zoom_;
    int zoomDelta_ = 0; // a touchpad's parts of a notch, gathered
    bool dragging_ = false;
    QPoint dragFrom_;   // global position of the press
    QPoint valuesFrom_; // scroll values at the press (x horizontal, y vertical)
};

} // namespace sn
