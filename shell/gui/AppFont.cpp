#include "shell/gui/AppFont.h"

#include <QApplication>
#include <QFont>

namespace sn {

namespace {
constexpr int kPanelPoints = 9;
} // namespace

void UsePanelFont()
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont ui(QStringLiteral("IPAGothic"));
    ui.setPointSize(kPanelPoints);
    QApplication::setFont(ui);
}

} // namespace sn
