// The commands of the main window and the small windows: preview size and scrolling,
// clear, save, quit, help, start-up and hand-over.
#include "ShellFixture.h"

#include "core/DataError.h"
#include "shell/gui/FrmHyoshi.h"
#include "shell/gui/FrmSave.h"
#include "shell/gui/HelpWindow.h"
#include "shell/gui/PreviewPane.h"
#include "shell/gui/SaveFolder.h"
#include "shell/gui/SaveName.h"
#include "shell/gui/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QAction>
#include <QToolButton>
#include <QRegularExpression>
#include <QMenuBar>
#include <QMenu>
#include <QTextBrowser>

#include <sys/stat.h>

namespace sn::test {

namespace {

constexpr int kViewport = 673; // 10095 twips

// The radius list starts at 5 cm and goes up by one, so an index is the radius less 5: 8 cm is 3
// and 50 cm is 45.
int RadiusIndex(int cm) { return cm - 5; }

// The fields stay 0 when the file is missing, short or no bitmap, so a failed save shows up as a
// wrong size in the comparisons.
struct BmpHeader {
    int width = 0, height = 0, bitsPerPixel = 0;
};

BmpHeader ReadBmpHeader(const QString& path)
{
    QFile f(path);
    BmpHeader h;
    if (!f.open(QIODevice::ReadOnly))
        return h;
    // 54 bytes are the 14-byte file header and the 40-byte info header that follows it; anything
    // shorter cannot hold the fields read below.
    const QByteArray b = f.read(54);
    if (b.size() < 54 || !b.startsWith("BM"))
        return h;
    // Numbers are stored low byte first: 713 is C9 02 00 00, read as 201 + 2 * 256. Without the
    // quint8 cast a byte of 80 hex or more could be negative, and its sign bits would spill over
    // the higher bytes.
    auto le32 = [&b](int at) {
        return int(quint8(b[at])) | int(quint8(b[at + 1])) << 8 | int(quint8(b[at + 2])) << 16 |
               int(quint8(b[at + 3])) << 24;
    };
    // Width is at offset 18, height at 22 and the bit count, two bytes only, at 28. The height is
    // signed: rows stored from the bottom up give it positive, which is what the tests compare
    // with.
    h.width = le32(18);
    h.height = le32(22);
    h.bitsPerPixel = int(quint8(b[28])) | int(quint8(b[29])) << 8;
    return h;
}

FrmSave* OpenSaveWindow(MainFixture& f)
{
    f.window->OpenSave();
    auto* save = qobject_cast<FrmSave*>(f.window->SaveWindow());
    // EXPECT, because the fatal ASSERT forms cannot be used in a function that returns a value.
    EXPECT_NE(save, nullptr);
    return save;
}

// Goes through the real box and button, found by object name, so the window's own name check and
// notices are part of what is tested. The click is handled before this returns, and callers look
// at the file and the notices straight away.
void SaveAs(FrmSave* save, const QString& name)
{
    save->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(name);
    save->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
}

} // namespace

TEST(Preview, ScrollMaximumIsTheOverhangOrNothing)
{
    // The values sit on both sides of the boundary: a picture as large as the viewport needs no
    // scrolling, one pixel more gives 1, and 3512 - 673 = 2839.
    EXPECT_EQ(ScrollMaximum(656, 673), 0);
    EXPECT_EQ(ScrollMaximum(673, 673), 0);
    EXPECT_EQ(ScrollMaximum(674, 673), 1);
    EXPECT_EQ(ScrollMaximum(3512, 673), 2839);
}

TEST(Preview, PictureSizeAndScrollMaximaFollowTheRadius)
{
    MainFixture f;
    PreviewPane& pane = f.window->Preview();
    EXPECT_EQ(pane.ViewportWidth(), kViewport);
    EXPECT_EQ(pane.ViewportHeight(), kViewport);
    EXPECT_EQ(pane.Picture1()->size(), QSize(713, 697)); // before the first preview
    EXPECT_EQ(pane.VScroll1()->maximum(), 0);

    f.window->PreviewCommand();
    EXPECT_TRUE(f.prompter.notices.isEmpty()) << f.prompter.notices.join("|").toStdString();
    // The panel's starting radius is 8 cm: 656 is smaller than the 673 of the viewport, so both
    // maxima stay 0.
    EXPECT_EQ(pane.Picture1()->size(), QSize(656, 656));
    EXPECT_EQ(pane.Surface().Width(), 656);
    EXPECT_EQ(pane.VScroll1()->maximum(), 0);
    EXPECT_EQ(pane.HScroll1()->maximum(), 0);
    EXPECT_EQ(f.window->Context().discRadius, 272);
    EXPECT_EQ(f.window->Context().centerX, 324);

    f.Select("ComboR", RadiusIndex(50));
    f.window->PreviewCommand();
    // The disc takes 272 / 8 = 34 pixels a centimetre, so 42 cm more radius widens the picture by
    // 2 * 42 * 34 = 2856, and 656 + 2856 = 3512.
    EXPECT_EQ(pane.Picture1()->size(), QSize(3512, 3512));
    EXPECT_EQ(pane.VScroll1()->maximum(), 3512 - kViewport);
    EXPECT_EQ(pane.HScroll1()->maximum(), 3512 - kViewport);

    // Scrolling moves the picture inside the viewport, one pixel per step.
    pane.VScroll1()->setValue(400);
    pane.HScroll1()->setValue(120);
    // The picture is shifted against the scroll values: the horizontal bar gives -x, the vertical
    // one -y.
    EXPECT_EQ(pane.Picture1()->pos(), QPoint(-120, -400));
    // The page step is set to 1 as well; with Qt's default of 10 this would land on 410.
    pane.VScroll1()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(pane.VScroll1()->value(), 401);

    // Back to 8 cm: maxima 0, positions fall back, picture at the top-left again.
    f.Select("ComboR", RadiusIndex(8));
    // A slider clamps its value when its maximum shrinks, so 401 and 120 both become 0 without
    // being reset by hand.
    f.window->PreviewCommand();
    EXPECT_EQ(pane.VScroll1()->maximum(), 0);
    EXPECT_EQ(pane.VScroll1()->value(), 0);
    EXPECT_EQ(pane.HScroll1()->value(), 0);
    EXPECT_EQ(pane.Picture1()->pos(), QPoint(0, 0));
}

TEST(Preview, DrawsAndClearKeepsTheSize)
{
    MainFixture f;
    PreviewPane& pane = f.window->Preview();
    f.window->PreviewCommand();
    const QImage drawn = pane.Surface().Image();
    // The ground colour is asked of the surface, so the test holds whatever colour it is.
    const QRgb ground = pane.Surface().Background().rgb();
    // The disc outline crosses the centre row at x = centre - R.
    const int cx = f.window->Context().centerX, r = f.window->Context().discRadius;
    // With the centre at 324 and a radius of 272 the outline is due at x = 52; columns 51 to 53
    // are tried to allow for rounding. The row is cx too, since the disc's centre has the same x
    // and y.
    bool inked = false;
    for (int x = cx - r - 1; x <= cx - r + 1; ++x)
        inked = inked || drawn.pixel(x, cx) != ground;
    EXPECT_TRUE(inked);

    f.window->ClearPreview();
    const QImage cleared = pane.Surface().Image();
    // Clearing wipes the ink but does not go back to the 713 x 697 the picture had before its
    // first preview.
    EXPECT_EQ(cleared.size(), QSize(656, 656));
    for (int y = 0; y < cleared.height(); y += 16)
        for (int x = 0; x < cleared.width(); x += 16)
            ASSERT_EQ(cleared.pixel(x, y), ground) << x << "," << y;
}

// Runs each test with a temporary folder as the working directory. That directory belongs to the
// whole process, so the old one is kept and put back for the tests that follow. Tests that render
// must go back to it for a while, because the data is found from there.
class SaveWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        // The save window writes into the working directory, the program folder.
        QDir::setCurrent(dir.path());
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time that folder is deleted.
    void TearDown() override { QDir::setCurrent(previous); }
    QTemporaryDir dir;
    QString previous;
};

