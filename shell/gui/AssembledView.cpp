/*
 * Draws the star disc and its cover as two images, then shows the disc turned under the cover for
 * a chosen minute. FrmAssembled owns the sheets; AssembledWidget reads them by reference and holds
 * the moment. Dragging, the wheel, the keys, the date box and the now button go through SetMoment,
 * which clamps the value and emits MomentChanged. ShowMoment answers that signal by redrawing the
 * sheets when the year differs and by updating the box and the status line. Until a render
 * succeeds, the view paints only its background.
 */
#include "shell/gui/AssembledView.h"

#include "core/Numeric.h"
#include "cover/HourRing.h"
#include "platform/LayerSurface.h"
#include "platform/QtColor.h"
#include "render/RenderSheets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace sn {

namespace {

constexpr int kJstOffsetSeconds = 9 * 3600; // Japan Standard Time is UTC + 9 h
constexpr int kStepMinutes = 10;            // one tick of the hour ring
constexpr int kMinutesPerDay = 24 * 60;
constexpr int kWheelNotch = 120;            // QWheelEvent's eighths of a degree per notch
constexpr double kDegPerRad = 180 / kPi;
// The reading mark: where the date is read against the time, across both rings.
const QColor kReadingMarkColor(220, 0, 0);
constexpr double kReadingMarkWidth = 1.5;

} // namespace

JstMoment MomentOf(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime c = t.time();
    return {d.year(), d.month(), d.day(), c.hour(), c.minute()};
}

QDateTime DateTimeOf(const JstMoment& t)
{
    // Held as UTC: a plain clock reading, free of the desktop's own time zone and its
    // daylight-saving gaps.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute), Qt::UTC);
}

QDateTime FirstMoment() { return DateTimeOf({kFirstMomentYear, 1, 1, 0, 0}); }
QDateTime LastMoment() { return DateTimeOf({kLastMomentYear, 12, 31, 23, 59}); }

QDateTime NowInJapan()
{
    // The value stays marked as UTC while its clock moves nine hours on, so the fields read as
    // Japanese time: 20:00 on 31 March becomes 05:00 on 1 April.
    const QDateTime jst = QDateTime::currentDateTimeUtc().addSecs(kJstOffsetSeconds);
    const QDateTime minute(jst.date(), QTime(jst.time().hour(), jst.time().minute()), Qt::UTC);
    return std::clamp(minute, FirstMoment(), LastMoment());
}

