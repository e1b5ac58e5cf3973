// The assembled view's window: opened from the toolbar and the menu, turned by the
// date box, 今, the keys, the wheel and a drag; the cover stays still and opaque
// while the disc turns under its window.
#include "ShellFixture.h"

#include "core/Numeric.h"
#include "render/AssembledView.h"
#include "render/RenderSheets.h"
#include "shell/gui/AssembledView.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace sn::test {

namespace {

const QDateTime kWinterEvening = DateTimeOf({2025, 1, 15, 20, 0});

FrmAssembled* OpenByToolbar(MainFixture& f)
{
    QToolButton* b = f.Find<QToolButton>("Command9");
    if (!b)
        return nullptr;
    EXPECT_EQ(b->toolTip(), QStringLiteral("組立表示"));
    b->click();
    return f.window->Assembled();
}

void Wheel(QWidget* w, int notches, Qt::KeyboardModifiers mods)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

QImage Frame(AssembledWidget& v)
{
    return v.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(Assembled, TurnsByKeysWheelDateBoxAndNow)
{
    MainFixture f;
    FrmAssembled* w = OpenByToolbar(f);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    AssembledWidget& v = w->View();
    QDateTimeEdit* box = w->findChild<QDateTimeEdit*>("DateTimeAt");
    ASSERT_NE(box, nullptr);

    box->setDateTime(kWinterEvening);
    EXPECT_EQ(v.Moment(), kWinterEvening);

    struct Step {
        const char* what;
        std::function<void()> act;
        qint64 minutes; // the moment's change
    };
    const Step steps[] = {
        {"Up", [&] { QTest::keyClick(&v, Qt::Key_Up); }, 10},
        {"Left", [&] { QTest::keyClick(&v, Qt::Key_Left); }, -10},
        {"PageUp", [&] { QTest::keyClick(&v, Qt::Key_PageUp); }, 24 * 60},
        {"PageDown", [&] { QTest::keyClick(&v, Qt::Key_PageDown); }, -24 * 60},
        {"wheel", [&] { Wheel(&v, 2, Qt::NoModifier); }, 20},
        {"Shift+wheel", [&] { Wheel(&v, -1, Qt::ShiftModifier); }, -24 * 60},
    };
    for (const Step& s : steps) {
        const QDateTime before = v.Moment();
        s.act();
        EXPECT_EQ(before.secsTo(v.Moment()), s.minutes * 60) << s.what;
        EXPECT_EQ(box->dateTime(), v.Moment()) << s.what; // the box follows
    }

    w->findChild<QPushButton*>("CommandNow")->click();
    EXPECT_LE(std::abs(v.Moment().secsTo(NowInJapan())), 60);

    // The moment's year is the sheet's: crossing New Year draws the next year's disc.
    box->setDateTime(DateTimeOf({2030, 12, 31, 23, 55}));
    EXPECT_EQ(w->Sheets().Year(), 2030);
    QTest::keyClick(&v, Qt::Key_Up);
    EXPECT_EQ(v.Moment(), DateTimeOf({2031, 1, 1, 0, 5}));
    EXPECT_EQ(w->Sheets().Year(), 2031);

    // Held to the years the view turns to.
    box->setDateTime(DateTimeOf({2050, 12, 31, 23, 50}));
    QTest::keyClick(&v, Qt::Key_PageUp);
    EXPECT_EQ(v.Moment(), LastMoment());
}

TEST(Assembled, DragTurnsTheDiscAndOnlyTheWindowShowsIt)
{
    MainFixture f;
    f.window->findChild<QAction*>("mnuAssembled")->trigger();
    FrmAssembled* w = f.window->Assembled();
    ASSERT_NE(w, nullptr);
    AssembledWidget& v = w->View();
    const int side = w->Sheets().Side();
    v.setFixedSize(side, side); // sheet pixels are widget pixels
    const RenderContext& g = w->Sheets().Geometry();
    v.SetMoment(kWinterEvening);
    const QImage before = Frame(v);

    // A quarter turn clockwise, from left of the centre to above it: on the all-sky
    // sheet the clock goes back by a quarter of a sidereal day.
    const QPoint c(g.centerX, g.centerY), left(g.centerX - 200, g.centerY), up(g.centerX, g.centerY - 200);
    QTest::mousePress(&v, Qt::LeftButton, {}, left);
    QTest::mouseMove(&v, QPoint(g.centerX - 141, g.centerY - 141));
    QTest::mouseMove(&v, up);
    QTest::mouseRelease(&v, Qt::LeftButton, {}, up);
    const double hours = (kPi / 2) / TurnPerHour(true, 2025);
    EXPECT_EQ(kWinterEvening.secsTo(v.Moment()), std::llround(hours * 60) * 60);
    const QImage after = Frame(v);

    // Inside the window the sky has moved; on the cover, inside the reach of the
    // reading mark (R - m/2) and away from the window's edge, nothing has.
    int windowChanged = 0, windowPixels = 0, coverChanged = 0;
    const double reach = g.discRadius - g.margin / 2.0 - 3;
    QPainterPath hole;
    {
        RenderSettings s = f.window->Settings();
        const Places places = FixturePlaces();
        QPolygonF poly;
        // The view turns the sheets about their centre to the facing.
        const QTransform shown = v.SheetToWidget();
        for (const PagePoint& p : CoverOpening(s, g, places))
            poly << shown.map(QPointF(p.x, p.y));
        hole.addPolygon(poly);
    }
    const QPainterPath& inner = hole;
    for (int y = 0; y < side; y += 2)
        for (int x = 0; x < side; x += 2) {
            const double r = std::hypot(x - c.x(), y - c.y());
            if (r > reach)
                continue;
            const QRectF near(x - 3, y - 3, 6, 6); // the outline's own pixels
            const bool changed = before.pixel(x, y) != after.pixel(x, y);
            if (inner.contains(near)) {
                ++windowPixels;
                windowChanged += changed;
            } else if (!inner.intersects(near)) {
                coverChanged += changed;
            }
        }
    EXPECT_GT(windowChanged, windowPixels / 10);
    EXPECT_EQ(coverChanged, 0);
}

} // namespace sn::test