TEST_F(SaveWindow, WritesA24BitBitmapOfThePicturesSize)
{
    MainFixture f;
    FrmSave* before = OpenSaveWindow(f);
    SaveAs(before, QStringLiteral("blank"));
    EXPECT_TRUE(f.prompter.notices.isEmpty()) << f.prompter.notices.join("|").toStdString();
    // Nothing has been previewed yet, so the saved picture has the starting size of 713 x 697.
    BmpHeader h = ReadBmpHeader(dir.filePath(QStringLiteral("blank.bmp")));
    EXPECT_EQ(h.width, 713);
    EXPECT_EQ(h.height, 697);
    EXPECT_EQ(h.bitsPerPixel, 24);

    QDir::setCurrent(previous); // the render reads DATA/ from the repository
    f.window->PreviewCommand();
    QDir::setCurrent(dir.path());
    // Opened again after the directory is set back, because the window settles on its folder when
    // it opens, not when the button is pressed.
    FrmSave* save = OpenSaveWindow(f);
    SaveAs(save, QStringLiteral("早見盤"));
    h = ReadBmpHeader(dir.filePath(QStringLiteral("早見盤.bmp")));
    EXPECT_EQ(h.width, 656);
    EXPECT_EQ(h.height, 656);
    EXPECT_EQ(h.bitsPerPixel, 24);
    const QImage back(dir.filePath(QStringLiteral("早見盤.bmp")));
    // QImage counts images of different formats as unequal, so both are brought to one format
    // before their pixels are compared.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), f.window->Preview().Surface().Image().convertToFormat(QImage::Format_RGB32));
}

