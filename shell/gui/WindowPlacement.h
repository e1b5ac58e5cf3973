// Small windows open centred over their owner (or the screen without one).
#pragma once

class QWidget;

namespace sn {

void CentreOver(QWidget* window, const QWidget* owner);

} // namespace sn
