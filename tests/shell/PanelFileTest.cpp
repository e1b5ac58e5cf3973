// The panel kept between runs: what the user set comes back on every control at the
// next start, a damaged or foreign file falls back silently, and "初期設定に戻す"
// puts every control back.
#include "ShellFixture.h"

#include "core/SettingsFields.h"
#include "platform/QtColor.h"
#include "shell/gui/Export.h"
#include "shell/gui/PanelFile.h"
#include "shell/gui/SwatchOption.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <map>

namespace sn::test {

namespace {

// Every control of the panel by name: tick and option states, list selections and the
// user options' swatches.
std::map<QString, QString> ControlStates(const FrmMain& w)
{
    std::map<QString, QString> states;
    for (const QCheckBox* c : w.findChildren<QCheckBox*>())
        states[c->objectName()] = c->isChecked() ? "1" : "0";
    for (const QRadioButton* r : w.findChildren<QRadioButton*>()) {
        QString s = r->isChecked() ? "1" : "0";
        if (const auto* swatch = qobject_cast<const SwatchOption*>(r))
            s += " " + swatch->Swatch().name();
        states[r->objectName()] = s;
    }
    for (const QComboBox* c : w.findChildren<QComboBox*>())
        states[c->objectName()] = QString::number(c->count()) + ":" + c->itemText(c->currentIndex()) +
                                  (c->isHidden() ? " hidden" : "");
    // The own place's boxes; a list's own edit has no name.
    for (const QLineEdit* e : w.findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty())
            states[e->objectName()] = e->text() + (e->isHidden() ? " hidden" : "");
    return states;
}

// What a user does to the panel in one session.
void ChangeEverythingKind(MainFixture& f)
{
    f.chooser.picks = {Color{0x123456}};
    f.Find<QCheckBox>("Check1")->click();   // 天の川 on
    f.Find<QCheckBox>("Check8")->click();   // 全天用 off
    f.Find<QCheckBox>("Check9")->click();   // 南天用 on
    f.Find<QCheckBox>("CheckKa4")->click(); // a month box
    f.Select("ComboR", 45);                 // 50 cm
    f.Select("ComboNen", 0);                // 2000
    f.Select("Combo3", 2);                  // prefecture 3...
    f.Select("Combo4", 1);                  // ...its second municipality
    f.Find<QRadioButton>("OptionK_usr")->click(); // a user colour
    f.Find<QRadioButton>("OptionR_blue")->click();
    f.Find<QCheckBox>("CheckIdoKeido")->click();  // a place of one's own
    f.Find<QLineEdit>("TextBasho")->setText(QStringLiteral("ながはま北小"));
    f.Find<QLineEdit>("TextIdo")->setText(QStringLiteral("35.3812"));
    f.Find<QLineEdit>("TextKeido")->setText(QStringLiteral("１３６．２７")); // as an input method types
}

} // namespace

TEST(PanelFile, WhatTheUserSetComesBackAtTheNextStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/soranowa/panel.txt"));
    std::map<QString, QString> left;
    {
        MainFixture first;
        first.window->UsePanelFile(path); // nothing stored yet: the initial panel
        EXPECT_EQ(ControlStates(*first.window), ControlStates(*MainFixture().window));
        ChangeEverythingKind(first);
        left = ControlStates(*first.window);
        first.window->show();
        first.window->close(); // as the close box or the quit command does
    }
    ASSERT_TRUE(QFile::exists(path));

    MainFixture next;
    next.window->UsePanelFile(path);
    EXPECT_EQ(ControlStates(*next.window), left);
    RenderSettings s = next.window->Settings();
    CaptureSettings(next.window->Panel(), s);
    EXPECT_TRUE(s.showMilkyWay);
    EXPECT_EQ(s.radiusCm, 50);
    EXPECT_EQ(s.year, 2000);
    EXPECT_FALSE(s.marsMonths[4]);
    EXPECT_EQ(s.prefectureNo, 3);
    EXPECT_EQ(s.municipalityNo, 2);
    EXPECT_EQ(s.starColor, 0x123456u);
    EXPECT_EQ(s.discColor, 0xFF0000u);
    EXPECT_TRUE(s.ownPlace);
    EXPECT_EQ(s.ownPlaceName, "ながはま北小");
    EXPECT_EQ(s.ownLatitude, 35.3812);
    EXPECT_EQ(s.ownLongitude, 136.27);
    EXPECT_TRUE(next.prompter.notices.isEmpty());
}

// The own place from ticking to the next start: the boxes start from the municipality
// chosen, take the lists' place, are drawn as the capture says, come back, and give
// way to the lists again when unticked; a panel kept before the own place existed
// still loads, and one with a place out of range keeps the initial boxes.
TEST(PanelFile, AnOwnPlaceComesBackAndGivesWayToTheLists)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("panel.txt"));
    const Places places = FixturePlaces();
    const PlaceEntry& chosen = PlaceAt(places.table, 25, 11);
    {
        MainFixture first;
        first.window->UsePanelFile(path);
        EXPECT_TRUE(first.Find<QLineEdit>("TextIdo")->isHidden());
        first.Find<QCheckBox>("CheckIdoKeido")->click();
        EXPECT_TRUE(first.Find<QComboBox>("Combo4")->isHidden());
        EXPECT_FALSE(first.Find<QLineEdit>("TextIdo")->isHidden());
        EXPECT_EQ(first.Find<QLineEdit>("TextBasho")->text().toStdString(), PrefectureName(places.table, 25) + chosen.name);
        EXPECT_EQ(first.Find<QLineEdit>("TextIdo")->text(), QString::number(chosen.latitude, 'f', 4));
        EXPECT_EQ(first.Find<QLineEdit>("TextKeido")->text(), QString::number(chosen.longitude, 'f', 4));
        first.Find<QLineEdit>("TextBasho")->setText(QStringLiteral("星見台"));
        first.Find<QLineEdit>("TextIdo")->setText(QStringLiteral("45.5"));
        first.Find<QLineEdit>("TextKeido")->setText(QStringLiteral("141.9"));
        first.window->PreviewCommand();
        EXPECT_TRUE(first.prompter.notices.isEmpty()) << first.prompter.notices.join("|").toStdString();
        EXPECT_TRUE(first.window->Settings().ownPlace);
        EXPECT_EQ(first.window->Settings().ownLatitude, 45.5);
        first.window->show();
        first.window->close();
    }
    MainFixture next;
    next.window->UsePanelFile(path);
    EXPECT_TRUE(next.Find<QCheckBox>("CheckIdoKeido")->isChecked());
    EXPECT_TRUE(next.Find<QComboBox>("Combo3")->isHidden());
    EXPECT_EQ(next.Find<QLineEdit>("TextBasho")->text(), QStringLiteral("星見台"));
    EXPECT_EQ(next.Find<QLineEdit>("TextIdo")->text(), QStringLiteral("45.5"));
    EXPECT_EQ(next.Find<QLineEdit>("TextKeido")->text(), QStringLiteral("141.9"));
    next.window->PreviewCommand();
    const RenderSettings own = next.window->Settings();
    EXPECT_TRUE(own.ownPlace);
    EXPECT_EQ(own.ownPlaceName, "星見台");
    EXPECT_EQ(own.ownLongitude, 141.9);

    next.Find<QCheckBox>("CheckIdoKeido")->click();
    EXPECT_FALSE(next.Find<QComboBox>("Combo4")->isHidden());
    EXPECT_TRUE(next.Find<QLineEdit>("TextBasho")->isHidden());
    next.window->PreviewCommand();
    EXPECT_FALSE(next.window->Settings().ownPlace);
    EXPECT_EQ(next.window->Settings().prefectureNo, 25);
    EXPECT_EQ(next.window->Settings().municipalityNo, 11);
    EXPECT_EQ(next.Find<QLineEdit>("TextBasho")->text(), QStringLiteral("星見台")); // kept for the next tick

    const auto restored = [&](const std::string& text) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
        f.close();
        MainFixture m;
        m.window->UsePanelFile(path);
        RenderSettings s;
        CaptureSettings(m.window->Panel(), s);
        return s;
    };
    const RenderSettings old = restored("radiusCm=12\nprefectureNo=3\nmunicipalityNo=2\n");
    EXPECT_FALSE(old.ownPlace);
    EXPECT_EQ(old.radiusCm, 12);
    EXPECT_EQ(old.municipalityNo, 2);
    const RenderSettings bad =
        restored("ownPlace=1\nownPlaceName=星見台\nownLatitude=60\nownLongitude=1e2\nradiusCm=12\n");
    EXPECT_TRUE(bad.ownPlace);
    EXPECT_EQ(bad.ownPlaceName, "星見台");
    EXPECT_EQ(bad.ownLatitude, 0); // an empty box: the preview asks for it
    EXPECT_EQ(bad.radiusCm, 12);
}