// Into the working folder when it can be written, else into the Pictures folder (made
// when missing); the window says which.
TEST_F(SaveWindow, WritesIntoTheWorkingFolderOrElsePictures)
{
    const QString pictures = dir.filePath(QStringLiteral("home/Pictures"));
    EXPECT_EQ(ChooseSaveFolder(dir.path(), pictures), dir.path());
    // The Pictures folder is made only when it is needed; a usable working folder leaves the disk
    // untouched.
    EXPECT_FALSE(QFileInfo::exists(pictures));
    // Neither home nor Pictures exists yet, so the fallback has to create the parent as well.
    EXPECT_EQ(ChooseSaveFolder(dir.filePath(QStringLiteral("gone")), pictures), pictures);
    EXPECT_TRUE(QFileInfo(pictures).isDir());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // A path that exists but is a plain file is no folder to save in, and falls back like a
    // missing one.
    EXPECT_EQ(ChooseSaveFolder(plain.fileName(), pictures), pictures);

    MainFixture f;
    FrmSave* save = OpenSaveWindow(f);
    EXPECT_EQ(save->Folder(), dir.path());
    auto* where = save->findChild<QLabel*>(QStringLiteral("lblFolder"));
    ASSERT_NE(where, nullptr);
    // The tool tip must carry the whole path; the visible text is held only to its beginning.
    EXPECT_EQ(where->toolTip(), QStringLiteral("保存場所：") + QDir::toNativeSeparators(dir.path()));
    EXPECT_TRUE(where->text().startsWith(QStringLiteral("保存場所：")));
}

