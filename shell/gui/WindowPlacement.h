// Windows open centred on the screen they belong to (their owner's, else the primary
// one), never larger than its free area, and in front.
#pragma once

class QWidget;

namespace sn {

// Room kept for the window manager's frame and title bar around a window that is
// shrunk to fit its screen: their size is not known before the window is shown.
inline constexpr int kFrameAllowance = 48;

// Centres `window` on the screen of `owner` (null: the primary screen), made smaller
// first when it does not fit that screen's free area.
void CentreOver(QWidget* window, const QWidget* owner);

// Shows the window (again) above the others and gives it the keyboard: a window
// opened from the main window must not come up behind it.
void ShowInFront(QWidget* window);

// Escape closes the window, whichever of its controls has the focus.
void CloseOnEscape(QWidget* window);

} // namespace sn
