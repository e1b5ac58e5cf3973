// The version box: the program's name, version, maker and the sources of its data.
#pragma once

#include <QWidget>

namespace sn {

class FrmHelp : public QWidget {
    Q_OBJECT
public:
    explicit FrmHelp(QWidget* owner);
};

} // namespace sn