// A place the sheets cannot show is refused before anything is drawn, with the box,
// the value and the limit in the message.
TEST(PanelFile, AnOwnPlaceThatCannotBeDrawnIsRefusedWithItsLimit)
{
    const struct {
        const char* box;
        const char* value;
        const char* told;
    } cases[] = {
        {"TextIdo", "46.5", "北緯: 「46.5」 は範囲（24.0〜46.0 度）の外です"},
        {"TextKeido", "東経", "東経: 「東経」 は度の数ではありません"},
        {"TextBasho", "", "名前: 名前がありません"},
        {"TextBasho", "𠮷田小", "名前: 「𠮷」 は盤に印刷できない文字です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        MainFixture f;
        f.Find<QCheckBox>("CheckIdoKeido")->click();
        f.Find<QLineEdit>(c.box)->setText(QString::fromUtf8(c.value));
        f.window->PreviewCommand();
        ASSERT_EQ(f.prompter.notices.size(), 1);
        EXPECT_TRUE(f.prompter.notices.front().contains(QString::fromUtf8(c.told))) << f.prompter.notices.front().toStdString();
        EXPECT_EQ(f.window->Context().discRadius, 0); // nothing drawn
    }
}

TEST(PanelFile, DamagedOrForeignFilesFallBackSilently)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("panel.txt"));
    const std::string initial = StorePanel(MainFixture().window->Panel());
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 131 + 7) % 256);
    struct Case {
        const char* what;
        std::string text;
        int radiusCm; // what the restored panel captures
    };
    const Case cases[] = {
        {"binary garbage", binary, 8},
        {"out of range and unreadable", "radiusCm=999\nshowMilkyWay=banana\nprefectureNo=48\nstarColor=#zz\n", 8},
        {"another version's file", "formatVersion=99\nnewSwitch=1\nradiusCm=12\n", 12},
        {"far too large", std::string(200 * 1024, 'x') + "\nradiusCm=12\n", 8},
        {"cut off mid-line", initial.substr(0, initial.size() / 2) + "radius", 8},
        {"empty", "", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text.data(), static_cast<qint64>(c.text.size()));
        f.close();
        MainFixture m;
        m.window->UsePanelFile(path);
        EXPECT_TRUE(m.prompter.notices.isEmpty());
        RenderSettings s;
        CaptureSettings(m.window->Panel(), s);
        EXPECT_EQ(s.radiusCm, c.radiusCm);
        EXPECT_EQ(m.Find<QComboBox>("ComboR")->currentText(), QString::number(c.radiusCm));
        EXPECT_EQ(s.prefectureNo, 25);
        EXPECT_EQ(s.municipalityNo, 11);
        EXPECT_FALSE(s.showMilkyWay);
    }
    // The binary file restores nothing at all.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(binary.data(), static_cast<qint64>(binary.size()));
    f.close();
    MainFixture m;
    m.window->UsePanelFile(path);
    EXPECT_EQ(StorePanel(m.window->Panel()), initial);
}

