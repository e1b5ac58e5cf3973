/*
 * Draws a radio button in two passes: the style paints the indicator without text, then the mark
 * is painted beside it in the swatch colour, as a filled square for "■" and as coloured text for
 * any other mark.
 */
#include "shell/gui/SwatchOption.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace sn {

namespace {
const QColor kRim(96, 96, 96);
constexpr int kSquare = 10; // side of the "■" swatch, pixels
}

SwatchOption::SwatchOption(const QString& mark, QColor swatch, QWidget* parent)
    : QRadioButton(mark, parent), swatch_(swatch)
{
}

void SwatchOption::SetSwatch(QColor c)
{
    swatch_ = c;
    update();
}

void SwatchOption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString mark = opt.text;
    // Only this copy is emptied; the button keeps its text for the next paint.
    opt.text.clear();
    style()->drawControl(QStyle::CE_RadioButton, &opt, &p, this);

    const QRect label = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    if (mark == QStringLiteral("■")) {
        const QRect box(label.left() + 2, label.center().y() - kSquare / 2, kSquare, kSquare);
        p.fillRect(box, swatch_);
        p.setPen(kRim);
        // A one-pixel pen reaches one pixel past the given width and height, so the 10-pixel box
        // is outlined as 9 by 9 to keep the rim on the fill.
        p.drawRect(box.adjusted(0, 0, -1, -1));
    } else {
        p.setPen(swatch_);
        p.drawText(label.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, mark);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = label;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace sn