TEST_F(SaveWindow, RefusedNamesWriteNothingAndKeepTheWindow)
{
    MainFixture f;
    // In order: empty, blank, a path with either kind of slash, the parent folder, a leading dash
    // that a command line would take for an option, the control characters NUL and tab, and 300
    // letters, more than the 255 bytes common file systems allow for a name.
    const QString names[] = {QString(), QStringLiteral("  "), QStringLiteral("a/b"), QStringLiteral("..\\x"),
                             QStringLiteral(".."), QStringLiteral("-rf"), QStringLiteral("a") + QChar(0) + "b",
                             QStringLiteral("tab\there"), QString(300, QLatin1Char('x'))};
    FrmSave* save = OpenSaveWindow(f);
    for (const QString& name : names) {
        // Emptied for each name, so the count of 1 below means exactly one notice for this name.
        f.prompter.notices.clear();
        SaveAs(save, name);
        EXPECT_EQ(f.prompter.notices.size(), 1) << name.toStdString();
        EXPECT_TRUE(SaveNameProblem(name).has_value());
    }
    // Hidden files are listed too: the name .. with its extension added would be ...bmp, which a
    // plain listing leaves out.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Dashes, dots and kanji inside a name are fine, so the refusals above must not grow into a
    // ban on those characters.
    EXPECT_FALSE(SaveNameProblem(QStringLiteral("盤-2026.v1")).has_value());
    EXPECT_TRUE(save->isVisible() || !save->isHidden());
}

TEST_F(SaveWindow, AFailedWriteIsToldAndTheProgramGoesOn)
{
    MainFixture f;
    // The folder vanishes under the open window: the write cannot happen.
    QDir(dir.path()).mkdir(QStringLiteral("gone"));
    QDir::setCurrent(dir.filePath(QStringLiteral("gone")));
    // The window has to open while the folder still exists. Opened after the removal, it would
    // choose the Pictures folder and the write would succeed.
    FrmSave* save = OpenSaveWindow(f);
    QDir(dir.path()).rmdir(QStringLiteral("gone"));
    SaveAs(save, QStringLiteral("disc"));
    ASSERT_EQ(f.prompter.notices.size(), 1);
    EXPECT_TRUE(f.prompter.notices.front().startsWith(QStringLiteral("保存できませんでした")));
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The main window still works.
    QDir::setCurrent(previous);
    f.window->PreviewCommand();
    EXPECT_EQ(f.window->Preview().Picture1()->width(), 656);
}

TEST(Quit, AsksAndClosesOnlyOnYes)
{
    MainFixture f;
    f.window->show();
    // The answers are used in order: the first quit is declined, the second confirmed.
    f.prompter.answers = {false, true};
    f.window->QuitCommand();
    EXPECT_TRUE(f.window->isVisible());
    f.window->QuitCommand();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(f.prompter.questions, (QStringList{QStringLiteral("終了しますか？"), QStringLiteral("終了しますか？")}));
}

TEST(Help, OpensTheDocumentAtItsContents)
{
    MainFixture f;
    f.window->SetHelpFile(QStringLiteral(SORANOWA_SOURCE_DIR "/shell/gui/help/soranowa.html"));
    f.window->OpenHelp();
    auto* help = qobject_cast<HelpWindow*>(f.window->HelpViewer());
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser()->source().fragment(), QStringLiteral("contents"));
    EXPECT_TRUE(help->Browser()->toPlainText().contains(QStringLiteral("目次")));

    // A second main window, because the first already has its help window open and would bring
    // that one back.
    MainFixture g;
    g.window->SetHelpFile(QStringLiteral("/nonexistent/soranowa.html"));
    g.window->OpenHelp();
    ASSERT_EQ(g.prompter.notices.size(), 1);
    EXPECT_TRUE(g.prompter.notices.front().contains(QStringLiteral("/nonexistent/soranowa.html")));
}