TEST(PanelFile, ResetPutsEveryControlBack)
{
    MainFixture fresh;
    const auto initial = ControlStates(*fresh.window);
    MainFixture f;
    ChangeEverythingKind(f);
    ASSERT_NE(ControlStates(*f.window), initial);
    QAction* reset = f.Find<QAction>("mnuReset");
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->text(), QStringLiteral("初期設定に戻す(&R)"));

    f.prompter.answers = {false, true};
    reset->trigger(); // "いいえ": nothing changes
    EXPECT_NE(ControlStates(*f.window), initial);
    reset->trigger();
    EXPECT_EQ(f.prompter.questions, QStringList(2, QStringLiteral("初期設定に戻しますか？")));
    EXPECT_EQ(ControlStates(*f.window), initial);
    EXPECT_EQ(StorePanel(f.window->Panel()), StorePanel(fresh.window->Panel()));
    // The controls work on the reset panel again.
    f.Select("Combo3", 2);
    EXPECT_EQ(f.Find<QComboBox>("Combo4")->count(), 2);
    fresh.Select("Combo3", 2);
    RenderSettings s, expected;
    CaptureSettings(f.window->Panel(), s);
    CaptureSettings(fresh.window->Panel(), expected);
    EXPECT_EQ(s.prefectureNo, 3);
    EXPECT_EQ(s.starColor, expected.starColor); // the initial option, not the user colour
    EXPECT_NE(s.starColor, 0x123456u);
    EXPECT_EQ(s.discColor, expected.discColor);
}

