/*
 * Lays out the whole version box in its constructor: icon, name, version line, credits and an OK
 * button, all children of the window and freed with it. Nothing is updated afterwards. Closing
 * destroys the window, so FrmMain::OpenVersion builds a new one when none is left.
 */
#include "shell/gui/FrmHelp.h"

#include "shell/gui/Credits.h"
#include "shell/gui/Twips.h"
#include "shell/gui/WindowPlacement.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace sn {

FrmHelp::FrmHelp(QWidget* owner)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmHelp"));
    // The window deletes itself on close, so it must be created with new, and whoever keeps a
    // pointer must notice when it goes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kVersionText));
    // Set before the children are placed, because the credits and the OK button are positioned
    // from width() and height().
    setFixedSize(Px(4995), Px(3195));

    auto* icon = new QPushButton(this);
    icon->setFlat(true);
    icon->setIcon(QIcon(QStringLiteral(":/icons/soranowa.svg")));
    icon->setIconSize(QSize(40, 40));
    icon->setGeometry(12, 12, 48, 48);
    // The icon is a button only to show the picture; without focus it stays out of the Tab order.
    icon->setFocusPolicy(Qt::NoFocus);

    auto* name = new QLabel(ProgramName(), this);
    QFont big = name->font();
    big.setPointSize(14);
    big.setBold(true);
    name->setFont(big);
    name->setGeometry(72, 10, 250, 24);
    const QString versionLine =
        QStringLiteral("%1  (%2)").arg(QString::fromUtf8(kVersionText), QString::fromUtf8(kReleaseDate));
    auto* version = new QLabel(versionLine, this);
    version->setGeometry(72, 36, 250, 16);

    // Each credit as what it covers, then its source on a line of its own: the box is
    // too narrow for both on one line, and a wrap would break a name or a licence.
    QStringList lines{MakerLine(), MakerName() + QStringLiteral("　星の工作研究室")};
    for (const QString& credit : {PlanetCredit(), PlaceCredit(), SkyCredit()}) {
        const qsizetype colon = credit.indexOf(QStringLiteral("："));
        lines << credit.left(colon + 1) << QStringLiteral("　") + credit.mid(colon + 1);
    }
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("Credits"));
    // Plain text keeps the line breaks and stops QLabel from reading a credit as markup.
    text->setTextFormat(Qt::PlainText);
    text->setText(lines.join(QLatin1Char('\n')));
    QFont small = text->font();
    small.setPointSizeF(8);
    text->setFont(small);
    text->setGeometry(12, 60, width() - 24, 114);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(width() - 96, height() - 34, 84, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    CloseOnEscape(this);
    CentreOver(this, owner);
}

} // namespace sn