// Both sheets are drawn into locals before a member is assigned, so a drawing that throws leaves
// the earlier images and geometry in place and returns the exception's text.
std::optional<std::string> AssembledSheets::Render(const RenderSettings& s, const Places& places, bool isAllSky)
{
    const Scale scale = PreviewScale(s.radiusCm);
    const int side = PictureSide(scale);
    try {
        LayerSurface disc(side, side);
        RenderContext ctx = SheetContext(disc, scale, false, isAllSky);
        DrawTurnedDisc(s, ctx, 0);

        LayerSurface cover(side, side);
        RenderContext cctx = SheetContext(cover, scale, false, isAllSky);
        std::vector<Dot> hole;
        std::vector<QPointF> opening;
        for (const PagePoint& p : CoverOpening(s, cctx, places)) {
            hole.push_back({p.x, p.y});
            opening.emplace_back(p.x, p.y);
        }
        // The cut-out must be in force while the cover is drawn: it keeps the window and the
        // outside transparent, so the disc shows through.
        cover.SetCutOut(cctx.centerX, cctx.centerY, cctx.discRadius, hole);
        DrawCutCover(s, cctx, places);
        cover.ClearCutOut();

        disc_ = disc.Image();
        cover_ = cover.Image();
        opening_ = std::move(opening);
        ctx_ = ctx;
        // The surface is a local that ends with this block, so the kept context, which serves for
        // geometry and version, must not go on pointing at it.
        ctx_.surface = nullptr;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    side_ = side;
    year_ = s.year;
    longitude_ = PlaceOf(places, s).longitude;
    preciseDates_ = s.preciseDates;
    return std::nullopt;
}

void AssembledSheets::Compose(QPainter& p, double turn) const
{
    const QPointF c(ctx_.centerX, ctx_.centerY);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // QPainter turns clockwise on the screen for a positive angle, as ring angles do.
    p.translate(c);
    // The last call acts on the points first: the centre goes to the origin, the disc turns there
    // and is moved back. The restore leaves the cover unturned.
    p.rotate(turn * kDegPerRad);
    p.translate(-c);
    p.drawImage(QPointF(0, 0), disc_);
    p.restore();
    p.drawImage(QPointF(0, 0), cover_);
}

// Integer division keeps the index in range when the outline's length is no multiple of four. With
// 360 points a quarter is 90, so east is point 270 all-sky and point 90 on the southern sheet.
// Below four points the result is (0, 0).
QPointF AssembledSheets::DirectionPoint(Facing f) const
{
    // The window's outline runs round the horizon from its first point: all-sky
    // south, west, north, east; southern zenith, east, south, west, a quarter apart.
    const std::size_t quarter = opening_.size() / 4;
    if (quarter == 0)
        return {};
    static constexpr int kAllSky[] = {0, 3, 1, 2};   // by Facing: south, east, west, north
    static constexpr int kSouthern[] = {2, 1, 3, 0};
    const int q = (ctx_.isAllSky ? kAllSky : kSouthern)[static_cast<int>(f)];
    return opening_[static_cast<std::size_t>(q) * quarter];
}

AssembledWidget::AssembledWidget(const AssembledSheets& sheets, QWidget* parent)
    : QWidget(parent), sheets_(sheets), moment_(NowInJapan())
{
    setObjectName(QStringLiteral("PictureAssembled"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 200);
    setToolTip(QStringLiteral("ドラッグで星図盤を回す／ホイールで10分（Shift＋ホイールで1日）／"
                              "矢印キーで10分／PageUp・PageDownで1日"));
}

QSize AssembledWidget::sizeHint() const
{
    const int side = sheets_.Ready() ? sheets_.Side() : PictureSide(PreviewScale(8));
    return {side, side};
}

// Compares after clamping, so pushing past either end of the range emits nothing. update() only
// queues the paint, so ShowMoment, run by the signal, can redraw the sheets for a new year before
// the frame is drawn.
void AssembledWidget::SetMoment(const QDateTime& t)
{
    const QDateTime held = std::clamp(t, FirstMoment(), LastMoment());
    if (held == moment_)
        return;
    moment_ = held;
    update();
    emit MomentChanged(moment_);
}

void AssembledWidget::SetFacing(Facing f)
{
    facing_ = f;
    update();
}

void AssembledWidget::SetNight(bool on)
{
    night_ = on;
    update();
}

QTransform AssembledWidget::SheetToWidget() const
{
    QTransform t;
    t.translate(Origin().x(), Origin().y());
    t.scale(Scale(), Scale());
    if (!sheets_.Ready())
        return t;
    // The turn that brings the faced direction straight below the opposite one.
    static constexpr Facing kOpposite[] = {Facing::kNorth, Facing::kWest, Facing::kEast, Facing::kSouth};
    const QPointF down = sheets_.DirectionPoint(facing_) - sheets_.DirectionPoint(kOpposite[static_cast<int>(facing_)]);
    // Screen y grows downwards, so straight down is pi / 2. If the faced direction lies to the
    // right of its opposite, atan2 gives 0 and the sheet turns a quarter clockwise; if already
    // below, the turn is 0.
    const double turn = kPi / 2 - std::atan2(down.y(), down.x());
    const QPointF c(sheets_.Geometry().centerX, sheets_.Geometry().centerY);
    t.translate(c.x(), c.y());
    t.rotateRadians(turn);
    t.translate(-c.x(), -c.y());
    return t;
}

// Shrinks the sheet to the widget's shorter side but never enlarges it. An 800-pixel sheet in a
// 600 x 400 widget gets 0.5, and Origin then returns (100, 0).
double AssembledWidget::Scale() const
{
    if (!sheets_.Ready())
        return 1;
    return std::min(1.0, std::min(width(), height()) / static_cast<double>(sheets_.Side()));
}

QPointF AssembledWidget::Origin() const
{
    const double side = sheets_.Side() * Scale();
    return {(width() - side) / 2, (height() - side) / 2};
}

// Inverting the whole transform also undoes the facing, so the angle is the sheet's own: 0 to the
// left of the centre, pi / 2 above it, growing clockwise.
double AssembledWidget::RingAngleAt(QPointF w) const
{
    const QPointF sheet = SheetToWidget().inverted().map(w);
    const RenderContext& g = sheets_.Geometry();
    // The ring point at angle theta is (cx - r cos theta, cy - r sin theta).
    return std::atan2(g.centerY - sheet.y(), g.centerX - sheet.x());
}

void AssembledWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), night_ ? QColor(Qt::black) : palette().color(QPalette::Window));
    if (!sheets_.Ready())
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setTransform(SheetToWidget());
    const JstMoment t = MomentOf(moment_);
    sheets_.Compose(p, AssemblyTurn(sheets_.IsAllSky(), sheets_.PreciseDates(), t, sheets_.Longitude()));

    // The reading mark at the time on the hour ring, out over the date ring.
    const RenderContext& g = sheets_.Geometry();
    const double theta = HourRingTimeAngle(sheets_.IsAllSky(), t.hour + t.minute / 60.0, sheets_.Longitude());
    const double inner = g.discRadius - g.margin / 2.0, outer = static_cast<double>(g.discRadius) + g.margin;
    auto at = [&](double r) { return QPointF(g.centerX - r * std::cos(theta), g.centerY - r * std::sin(theta)); };
    QPen pen(kReadingMarkColor);
    pen.setWidthF(kReadingMarkWidth / Scale());
    p.setPen(pen);
    p.drawLine(at(inner), at(outer));
    if (night_) {
        // Only the red of every colour is left: white paper red, black ink black.
        p.resetTransform();
        // Multiplying by (255, 0, 0) keeps red and zeroes the rest: (200, 180, 40) becomes (200,
        // 0, 0). It has to come after all other drawing.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.fillRect(rect(), QColor(255, 0, 0));
    }
}

void AssembledWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !sheets_.Ready())
        return;
    dragging_ = true;
    dragStartAngle_ = RingAngleAt(e->position());
    dragStartMoment_ = moment_;
}

void AssembledWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_)
        return;
    // The disc follows the pointer round; the moment is the one whose turn that is,
    // to the minute.
    const double a = RingAngleAt(e->position());
    // remainder folds the difference into -pi..pi, so crossing the seam of atan2 from 3.1 to -3.1
    // counts as about 0.08 forward, not 6.2 back.
    const double turned = std::remainder(a - dragStartAngle_, 2 * kPi);
    const double perHour = TurnPerHour(sheets_.IsAllSky(), sheets_.Year());
    // Counted from the drag's anchor, not from the last move, so rounding to minutes does not add
    // up from event to event.
    const qint64 minutes = std::llround(turned / perHour * 60);
    // Past half a turn the drag goes on from where it is, so the disc can go round
    // and round.
    if (std::fabs(turned) > kPi / 2) {
        // The anchor moves on once the turn passes pi / 2, well short of pi, where the folded
        // difference would change sign and throw the moment back.
        dragStartAngle_ = a;
        dragStartMoment_ = dragStartMoment_.addSecs(minutes * 60);
        SetMoment(dragStartMoment_);
        return;
    }
    SetMoment(dragStartMoment_.addSecs(minutes * 60));
}

void AssembledWidget::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void AssembledWidget::wheelEvent(QWheelEvent* e)
{
    // With Shift some desktops report the wheel as horizontal.
    const QPoint d = e->angleDelta();
    const int delta = d.y() != 0 ? d.y() : d.x();
    const int notches = delta / kWheelNotch;
    if (notches == 0)
        return;
    const bool byDay = e->modifiers() & Qt::ShiftModifier;
    // A delta of -240 is two notches back: 20 minutes, or two days with Shift. The qint64 carries
    // the whole product in 64 bits.
    SetMoment(moment_.addSecs(qint64(notches) * (byDay ? kMinutesPerDay : kStepMinutes) * 60));
    e->accept();
}

void AssembledWidget::keyPressEvent(QKeyEvent* e)
{
    qint64 minutes = 0;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right: minutes = kStepMinutes; break;
    case Qt::Key_Down:
    case Qt::Key_Left: minutes = -kStepMinutes; break;
    case Qt::Key_PageUp: minutes = kMinutesPerDay; break;
    case Qt::Key_PageDown: minutes = -kMinutesPerDay; break;
    default: QWidget::keyPressEvent(e); return;
    }
    // The moment is held as UTC, so a day of 1440 minutes always lands on the same clock time.
    SetMoment(moment_.addSecs(minutes * 60));
}

