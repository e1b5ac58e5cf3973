/*
 * Turns wheel and mouse events on the viewport and the picture into scroll bar values and zoom
 * notches. It never moves the picture itself: it sets the bars, which clamp to their ranges, and
 * whoever listens to them places the picture. A drag runs from the left press through the moves to
 * the left release, with the start position and values kept in between. Handled events are
 * consumed, so one on the picture is not handled again by the viewport.
 */
#include "shell/gui/PreviewScroll.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace sn {

namespace {

// One notch of a mouse wheel, in the units of QWheelEvent::angleDelta.
constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;

void Move(QScrollBar* bar, int by) { bar->setValue(bar->value() + by); }

} // namespace

PreviewScroll::PreviewScroll(QWidget* viewport, QWidget* picture, QScrollBar* vertical, QScrollBar* horizontal)
    : QObject(viewport), picture_(picture), vertical_(vertical), horizontal_(horizontal)
{
    viewport->installEventFilter(this);
    picture->installEventFilter(this);
    UpdateCursor();
}

void PreviewScroll::UpdateCursor()
{
    // The closed hand stays during a drag even if the ranges change; the release calls this again
    // and catches up.
    if (dragging_)
        return;
    const bool movable = vertical_->maximum() > 0 || horizontal_->maximum() > 0;
    if (movable)
        picture_->setCursor(Qt::OpenHandCursor);
    else
        picture_->unsetCursor();
}

bool PreviewScroll::eventFilter(QObject*, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Wheel: {
        const auto* w = static_cast<QWheelEvent*>(e);
        if ((w->modifiers() & Qt::ControlModifier) && zoom_) {
            // Parts of a notch add up across events: with 120 units a notch, three deltas of 50
            // make 150, which gives one notch and leaves 30. Division rounds toward zero, so
            // turning back works alike.
            zoomDelta_ += w->angleDelta().y();
            const int notches = zoomDelta_ / kNotch;
            zoomDelta_ -= notches * kNotch;
            if (notches != 0)
                zoom_(notches);
            e->accept();
            return true;
        }
        // A touchpad reports pixels; a wheel reports notches.
        QPoint delta = w->pixelDelta();
        // One wheel notch at three lines gives 120 * 3 * 20 / 120 = 60 pixels.
        if (delta.isNull())
            delta = w->angleDelta() * QApplication::wheelScrollLines() * kWheelLinePixels / kNotch;
        if (w->modifiers() & Qt::ShiftModifier) {
            // Some systems turn Shift+wheel into a sideways wheel themselves.
            Move(horizontal_, -(delta.x() != 0 ? delta.x() : delta.y()));
        } else {
            // A positive delta lowers the value, so the view moves toward the top or the left.
            Move(vertical_, -delta.y());
            Move(horizontal_, -delta.x());
        }
        e->accept();
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton)
            return false;
        dragging_ = true;
        dragFrom_ = m->globalPosition().toPoint();
        valuesFrom_ = QPoint(horizontal_->value(), vertical_->value());
        if (vertical_->maximum() > 0 || horizontal_->maximum() > 0)
            picture_->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragging_)
            return false;
        // Measured on the screen: the picture moves under the mouse while it drags.
        const QPoint moved = static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - dragFrom_;
        // Each move is reckoned from the press, so clamping at an end loses nothing: from value
        // 100, 30 pixels to the left always gives 130.
        horizontal_->setValue(valuesFrom_.x() - moved.x());
        vertical_->setValue(valuesFrom_.y() - moved.y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dragging_ || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
            return false;
        dragging_ = false;
        // Must follow the clearing of dragging_, since UpdateCursor does nothing during a drag.
        UpdateCursor();
        return true;
    default:
        return false;
    }
}

} // namespace sn
