// The main window as a desktop window: it resizes with the preview taking the room,
// keeps its size between runs, zooms the preview, answers F1 and F5, and 組立表示
// follows the panel and closes on Escape.
#include "ShellFixture.h"

#include "shell/gui/AssembledView.h"
#include "shell/gui/PreviewPane.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QScreen>
#include <QWheelEvent>

namespace sn::test {

namespace {

void CtrlWheel(QWidget* w, int notches)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                  Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(Window, ThePreviewTakesWhatTheWindowGrowsByAndZooms)
{
    MainFixture f;
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    PreviewPane& pane = f.window->Preview();
    // From a window that shows the whole panel (the test screen is smaller).
    f.window->resize(1000, 760);
    QApplication::processEvents();
    const QSize viewport = pane.Picture2()->size();

    const QRect panel = f.Find<QWidget>("Combo3")->geometry();
    f.window->resize(f.window->size() + QSize(300, 200));
    QApplication::processEvents();
    EXPECT_EQ(pane.Picture2()->size(), viewport + QSize(300, 200));
    EXPECT_EQ(pane.VScroll1()->geometry().right(), f.Find<QWidget>("frmMainClient")->width() - 1);
    EXPECT_EQ(f.Find<QWidget>("Combo3")->geometry(), panel); // the panel stays where it was

    f.window->PreviewCommand();
    const int side = pane.Picture1()->width();
    ASSERT_GT(side, 0);
    struct Step {
        const char* what;
        std::function<void()> act;
        double zoom;
    };
    const Step steps[] = {
        {"Ctrl++", [&] { QTest::keyClick(f.window.get(), Qt::Key_Plus, Qt::ControlModifier); }, 1.25},
        {"Ctrl+wheel up", [&] { CtrlWheel(pane.Picture2(), 2); }, 2},
        {"Ctrl+-", [&] { QTest::keyClick(f.window.get(), Qt::Key_Minus, Qt::ControlModifier); }, 1.5},
        {"Ctrl+wheel down", [&] { CtrlWheel(pane.Picture1(), -1); }, 1.25},
        {"Ctrl+1", [&] { QTest::keyClick(f.window.get(), Qt::Key_1, Qt::ControlModifier); }, 1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_DOUBLE_EQ(pane.Zoom(), s.zoom) << s.what;
        EXPECT_EQ(pane.Picture1()->width(), static_cast<int>(side * s.zoom)) << s.what;
        EXPECT_EQ(pane.HScroll1()->maximum(), ScrollMaximum(pane.Picture1()->width(), pane.Picture2()->width()))
            << s.what;
    }
    // Fit: the whole picture in the viewport, touching one of its sides.
    QTest::keyClick(f.window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_LE(pane.Picture1()->width(), pane.Picture2()->width());
    EXPECT_LE(pane.Picture1()->height(), pane.Picture2()->height());
    EXPECT_GE(std::max(pane.Picture1()->height() - pane.Picture2()->height(),
                       pane.Picture1()->width() - pane.Picture2()->width()),
              -1);
    EXPECT_EQ(pane.VScroll1()->maximum(), 0);

    // Smaller than the panel (a scale-2 screen): the panel scrolls instead of being cut.
    f.window->resize(500, 400);
    QApplication::processEvents();
    auto* scroller = f.Find<QScrollArea>("frmMainScroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(scroller->horizontalScrollBar()->maximum(), 0);
}

// On a scale-2 screen the preview is drawn at the screen's pixels: the window shows a
// picture of twice the pixels at ratio 2, finer than the kept picture enlarged, while
// the kept picture (what is saved) and the zoom's sizes stay those of a scale-1 screen.
// Run in a program of its own started at QT_SCALE_FACTOR=2.
TEST(Window, ThePreviewIsDrawnSharpOnAScale2Screen)
{
    constexpr double kRatio = 2;
    if (qApp->devicePixelRatio() != kRatio) {
        QProcess scaled;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_SCALE_FACTOR", "2");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        scaled.setProcessEnvironment(env);
        scaled.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=Window.ThePreviewIsDrawnSharpOnAScale2Screen")});
        ASSERT_TRUE(scaled.waitForFinished(120000));
        const QString out = QString::fromUtf8(scaled.readAllStandardOutput());
        EXPECT_EQ(scaled.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        return;
    }
    MainFixture f;
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->PreviewCommand();
    PreviewPane& pane = f.window->Preview();
    const QImage& kept = pane.Surface().Image();
    const QImage& screen = pane.Surface().ScreenImage();
    EXPECT_EQ(kept.devicePixelRatio(), 1);
    EXPECT_EQ(kept.size(), pane.Picture1()->size()); // zoom 1: the picture's own pixels
    EXPECT_EQ(screen.devicePixelRatio(), kRatio);
    EXPECT_EQ(screen.size(), kept.size() * kRatio);
    const QPixmap shown = pane.Picture1()->grab();
    EXPECT_EQ(shown.devicePixelRatio(), kRatio);
    EXPECT_EQ(shown.size(), kept.size() * kRatio);
    // Finer than the kept picture: a good share of the device pixels differ from it
    // enlarged (its edges and letters are drawn at the device's pixels).
    const QImage enlarged = kept.scaled(screen.size()).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = screen.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != enlarged.pixel(x, y);
    constexpr double kFinerShare = 0.01;
    EXPECT_GT(differing, static_cast<qint64>(kFinerShare * drawn.width() * drawn.height()));

    // The zoom keeps to the picture's own size; the pixels follow the screen.
    QTest::keyClick(f.window.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(pane.Zoom(), 0.75);
    EXPECT_EQ(pane.Picture1()->width(), static_cast<int>(kept.width() * 0.75));
    EXPECT_EQ(pane.Picture1()->grab().width(), static_cast<int>(pane.Picture1()->width() * kRatio));
}

TEST(Window, TheWindowsSizeComesBackAtTheNextStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("panel.txt"));
    QSize left;
    {
        MainFixture first;
        first.window->UsePanelFile(path);
        first.window->show();
        first.window->resize(first.window->size() + QSize(123, 45));
        QApplication::processEvents();
        left = first.window->size();
        first.window->close();
    }
    MainFixture next;
    next.window->UsePanelFile(path);
    EXPECT_EQ(next.window->size(), left);
}

TEST(Window, MenuKeysReachTheCommandsUnlessATextBoxNeedsThem)
{
    MainFixture f;
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    QLineEdit* town = f.Find<QComboBox>("Combo4")->lineEdit();
    QCheckBox* box = f.Find<QCheckBox>("Check1");
    struct Case {
        QWidget* focus;
        int key;
        Qt::KeyboardModifiers mods;
        bool previews;
    };
    const Case cases[] = {
        {town, Qt::Key_V, Qt::ControlModifier, false}, // paste into the box
        {town, Qt::Key_F5, Qt::NoModifier, true},
        {box, Qt::Key_V, Qt::ControlModifier, true},
        {box, Qt::Key_F5, Qt::NoModifier, true},
    };
    for (const Case& c : cases) {
        f.window->ClearPreview();
        f.window->Preview().ShowSquarePicture(1); // so a preview shows as a new size
        c.focus->setFocus();
        QTest::keyClick(c.focus, static_cast<Qt::Key>(c.key), c.mods);
        EXPECT_EQ(f.window->Preview().Picture1()->width() > 1, c.previews)
            << c.focus->objectName().toStdString() << " " << QKeySequence(c.key | c.mods).toString().toStdString();
    }

    // The menus' other keys pass the place box by (a line edit takes Ctrl+K for itself).
    town->setFocus();
    QTest::keyClick(town, Qt::Key_K, Qt::ControlModifier);
    ASSERT_NE(f.window->Assembled(), nullptr);
    EXPECT_TRUE(f.window->Assembled()->isVisible());
    f.window->Assembled()->close();

    f.window->SetHelpFile(QStringLiteral(SORANOWA_SOURCE_DIR "/shell/gui/help/soranowa.html"));
    QTest::keyClick(box, Qt::Key_F1);
    ASSERT_NE(f.window->HelpViewer(), nullptr);
    EXPECT_TRUE(f.window->HelpViewer()->isVisible());
    f.window->HelpViewer()->close();
}

// The place boxes give every menu key to the menus, also one their line edits would
// take on any platform: a menu command on Ctrl+Right (a word to the right in a line
// edit, whatever the desktop's key scheme) runs from each box, which keeps its cursor.
// The menus' own such keys (Ctrl+K, Ctrl+E and others, line moves on X11) are only
// taken on some desktops; this one is taken on every one, offscreen too.
TEST(Window, AMenuKeyALineEditWouldTakePassesThePlaceBoxesBy)
{
    MainFixture f;
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    auto* command = new QAction(f.window.get());
    command->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Right));
    f.window->addAction(command);
    int ran = 0;
    QObject::connect(command, &QAction::triggered, [&ran] { ++ran; });

    const auto pressIn = [&](QLineEdit* edit, const char* what) {
        ASSERT_NE(edit, nullptr) << what;
        edit->setFocus();
        edit->setText(QStringLiteral("高島 市"));
        edit->setCursorPosition(0);
        const int before = ran;
        // Keys go where the focus is: a list's box, whose edit it stands for.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(ran, before + 1) << what;
        EXPECT_EQ(edit->cursorPosition(), 0) << what;
    };
    pressIn(f.Find<QComboBox>("Combo3")->lineEdit(), "Combo3");
    pressIn(f.Find<QComboBox>("Combo4")->lineEdit(), "Combo4");
    f.Find<QCheckBox>("CheckIdoKeido")->click();
    for (const char* own : {"TextBasho", "TextIdo", "TextKeido"})
        pressIn(f.Find<QLineEdit>(own), own);
}

TEST(Window, TheAssembledViewFollowsThePanelAndClosesOnEscape)
{
    MainFixture f;
    f.window->show();
    f.window->OpenAssembled();
    FrmAssembled* view = f.window->Assembled();
    ASSERT_NE(view, nullptr);
    auto* status = view->findChild<QLabel*>(QStringLiteral("LabelAt"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().contains(QStringLiteral("県25県25-11"))) << status->text().toStdString();
    const QImage before = view->View().grab().toImage();

    f.Select("Combo3", 2); // 県03, its first municipality
    QApplication::processEvents();
    EXPECT_TRUE(status->text().contains(QStringLiteral("県03県03-1"))) << status->text().toStdString();
    f.Find<QCheckBox>("Check2")->click(); // the figures off: a new drawing
    QApplication::processEvents();
    EXPECT_NE(view->View().grab().toImage(), before);
    // An own place: followed once its boxes can be drawn, not while half typed.
    f.Find<QCheckBox>("CheckIdoKeido")->click();
    QApplication::processEvents();
    const QImage atMunicipality = view->View().grab().toImage();
    f.Find<QLineEdit>("TextBasho")->setText(QStringLiteral("星見台"));
    f.Find<QLineEdit>("TextIdo")->setText(QStringLiteral("4")); // on the way to 45.5
    QApplication::processEvents();
    EXPECT_FALSE(status->text().contains(QStringLiteral("星見台"))) << status->text().toStdString();
    f.Find<QLineEdit>("TextIdo")->setText(QStringLiteral("45.5"));
    QApplication::processEvents();
    EXPECT_TRUE(status->text().contains(QStringLiteral("星見台"))) << status->text().toStdString();
    EXPECT_NE(view->View().grab().toImage(), atMunicipality); // another latitude's window
    EXPECT_TRUE(f.prompter.notices.isEmpty()) << f.prompter.notices.join("|").toStdString();

    // Opened on the main window's screen, centred there (to the layout's last pixels).
    const QRect screen = f.window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(view->geometry()));
    EXPECT_LE(std::abs(view->geometry().center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(view->geometry().center().y() - screen.center().y()), 2);

    QTest::keyClick(&view->View(), Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
}

} // namespace sn::test

namespace sn::test {

// The faced direction at the bottom of the view, for both versions; with south down,
// east is on the left, as the sky is seen looking up. Night mode leaves only red.
TEST(Window, TheAssembledViewFacesTheChosenDirectionAndTurnsRedAtNight)
{
    MainFixture f;
    f.window->show();
    f.window->OpenAssembled();
    FrmAssembled* view = f.window->Assembled();
    ASSERT_NE(view, nullptr);
    auto* facing = view->findChild<QComboBox*>(QStringLiteral("ComboFacing"));
    auto* version = view->findChild<QComboBox*>(QStringLiteral("ComboVersion"));
    ASSERT_TRUE(facing && version);
    EXPECT_EQ(facing->currentText(), QStringLiteral("南"));
    const Facing all[] = {Facing::kSouth, Facing::kEast, Facing::kWest, Facing::kNorth};
    for (int v = 0; v < 2; ++v) {
        version->setCurrentIndex(v);
        for (Facing d : all) {
            facing->setCurrentIndex(static_cast<int>(d));
            const QTransform t = view->View().SheetToWidget();
            auto at = [&](Facing g) { return t.map(view->Sheets().DirectionPoint(g)); };
            // Straight below the direction opposite (the southern window's zenith for north).
            const Facing opposite = all[3 - static_cast<int>(d)];
            EXPECT_GT(at(d).y(), at(opposite).y()) << "version " << v << " facing " << static_cast<int>(d);
            EXPECT_NEAR(at(d).x(), at(opposite).x(), 1e-6) << "version " << v << " facing " << static_cast<int>(d);
            if (d == Facing::kSouth) {
                EXPECT_LT(at(Facing::kEast).x(), at(Facing::kWest).x()) << "version " << v;
            }
        }
    }

    view->findChild<QCheckBox*>(QStringLiteral("CheckNight"))->setChecked(true);
    const QImage night = view->View().grab().toImage().convertToFormat(QImage::Format_RGB32);
    int red = 0;
    bool other = false;
    for (int y = 0; y < night.height(); ++y)
        for (int x = 0; x < night.width(); ++x) {
            const QRgb c = night.pixel(x, y);
            other |= qGreen(c) != 0 || qBlue(c) != 0;
            red += qRed(c) > 0;
        }
    EXPECT_FALSE(other);
    EXPECT_GT(red, night.width() * night.height() / 4); // the paper is there, in red
}

} // namespace sn::test