// Every command of the menus, every key that runs it and every toolbar button is
// named in the help page, so the page cannot fall behind the window.
TEST(Help, NamesEveryMenuCommandKeyAndButton)
{
    QFile file(QStringLiteral(SORANOWA_SOURCE_DIR "/shell/gui/help/soranowa.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The buttons' tips are written in half-width katakana, the page in full-width.
    const QString page = QString::fromUtf8(file.readAll()).normalized(QString::NormalizationForm_KC);
    MainFixture f;
    QStringList missing;
    int commands = 0;
    // The search is recursive, so submenus come up here as menus of their own.
    for (QMenu* menu : f.window->menuBar()->findChildren<QMenu*>()) {
        // The page went through the same normalization, which also turns … into three dots and
        // full-width brackets into plain ones; a name compared without it would be reported
        // missing.
        const QString title = QString(menu->title())
                                  .remove(QRegularExpression(QStringLiteral("\\(&.\\)")))
                                  .normalized(QString::NormalizationForm_KC);
        if (!page.contains(title))
            missing << title;
        for (QAction* a : menu->actions()) {
            // An action that opens a submenu is no command; its title is checked when the loop
            // reaches that submenu.
            if (a->isSeparator() || a->menu())
                continue;
            ++commands;
            // "書き出し…(&E)" is named 書き出し… ; the mnemonic is shown by its letter.
            const QString name = QString(a->text())
                                     .remove(QRegularExpression(QStringLiteral("\\(&.\\)")))
                                     .normalized(QString::NormalizationForm_KC);
            if (!page.contains(name))
                missing << name;
            // The portable form, such as Ctrl+S, does not change with the language of the machine,
            // so the page must write its keys that way.
            for (const QKeySequence& k : a->shortcuts())
                if (!page.contains(k.toString(QKeySequence::PortableText)))
                    missing << name + QStringLiteral(" ") + k.toString(QKeySequence::PortableText);
        }
    }
    // Guards against an empty pass: if no menu were found, nothing would be missing and the test
    // would succeed without checking anything.
    EXPECT_GE(commands, 15);
    for (QToolButton* b : f.window->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^Command")))) {
        // The page calls the quit button by its sign and its tip together. The corner brackets in
        // the search make sure that a tip is named as a button and does not merely occur inside
        // other text.
        const QString tip = b->toolTip() == QStringLiteral("終了") ? QStringLiteral("×（終了）") : b->toolTip();
        if (!page.contains((QStringLiteral("「") + tip + QStringLiteral("」")).normalized(QString::NormalizationForm_KC)))
            missing << tip;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(" | ")).toStdString();
}

// An instance that takes no requests (an older program holds the lock, no socket
// beside it) turns the second start away.
TEST(StartUp, ASecondInstanceIsRefused)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("soranowa.lock"));
    QLockFile older(lock);
    // Taken without waiting and held until the test ends, since the lock is released when older is
    // destroyed.
    ASSERT_TRUE(older.tryLock(0));

    RecordingPrompter prompter;
    SingleInstance second(lock);
    // The title window is given a function that loads the places, not the places, so a refused
    // start has not read them.
    FrmHyoshi title(prompter, [] { return FixturePlaces(); });
    EXPECT_EQ(StartUp(second, prompter, title), StartOutcome::Refused);
    EXPECT_EQ(prompter.notices, QStringList{QStringLiteral("既に起動されています")});
    EXPECT_FALSE(title.isVisible());
}

// What a power cut or a stray program can leave at the lock's name, with no process
// holding it: the next start takes the lock over. A lock some process holds stays
// held, whatever its file then shows.
TEST(StartUp, AnUnreadableLockNoProcessHoldsIsTakenOver)
{
    const struct {
        const char* what;
        QByteArray bytes; // nothing: a FIFO
        bool fifo;
    } cases[] = {
        {"empty", "", false},
        {"zero-filled", QByteArray(4096, '\0'), false},
        {"garbage", "\x89\xff\x01garbage\nno pid here\n", false},
        {"a FIFO", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so no lock or socket of the previous one is left beside this
        // one.
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("soranowa.lock"));
        if (c.fifo) {
            // Opening a FIFO to read normally waits for a writer, and none comes here: a start
            // that simply opened the lock file would hang instead of failing.
            ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        } else {
            // The file is closed at the end of this block, which puts its bytes on disk before the
            // lock is tried.
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        }
        SingleInstance instance(lock);
        EXPECT_TRUE(instance.Acquire());
        // The first instance is still in scope and holds the lock, so taking over the odd file
        // must have left a lock that works.
        SingleInstance second(lock);
        EXPECT_FALSE(second.Acquire()); // and it is a lock again
    }

    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("soranowa.lock"));
    SingleInstance holder(lock);
    ASSERT_TRUE(holder.Acquire());
    QFile f(lock);
    // Truncating keeps the same file under the holder. Its content now looks like the zero-filled
    // case above, yet the answer must be the opposite, so content alone cannot decide whether a
    // lock is free.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(64, '\0'));
    // Closed first, so the second instance sees the zeros and not bytes still in a buffer.
    f.close();
    SingleInstance second(lock);
    EXPECT_FALSE(second.Acquire());
}