TEST(PanelFile, WritesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/panel.txt"));
    ASSERT_TRUE(WritePanelFile(path, "radiusCm=12\n"));
    EXPECT_EQ(ReadPanelFile(path), std::optional<std::string>("radiusCm=12\n"));
    // A folder where the file should be: the write fails, nothing is left behind.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked + "/panel.txt"));
    EXPECT_FALSE(WritePanelFile(blocked + "/panel.txt", "radiusCm=12\n"));
    EXPECT_EQ(QDir(blocked).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(ReadPanelFile(dir.filePath(QStringLiteral("missing.txt"))), std::nullopt);
}

namespace {
class ScriptedDesignChooser : public DesignFileChooser {
public:
    QString Open(QWidget*, const QString&) override { return open; }
    QString Save(QWidget*, const QString& start) override
    {
        starts << start;
        return save;
    }
    QString open, save;
    QStringList starts;
};
} // namespace

// ﾌｧｲﾙ → 名前を付けて保存 then 開く: the whole panel comes back from the design; a
// file that is no design is told with its name and changes nothing.
TEST(PanelFile, DesignsKeepTheWholePanelByName)
{
    QTemporaryDir dir;
    MainFixture f;
    ScriptedDesignChooser chooser;
    f.window->SetDesignChooser(&chooser);
    ChangeEverythingKind(f);
    const std::map<QString, QString> designed = ControlStates(*f.window);
    chooser.save = dir.filePath(QStringLiteral("4年1組")); // the extension is added
    f.window->findChild<QAction*>(QStringLiteral("mnuSaveAs"))->trigger();
    const QString file = dir.filePath(QStringLiteral("4年1組.soranowa"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(f.window->DesignFile(), file);
    EXPECT_TRUE(f.prompter.notices.isEmpty()) << f.prompter.notices.join("|").toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("4年1組.soranowa")});

    f.prompter.answers = {true};
    f.window->ResetPanel();
    ASSERT_NE(ControlStates(*f.window), designed);
    chooser.open = file;
    f.window->findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();
    EXPECT_EQ(ControlStates(*f.window), designed);
    RenderSettings s = f.window->Settings();
    CaptureSettings(f.window->Panel(), s);
    EXPECT_EQ(s.starColor, 0x123456u); // the user colour too

    const QString notes = dir.filePath(QStringLiteral("メモ.soranowa"));
    {
        QFile n(notes);
        ASSERT_TRUE(n.open(QIODevice::WriteOnly));
        n.write("radiusCm=20\n");
    }
    chooser.open = notes;
    f.window->OpenDesign();
    ASSERT_EQ(f.prompter.notices.size(), 1);
    EXPECT_TRUE(f.prompter.notices.front().contains(notes)) << f.prompter.notices.front().toStdString();
    EXPECT_EQ(ControlStates(*f.window), designed);
}

// A small file system of its own for one case, unmounted at the end.
class Mounted {
public:
    Mounted(const QString& at, const char* options)
        : at_(QFile::encodeName(at)), ok_(::mount("tmpfs", at_.constData(), "tmpfs", 0, options) == 0)
    {
    }
    ~Mounted()
    {
        if (ok_)
            ::umount(at_.constData());
    }
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;
    bool Ok() const { return ok_; }
    // Remounted read-only, as a folder the user may not write (root writes any other).
    bool MakeReadOnly() { return ::mount("tmpfs", at_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    QByteArray at_;
    bool ok_;
};

void PutText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A panel that cannot be kept is told once, in Japanese, the window still closes and
// what the file held stays.
TEST(PanelFile, APanelThatCannotBeKeptIsToldOnceAndTheOldOneStays)
{
    const QByteArray old = "radiusCm=12\n";
    enum class Fault { ReadOnlyFolder, FolderAtTheName, FullDisk };
    const struct {
        const char* what;
        Fault fault;
        const char* reason;
    } cases[] = {
        // First: it needs no file system of its own, so it runs where none can be mounted.
        {"panel.txt is a folder", Fault::FolderAtTheName, "通常のファイルではないため置き換えません (フォルダー)"},
        {"read-only folder", Fault::ReadOnlyFolder, "書き込みが許可されていません (読み取り専用のファイルシステムです)"},
        {"full disk", Fault::FullDisk, "書き込み中にエラーが起きました (ディスクの空きがありません)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("panel.txt");
        std::unique_ptr<Mounted> disk;
        if (c.fault == Fault::FolderAtTheName) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            // Two pages: the old panel takes one, a filler the other.
            disk = std::make_unique<Mounted>(dir.path(), "size=8k");
            if (!disk->Ok())
                GTEST_SKIP() << "no tmpfs can be mounted here (needs root): " << std::strerror(errno);
            PutText(path, old);
            if (c.fault == Fault::FullDisk)
                PutText(dir.filePath("filler"), QByteArray(4096, 'f'));
            else
                ASSERT_TRUE(disk->MakeReadOnly());
        }
        MainFixture m;
        m.window->UsePanelFile(path);
        m.Find<QCheckBox>("Check1")->click(); // something to keep
        for (int i = 0; i < 2; ++i) {
            m.window->show();
            EXPECT_TRUE(m.window->close());
        }
        ASSERT_EQ(m.prompter.notices.size(), 1);
        EXPECT_EQ(m.prompter.notices[0].toStdString(),
                  ("今の設定を次回のために残せません。次の起動では前に残した設定か初期設定で始まります。\n" + path +
                   " に書き込めません: " + c.reason)
                      .toStdString());
        if (c.fault != Fault::FolderAtTheName) {
            QFile kept(path);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), old);
        }
    }
}

// Only a regular file is read, and never waited on: a FIFO at the panel's name reads as
// no panel at once (a blocking open would wait for a writer that never comes).
TEST(PanelFile, AFifoOrFolderAtThePanelsNameReadsAsNothingAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("panel.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto read = std::async(std::launch::async, [&] { return ReadPanelFile(fifo); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "reading a FIFO blocks";
        // A writer lets the blocked open go, so the test can end.
        const int w = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        read.wait();
        ::close(w);
    }
    EXPECT_EQ(read.get(), std::nullopt);
    MainFixture m;
    m.window->UsePanelFile(fifo);
    EXPECT_EQ(StorePanel(m.window->Panel()), StorePanel(MainFixture().window->Panel()));
    EXPECT_EQ(ReadPanelFile(dir.path()), std::nullopt);
}

} // namespace sn::test
