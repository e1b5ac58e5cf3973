/*
 * Fits a window into the free area of a screen and centres it there, brings a window up with the
 * keyboard focus, and hangs an event filter on a window that turns a plain Escape into a close.
 */
#include "shell/gui/WindowPlacement.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace sn {

namespace {

// Sees the key presses that the window's controls leave unused: they travel up to
// the window.
class EscapeCloser : public QObject {
public:
    explicit EscapeCloser(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        // Escape with a modifier passes on like any other key.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        window_->close();
        return true;
    }

private:
    QWidget* window_;
};

} // namespace

void CentreOver(QWidget* window, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize room = area.size() - QSize(kFrameAllowance, kFrameAllowance);
    // With a free area 1000 pixels high the room is 952, so a window 1100 high is cut to 952,
    // while one 900 high keeps its size.
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize().boundedTo(room)));
    window->move(area.center() - window->rect().center());
}

void ShowInFront(QWidget* window)
{
    window->showNormal();
    window->raise();
    window->activateWindow();
}

// The window is the filter's parent, so the filter is deleted with it.
void CloseOnEscape(QWidget* window) { window->installEventFilter(new EscapeCloser(window)); }

} // namespace sn
