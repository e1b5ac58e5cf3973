// The version box: the program's name, version, maker and the sources of its data.
// `owner` only places the window: it is a window of its own, no child of the main
// window, so it stays open when the main window closes.
#pragma once

#include <QWidget>

namespace sn {

class FrmHelp : public QWidget {
    Q_OBJECT
public:
    explicit FrmHelp(QWidget* owner);
};

} // namespace sn