FrmAssembled::FrmAssembled(const Places& places, QWidget* parent) : QWidget(parent, Qt::Window), places_(places)
{
    setObjectName(QStringLiteral("frmAssembled"));
    setWindowTitle(QStringLiteral("組み立てた早見盤"));

    auto* label = new QLabel(QStringLiteral("日時（日本標準時）"), this);
    edit_ = new QDateTimeEdit(this);
    edit_->setObjectName(QStringLiteral("DateTimeAt"));
    // The box has to use the same time spec as the moment, or values passed between them would
    // shift by the desktop's zone.
    edit_->setTimeSpec(Qt::UTC);
    edit_->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm"));
    edit_->setDateTimeRange(FirstMoment(), LastMoment());
    edit_->setToolTip(QStringLiteral("早見盤を合わせる日時"));
    auto* now = new QPushButton(QStringLiteral("今"), this);
    now->setObjectName(QStringLiteral("CommandNow"));
    now->setToolTip(QStringLiteral("今の日時に合わせる"));
    version_ = new QComboBox(this);
    version_->setObjectName(QStringLiteral("ComboVersion"));
    version_->addItem(QStringLiteral("全天用"));
    version_->addItem(QStringLiteral("南天用"));
    version_->setToolTip(QStringLiteral("表示する早見盤"));
    auto* facingLabel = new QLabel(QStringLiteral("向き"), this);
    facing_ = new QComboBox(this);
    facing_->setObjectName(QStringLiteral("ComboFacing"));
    // In Facing order.
    for (const char* d : {"南", "東", "西", "北"})
        facing_->addItem(QString::fromUtf8(d));
    facing_->setToolTip(QStringLiteral("向いている方角（早見盤の下に来る方角）"));
    facingLabel->setBuddy(facing_);
    auto* night = new QCheckBox(QStringLiteral("夜間用の赤い表示"), this);
    night->setObjectName(QStringLiteral("CheckNight"));
    night->setToolTip(QStringLiteral("暗さに慣れた目をくらませないよう、赤と黒だけで表示します"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabelAt"));

    view_ = new AssembledWidget(sheets_, this);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_);
    row->addWidget(now);
    row->addSpacing(12);
    row->addWidget(version_);
    row->addSpacing(12);
    row->addWidget(facingLabel);
    row->addWidget(facing_);
    row->addSpacing(12);
    row->addWidget(night);
    row->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(status_);
    column->addWidget(view_, 1);

    edit_->setDateTime(view_->Moment());
    connect(edit_, &QDateTimeEdit::dateTimeChanged, view_, &AssembledWidget::SetMoment);
    connect(now, &QPushButton::clicked, view_, [this] { view_->SetMoment(NowInJapan()); });
    connect(view_, &AssembledWidget::MomentChanged, this, &FrmAssembled::ShowMoment);
    // Connected only after the items are in, because adding the first one moves the index from -1
    // to 0 and would start a redraw before settings have arrived.
    connect(version_, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
    connect(facing_, &QComboBox::currentIndexChanged, view_, [this](int i) { view_->SetFacing(static_cast<Facing>(i)); });
    connect(night, &QCheckBox::toggled, view_, &AssembledWidget::SetNight);
    ShowMoment(view_->Moment());
}

// The blocker stops the index change from redrawing by itself, so the sheets are drawn by the
// explicit call, whose error reaches the caller. With both versions ticked, or neither, index 0
// (all-sky) is chosen.
std::optional<std::string> FrmAssembled::ShowSettings(const RenderSettings& captured, bool allSky, bool southern)
{
    captured_ = captured;
    const QSignalBlocker block(version_);
    version_->setCurrentIndex(!allSky && southern ? 1 : 0);
    return Redraw();
}

std::optional<std::string> FrmAssembled::Redraw()
{
    const bool isAllSky = version_->currentIndex() == 0;
    auto error = sheets_.Render(MomentSettings(captured_, MomentOf(view_->Moment())), places_, isAllSky);
    view_->updateGeometry();
    view_->update();
    ShowMoment(view_->Moment());
    return error;
}

// SetMoment stores the moment before it emits, so Redraw, which reads it from the view, already
// sees the new year. The redraw comes before the status text because that names the sheet's year.
void FrmAssembled::ShowMoment(const QDateTime& t)
{
    // The sheet's year is the moment's: a new year is a new disc.
    if (sheets_.Ready() && t.date().year() != sheets_.Year())
        Redraw();
    {
        // Without the blocker, writing to the box would send its own change signal back into
        // SetMoment.
        const QSignalBlocker block(edit_);
        edit_->setDateTime(t);
    }
    const DrawnPlace drawn = PlaceOf(places_, captured_);
    const QString place = QString::fromStdString(drawn.prefecture + drawn.name);
    status_->setText(t.toString(QStringLiteral("yyyy年M月d日 H時mm分")) + QStringLiteral("（日本標準時）　") + place +
                     QStringLiteral("　") + QString::number(sheets_.Year()) + QStringLiteral("年の早見盤"));
}

} // namespace sn
