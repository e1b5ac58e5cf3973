// What a desktop user meets first: the toolkit's dialogs in Japanese, the small
// windows' lifecycle (each once, in front, outliving the main window, Escape), where
// the keyboard starts, the mouse on the preview, and finding a municipality by typing.
#include "ShellFixture.h"

#include "shell/gui/AssembledView.h"
#include "shell/gui/FrmHyoshi.h"
#include "shell/gui/FrmPrinter.h"
#include "shell/gui/FrmSave.h"
#include "shell/gui/PreviewPane.h"
#include "shell/gui/PreviewScroll.h"
#include "shell/gui/SingleInstance.h"
#include "shell/gui/Translations.h"
#include "shell/output/DesignFile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace sn::test {

namespace {

int RadiusIndex(int cm) { return cm - 5; }

// Text typed through the input method: committed as one string, as a conversion is.
void Commit(QWidget* edit, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(edit, &e);
}

// Return while the list of matches is open goes to that list (it holds the keyboard),
// which hands it on to the box when nothing in it is chosen.
void PressReturn(QComboBox* box)
{
    QWidget* popup = box->completer()->popup();
    QTest::keyClick(popup->isVisible() ? popup : box->lineEdit(), Qt::Key_Return);
}

QStringList Completions(QComboBox* box)
{
    QStringList names;
    QAbstractItemModel* m = box->completer()->completionModel();
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->index(r, 0).data().toString();
    return names;
}

} // namespace

