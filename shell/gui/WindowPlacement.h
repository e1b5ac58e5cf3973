// Small windows open centred over their owner (or the screen without one), in front.
#pragma once

class QWidget;

namespace sn {

void CentreOver(QWidget* window, const QWidget* owner);

// Shows the window (again) above the others and gives it the keyboard: a window
// opened from the main window must not come up behind it.
void ShowInFront(QWidget* window);

// Escape closes the window, whichever of its controls has the focus.
void CloseOnEscape(QWidget* window);

} // namespace sn
