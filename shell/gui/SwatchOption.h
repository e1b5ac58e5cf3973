// A colour option of the panel: a radio button whose mark ("■" or "型") is drawn in
// the option's swatch colour. The mark is painted apart from the indicator, so a
// white or light swatch never hides the button's own check dot; the square gets a
// thin grey rim so that white stays visible on the light window ground.
#pragma once

#include <QColor>
#include <QRadioButton>

namespace sn {

class SwatchOption : public QRadioButton {
    Q_OBJECT
public:
    SwatchOption(const QString& mark, QColor swatch, QWidget* parent);

    QColor Swatch() const { return swatch_; }
    void SetSwatch(QColor c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor swatch_;
};

} // namespace sn