TEST(StartUp, AKeyHandsOverToTheMainWindow)
{
    QTemporaryDir dir;
    RecordingPrompter prompter;
    SingleInstance instance(dir.filePath(QStringLiteral("soranowa.lock")));
    FrmHyoshi title(prompter, [] { return FixturePlaces(); });
    ASSERT_EQ(StartUp(instance, prompter, title), StartOutcome::Shown);
    EXPECT_TRUE(title.isVisible());
    EXPECT_EQ(title.size(), QSize(576, 402));
    QTest::keyClick(&title, Qt::Key_Space);
    ASSERT_NE(title.Main(), nullptr);
    EXPECT_TRUE(title.Main()->isVisible());
    EXPECT_FALSE(title.isVisible());
    EXPECT_TRUE(prompter.notices.isEmpty());
    // The test deletes the main window itself, while the prompter it was given still exists.
    delete title.Main();
}

TEST(StartUp, ABadPlaceFileIsToldWithFileAndLine)
{
    RecordingPrompter prompter;
    // The return type is written out because a lambda that only throws would be deduced to return
    // void. The loader runs when the title is left, not when it is built, so the error comes up at
    // the click below.
    FrmHyoshi title(prompter, []() -> Places { throw DataError("DATA/IDOKEIDO.DAT", 17, "都道府県番号が範囲外"); });
    title.show();
    QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(5, 395)); // the blue ground
    EXPECT_EQ(title.Main(), nullptr);
    ASSERT_EQ(prompter.notices.size(), 1);
    EXPECT_TRUE(prompter.notices.front().contains(QStringLiteral("DATA/IDOKEIDO.DAT")));
    EXPECT_TRUE(prompter.notices.front().contains(QStringLiteral("17")));
    EXPECT_TRUE(prompter.notices.front().contains(QStringLiteral("都道府県番号が範囲外")));
    // After a load error the title closes as well, though no main window takes its place.
    EXPECT_FALSE(title.isVisible());
}

TEST(StartUp, ClicksOnTheTitleTextDoNothing)
{
    RecordingPrompter prompter;
    FrmHyoshi title(prompter, [] { return FixturePlaces(); });
    title.show();
    // 288 is the middle of the 576-pixel width, so both clicks hit centred text; only the prompt
    // lets the user on.
    QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(288, 45)); // on the name
    EXPECT_EQ(title.Main(), nullptr);
    QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(288, 296)); // the prompt
    ASSERT_NE(title.Main(), nullptr);
    delete title.Main();
}

// /dev/full behind stdout: --help and --version fail with a message, not exit 0.
TEST(CommandLine, AStdoutThatCannotBeWrittenFailsHelpAndVersion)
{
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        QProcess p;
        // Every write to this device fails as if the disk were full. Small output may sit in a
        // buffer until it is flushed, so the program has to check the flush too, not only the
        // print call.
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(SORANOWA_GUI), {QString::fromLatin1(option)});
        ASSERT_TRUE(p.waitForFinished(30000));
        // Tells a deliberate exit with code 1 from a crash.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        // The whole of stderr is compared, so an extra line fails the test as much as a missing
        // one.
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()).toStdString(),
                  "soranowa: 標準出力に書き込めません: ディスクの空きがありません\n");
    }
}

} // namespace sn::test