TEST(Desktop, ToolkitDialogsSpeakJapanese)
{
    const QStringList loaded = UseJapaneseTexts(*QCoreApplication::instance());
    ASSERT_TRUE(loaded.contains(QStringLiteral("qtbase"))) << "qt6-translations-l10n missing";

    QMessageBox question(QMessageBox::Question, QStringLiteral("ソラノワ舎"), QStringLiteral("終了しますか？"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(question.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")))
        << question.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(question.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")));

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    auto* box = colours.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("キャンセル")))
        << box->button(QDialogButtonBox::Cancel)->text().toStdString();
    EXPECT_NE(colours.windowTitle(), QStringLiteral("Select Color"));
}

TEST(Desktop, SmallWindowsOpenOnceInFrontAndEndWithTheMainWindow)
{
    MainFixture f;
    f.window->show();
    using Open = void (FrmMain::*)();
    using Get = QWidget* (FrmMain::*)() const;
    const std::pair<Open, Get> windows[] = {{&FrmMain::OpenSave, &FrmMain::SaveWindow},
                                            {&FrmMain::OpenPrinter, &FrmMain::PrinterWindow},
                                            {&FrmMain::OpenVersion, &FrmMain::VersionWindow},
                                            {&FrmMain::OpenHelp, &FrmMain::HelpViewer}};
    f.window->SetHelpFile(QStringLiteral(SORANOWA_SOURCE_DIR "/shell/gui/help/soranowa.html"));
    std::vector<QPointer<QWidget>> opened;
    for (const auto& [open, get] : windows) {
        (f.window.get()->*open)();
        QWidget* first = (f.window.get()->*get)();
        ASSERT_NE(first, nullptr);
        (f.window.get()->*open)(); // again: the same window, no second copy
        EXPECT_EQ((f.window.get()->*get)(), first);
        EXPECT_TRUE(first->isVisible());
        EXPECT_TRUE(first->isWindow());
        // No child of the main window: it is no transient that hides with it.
        EXPECT_EQ(first->parentWidget(), nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(first, 1000)) << first->objectName().toStdString();
        opened.push_back(first);
    }
    f.window->OpenAssembled();
    opened.push_back(f.window->Assembled());
    int printers = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        printers += qobject_cast<FrmPrinter*>(w) && w->isVisible();
    EXPECT_EQ(printers, 1);

    // 終了 inside the event loop, as the menu runs it: one question, then every
    // window closes and the program ends.
    bool lastClosed = false;
    const auto conn = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&] { lastClosed = true; });
    f.prompter.answers = {true};
    QTimer::singleShot(0, [&] { f.window->QuitCommand(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(5000);
    QApplication::exec();
    QObject::disconnect(conn);
    EXPECT_TRUE(guard.isActive()) << "the program did not end with its main window";
    EXPECT_TRUE(lastClosed);
    EXPECT_EQ(f.prompter.questions, QStringList{QStringLiteral("終了しますか？")});
    for (const QPointer<QWidget>& w : opened)
        EXPECT_TRUE(!w || !w->isVisible()) << (w ? w->objectName().toStdString() : "");
}

TEST(Desktop, EscapeClosesTheSmallWindows)
{
    MainFixture f;
    f.window->OpenSave();
    f.window->OpenPrinter();
    f.window->OpenVersion();
    QWidget* save = f.window->SaveWindow();
    auto* name = save->findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(name, nullptr);
    // Into the name box the user is typing in: the box leaves Escape to the window.
    const std::pair<QWidget*, QWidget*> cases[] = {
        {save, name},
        {f.window->PrinterWindow(), f.window->PrinterWindow()->findChild<QComboBox*>(QStringLiteral("Combo1"))},
        {f.window->VersionWindow(), f.window->VersionWindow()},
    };
    for (const auto& [window, target] : cases) {
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_A);
        EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

TEST(Desktop, TheKeyboardStartsOnThePlaceNotOnPrint)
{
    QTemporaryDir dir;
    RecordingPrompter prompter;
    SingleInstance instance(dir.filePath(QStringLiteral("soranowa.lock")));
    FrmHyoshi title(prompter, [] { return FixturePlaces(); });
    ASSERT_EQ(StartUp(instance, prompter, title), StartOutcome::Shown);
    QTest::keyClick(&title, Qt::Key_Return);
    std::unique_ptr<FrmMain> main(title.Main());
    ASSERT_NE(main, nullptr);
    QWidget* focus = main->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName(), QStringLiteral("Combo3"));
    EXPECT_EQ(qobject_cast<QToolButton*>(focus), nullptr);
}

TEST(Desktop, NoVersionTickedIsToldAndNothingIsAsked)
{
    MainFixture f;
    f.Find<QCheckBox>("Check8")->click(); // 全天用 off, 南天用 already off
    const QString told = QStringLiteral("全天用か南天用にチェックを入れてください");
    f.window->PreviewCommand();
    EXPECT_EQ(f.prompter.notices, QStringList{told});
    if (!f.window->Printers().Current())
        return; // without a printer the print command stops before; told above
    f.prompter.answers = {true};
    f.window->PrintCommand();
    EXPECT_TRUE(f.prompter.questions.isEmpty());
    EXPECT_EQ(f.prompter.notices, (QStringList{told, told}));
    EXPECT_EQ(f.window->Context().discRadius, 0); // nothing rendered
}

TEST(Desktop, WheelAndDragScrollTheLargePreview)
{
    MainFixture f;
    f.window->show();
    f.Select("ComboR", RadiusIndex(50));
    f.window->PreviewCommand();
    PreviewPane& pane = f.window->Preview();
    QScrollBar* v = pane.VScroll1();
    QScrollBar* h = pane.HScroll1();
    ASSERT_GT(v->maximum(), 1000);
    QWidget* picture = pane.Picture1();
    EXPECT_EQ(picture->cursor().shape(), Qt::OpenHandCursor);
    const int notch = QApplication::wheelScrollLines() * kWheelLinePixels;

    auto wheel = [&](QWidget* target, QPoint angle, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(100, 100), QPointF(target->mapToGlobal(QPoint(100, 100))), QPoint(), angle,
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };
    struct Case {
        QPoint angle;
        Qt::KeyboardModifiers mods;
        QPoint values; // horizontal, vertical after the event
    };
    // From (0, 0): a notch down, two more, one back up, Shift sideways, a sideways wheel.
    const Case cases[] = {
        {{0, -120}, Qt::NoModifier, {0, notch}},
        {{0, -240}, Qt::NoModifier, {0, 3 * notch}},
        {{0, 120}, Qt::NoModifier, {0, 2 * notch}},
        {{0, -120}, Qt::ShiftModifier, {notch, 2 * notch}},
        {{-120, 0}, Qt::NoModifier, {2 * notch, 2 * notch}},
    };
    for (const Case& c : cases) {
        wheel(picture, c.angle, c.mods);
        EXPECT_EQ(QPoint(h->value(), v->value()), c.values) << c.angle.x() << "," << c.angle.y();
    }
    EXPECT_EQ(picture->pos(), QPoint(-h->value(), -v->value()));
    wheel(pane.Picture2(), {0, 120 * 100}, Qt::NoModifier); // the viewport too; clamped at the top
    EXPECT_EQ(v->value(), 0);

    // Dragging: the picture follows the mouse; a drag beyond the edge stops at it.
    auto mouse = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        const QPoint local = picture->mapFromGlobal(global);
        QMouseEvent e(type, QPointF(local), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QApplication::sendEvent(picture, &e);
    };
    h->setValue(500);
    v->setValue(500);
    const QPoint at = picture->mapToGlobal(QPoint(600, 600));
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    EXPECT_EQ(picture->cursor().shape(), Qt::ClosedHandCursor);
    mouse(QEvent::MouseMove, at + QPoint(-40, 70), Qt::LeftButton);
    EXPECT_EQ(QPoint(h->value(), v->value()), QPoint(540, 430));
    mouse(QEvent::MouseMove, at + QPoint(2000, 2000), Qt::LeftButton);
    EXPECT_EQ(QPoint(h->value(), v->value()), QPoint(0, 0));
    mouse(QEvent::MouseButtonRelease, at + QPoint(2000, 2000), Qt::NoButton);
    mouse(QEvent::MouseMove, at, Qt::NoButton); // released: moving does nothing
    EXPECT_EQ(QPoint(h->value(), v->value()), QPoint(0, 0));
    EXPECT_EQ(picture->cursor().shape(), Qt::OpenHandCursor);

    // The arrows keep their one-pixel step.
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v->value(), 1);

    // A preview that fits has nothing to drag.
    f.Select("ComboR", RadiusIndex(8));
    f.window->PreviewCommand();
    EXPECT_NE(picture->cursor().shape(), Qt::OpenHandCursor);
}

// The search runs over the real table: every municipality of the country, whatever
// prefecture is chosen.
TEST(Desktop, PlacesAreFoundAcrossTheCountryByNameOrReading)
{
    RecordingPrompter prompter;
    FrmMain window(LoadPlaces(), prompter);
    window.show();
    auto* prefectures = window.findChild<QComboBox*>(QStringLiteral("Combo3"));
    auto* towns = window.findChild<QComboBox*>(QStringLiteral("Combo4"));
    ASSERT_TRUE(prefectures && towns);
    QLineEdit* edit = towns->lineEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(towns->completer(), nullptr);
    EXPECT_EQ(towns->completer()->model()->rowCount(), 1916);
    prefectures->setCurrentIndex(prefectures->findText(QStringLiteral("滋賀県")));
    ASSERT_EQ(prefectures->currentText(), QStringLiteral("滋賀県"));

    const QString sapporo = QStringLiteral("札幌市（北海道）");
    struct Case {
        QString typed;
        int count;      // matches in the whole country
        QString first;  // the first of them, as the list shows it
    };
    const Case cases[] = {
        {QStringLiteral("さっぽろ"), 11, sapporo}, // 札幌市 and its ten wards
        {QStringLiteral("サッポロ"), 11, sapporo}, // katakana
        {QStringLiteral("ｻｯﾎﾟﾛ"), 11, sapporo},    // half-width katakana
        {QStringLiteral("札幌"), 11, sapporo},      // kanji
        {QStringLiteral("ちゅうおうく"), 10, QStringLiteral("札幌市中央区（北海道）")}, // anywhere in the reading
        {QStringLiteral("存在しない町"), 0, {}},
    };
    for (const Case& c : cases) {
        edit->clear();
        Commit(edit, c.typed);
        const QStringList found = Completions(towns);
        EXPECT_EQ(found.size(), c.count) << c.typed.toStdString();
        if (c.count > 0) {
            EXPECT_EQ(found.front(), c.first) << c.typed.toStdString();
        }
    }

    // Choosing 札幌市 in the list of matches sets both lists, written as its name.
    edit->clear();
    Commit(edit, QStringLiteral("さっぽろ"));
    QAbstractItemView* popup = towns->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(popup->model()->index(0, 0)).center());
    EXPECT_EQ(prefectures->currentText(), QStringLiteral("北海道"));
    EXPECT_EQ(towns->currentText(), QStringLiteral("札幌市"));
    EXPECT_EQ(edit->text(), QStringLiteral("札幌市"));
    EXPECT_EQ(towns->count(), 189);
    RenderSettings s;
    CaptureSettings(window.Panel(), s);
    EXPECT_EQ(s.prefectureNo, 1);
    EXPECT_EQ(s.municipalityNo, 1);

    // Return on typed text: a match in the chosen prefecture first (おおつ is also
    // 大槌町 of 岩手県), else the first in the country; no match keeps the choice.
    prefectures->setCurrentIndex(prefectures->findText(QStringLiteral("滋賀県")));
    const std::tuple<QString, QString, QString> returns[] = {
        {QStringLiteral("おおつ"), QStringLiteral("滋賀県"), QStringLiteral("大津市")},
        {QStringLiteral("わっかない"), QStringLiteral("北海道"), QStringLiteral("稚内市")},
        {QStringLiteral("存在しない町"), QStringLiteral("北海道"), QStringLiteral("稚内市")},
    };
    for (const auto& [typed, prefecture, town] : returns) {
        edit->clear();
        Commit(edit, typed);
        PressReturn(towns);
        EXPECT_EQ(prefectures->currentText(), prefecture) << typed.toStdString();
        EXPECT_EQ(towns->currentText(), town) << typed.toStdString();
        EXPECT_EQ(edit->text(), town) << typed.toStdString();
        EXPECT_EQ(window.Panel().combo4.SelectedText(), town.toStdString());
    }

    // Escape gives the typing up: the chosen town stays, also when the box is left.
    edit->clear();
    Commit(edit, QStringLiteral("さっぽろ"));
    if (popup->isVisible())
        QTest::keyClick(popup, Qt::Key_Escape); // closes the list of matches
    QTest::keyClick(towns, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("稚内市"));
    prefectures->setFocus();
    EXPECT_EQ(towns->currentText(), QStringLiteral("稚内市"));
    EXPECT_EQ(window.Panel().combo4.SelectedText(), "稚内市");

    // The prefecture list takes its reading too, and 東京 is 東京都, not 京都府.
    QLineEdit* prefectureEdit = prefectures->lineEdit();
    ASSERT_NE(prefectureEdit, nullptr);
    const std::pair<QString, QString> named[] = {{QStringLiteral("とうきょう"), QStringLiteral("東京都")},
                                                 {QStringLiteral("東京"), QStringLiteral("東京都")},
                                                 {QStringLiteral("ｼｶﾞ"), QStringLiteral("滋賀県")}};
    for (const auto& [typed, prefecture] : named) {
        prefectureEdit->clear();
        Commit(prefectureEdit, typed);
        EXPECT_EQ(Completions(prefectures), QStringList{prefecture}) << typed.toStdString();
        PressReturn(prefectures);
        EXPECT_EQ(prefectures->currentText(), prefecture);
    }
    EXPECT_EQ(towns->itemText(0), QStringLiteral("大津市")); // refilled with 滋賀県's towns
}

// The copies and the print preview of the printer window, on the machine's printer.
TEST(Desktop, PrinterWindowSetsCopiesAndPreviewsTheSheets)
{
    if (QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "no printer installed";
    MainFixture f;
    f.window->OpenPrinter();
    QWidget* w = f.window->PrinterWindow();
    auto* copies = w->findChild<QSpinBox*>(QStringLiteral("Copies"));
    ASSERT_NE(copies, nullptr);
    QPrinter* printer = f.window->Printers().Current();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(copies->value(), 1);
    EXPECT_EQ(copies->maximum(), FrmPrinter::kMaxCopies);
    copies->setValue(3);
    EXPECT_EQ(printer->copyCount(), 3);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.window->OpenPrinter(); // a new window shows what the printer keeps
    copies = f.window->PrinterWindow()->findChild<QSpinBox*>(QStringLiteral("Copies"));
    EXPECT_EQ(copies->value(), 3);

    // One page a sheet and the guide page: the all-sky disc, then both versions with
    // their covers; without the guide the sheets alone.
    f.Select("ComboR", RadiusIndex(5));
    f.window->PrinterWindow()->findChild<QPushButton*>(QStringLiteral("cmdPreview"))->click();
    ASSERT_NE(f.window->PrintPreviewer(), nullptr);
    EXPECT_EQ(f.window->PrintPreviewer()->PageCount(), 2);
    f.Find<QCheckBox>("Check9")->click();
    f.Find<QCheckBox>("Check5")->click();
    f.window->PrintPreview();
    EXPECT_EQ(f.window->PrintPreviewer()->PageCount(), 5);
    f.Find<QCheckBox>("CheckKumitate")->click();
    f.window->PrintPreview();
    EXPECT_EQ(f.window->PrintPreviewer()->PageCount(), 4);
    EXPECT_TRUE(f.window->PrintPreviewer()->isVisible());
    EXPECT_TRUE(f.prompter.questions.isEmpty()); // a preview prints nothing, asks nothing
    EXPECT_TRUE(f.prompter.notices.isEmpty()) << f.prompter.notices.join("|").toStdString();
}

} // namespace sn::test

namespace sn::test {

// The desktop entry opens designs with the program and names the window class the
// program's windows carry (xcb takes it from the program's name, as xprop shows:
// WM_CLASS "soranowa", "soranowa"); the MIME file gives designs their extension.
TEST(Desktop, TheDesktopEntryOpensDesignsAndNamesTheWindowClass)
{
    QFile entry(QStringLiteral(SORANOWA_SOURCE_DIR "/packaging/jp.soranowa.Soranowa.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("StartupWMClass=soranowa")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=application/x-soranowa-design;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=soranowa %f")));
    QFile mime(QStringLiteral(SORANOWA_SOURCE_DIR "/packaging/jp.soranowa.Soranowa.mime.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString types = QString::fromUtf8(mime.readAll());
    EXPECT_TRUE(types.contains(QStringLiteral("<glob pattern=\"*.") + QString::fromUtf8(kDesignSuffix) + "\"/>"));
    EXPECT_TRUE(types.contains(QStringLiteral("value=\"") + QString::fromUtf8(kDesignMark) + "\""));
}

} // namespace sn::test
