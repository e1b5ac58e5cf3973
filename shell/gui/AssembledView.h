// The assembled planisphere on screen: the star disc turned under the cut-out cover
// to a moment, turned by mouse and keyboard.
//
// The two sheets are drawn once per settings change (and once per year, since the
// sheet's year is the moment's): the disc into one image, the cover into another
// whose opening and outside are transparent. A frame only draws the disc image
// turned about the centre and the cover image over it.
#pragma once

#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Places.h"
#include "render/AssembledView.h"

#include <QDateTime>
#include <QImage>
#include <QTransform>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPainter;

namespace sn {

// The moment of a date-time box (its value taken as Japan Standard Time) and back.
JstMoment MomentOf(const QDateTime& t);
QDateTime DateTimeOf(const JstMoment& t);
// Now, in Japan Standard Time, held to the years the view turns to.
QDateTime NowInJapan();
QDateTime FirstMoment();
QDateTime LastMoment();

// The direction the user faces, drawn at the bottom of the view (the wheel is held
// up with that side down, as the sky is seen).
enum class Facing { kSouth = 0, kEast = 1, kWest = 2, kNorth = 3 };

// The two sheet images of one version.
class AssembledSheets {
public:
    // Draws both sheets for `s` (its year already the sheet's). The message of a
    // failed render, or nothing.
    std::optional<std::string> Render(const RenderSettings& s, const Places& places, bool isAllSky);
    bool Ready() const { return !disc_.isNull(); }
    int Side() const { return side_; }
    const RenderContext& Geometry() const { return ctx_; }
    bool IsAllSky() const { return ctx_.isAllSky; }
    int Year() const { return year_; }
    double Longitude() const { return longitude_; }
    bool PreciseDates() const { return preciseDates_; }

    // One frame in sheet pixels: the disc turned by `turn` (ring angle), the cover over it.
    void Compose(QPainter& p, double turn) const;
    // Where the window's horizon meets direction `f`, in sheet pixels (the southern
    // window has no north: its zenith stands for it).
    QPointF DirectionPoint(Facing f) const;

private:
    QImage disc_, cover_;
    std::vector<QPointF> opening_; // the window's outline, its directions at fixed points
    RenderContext ctx_;
    int side_ = 0;
    int year_ = 0;
    double longitude_ = 0;
    bool preciseDates_ = false;
};

// The view: composes the sheets at the moment, fitted into the widget, and turns it
// by dragging the disc round, the wheel (10 minutes, with Shift a day), the arrow
// keys (10 minutes) and Page Up/Down (a day).
class AssembledWidget : public QWidget {
    Q_OBJECT
public:
    AssembledWidget(const AssembledSheets& sheets, QWidget* parent);

    const QDateTime& Moment() const { return moment_; }
    void SetMoment(const QDateTime& t); // held to FirstMoment..LastMoment
    void SetFacing(Facing f);
    Facing CurrentFacing() const { return facing_; }
    // Red on black, for use outdoors at night: no other colour to spoil dark-adapted eyes.
    void SetNight(bool on);
    bool Night() const { return night_; }
    // Sheet pixels to widget pixels: the sheet fitted, centred and turned to the facing.
    QTransform SheetToWidget() const;
    QSize sizeHint() const override;

signals:
    void MomentChanged(const QDateTime& t);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    double Scale() const;
    QPointF Origin() const;
    // Ring angle of a widget point about the sheet's centre.
    double RingAngleAt(QPointF widgetPoint) const;

    const AssembledSheets& sheets_;
    QDateTime moment_;
    Facing facing_ = Facing::kSouth;
    bool night_ = false;
    bool dragging_ = false;
    double dragStartAngle_ = 0;
    QDateTime dragStartMoment_;
};

// The window of the view: the date and time box (日本標準時), the 今 button, the
// version list, and the view.
class FrmAssembled : public QWidget {
    Q_OBJECT
public:
    FrmAssembled(const Places& places, QWidget* parent);

    // New settings from the panel (captured): both sheets are drawn again. The
    // version shown is all-sky unless only the southern one is ticked. Returns the
    // message of a failed render.
    std::optional<std::string> ShowSettings(const RenderSettings& captured, bool allSky, bool southern);
    void SetMoment(const QDateTime& t) { view_->SetMoment(t); }
    AssembledWidget& View() { return *view_; }
    const AssembledSheets& Sheets() const { return sheets_; }

private:
    std::optional<std::string> Redraw();
    void ShowMoment(const QDateTime& t);

    const Places& places_;
    RenderSettings captured_;
    AssembledSheets sheets_;
    AssembledWidget* view_;
    QDateTimeEdit* edit_;
    QComboBox* version_;
    QComboBox* facing_;
    QLabel* status_;
};

} // namespace sn
