// The small windows' captions and texts, and the version box's credits: whole lines
// that fit the box and name the sources as ATTRIBUTION.md does.
#include "ShellFixture.h"

#include "shell/gui/Prompter.h"

#include "shell/gui/FrmHelp.h"
#include "shell/gui/FrmPrinter.h"
#include "shell/gui/FrmSave.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace sn::test {

namespace {

// The texts a window shows: its caption, then every label, frame and button.
QStringList TextsOf(const QWidget* w)
{
    QStringList texts{w->windowTitle()};
    for (const QObject* o : w->findChildren<QObject*>()) {
        if (const auto* l = qobject_cast<const QLabel*>(o))
            texts << l->text();
        else if (const auto* g = qobject_cast<const QGroupBox*>(o))
            texts << g->title();
        else if (const auto* b = qobject_cast<const QPushButton*>(o); b && !b->text().isEmpty())
            texts << b->text();
    }
    return texts;
}

template <class W> W* Opened(MainFixture& f, void (FrmMain::*open)(), QWidget* (FrmMain::*window)() const)
{
    (f.window.get()->*open)();
    return qobject_cast<W*>((f.window.get()->*window)());
}

} // namespace

TEST(SmallWindows, CaptionsTextsAndSizes)
{
    MainFixture f;
    struct Case {
        QWidget* window;
        QSize size;
        QStringList texts;
    };
    const Case cases[] = {
        {Opened<FrmPrinter>(f, &FrmMain::OpenPrinter, &FrmMain::PrinterWindow), QSize(291, 168),
         {QStringLiteral("プリンター"), QStringLiteral("プリンターの設定"), QStringLiteral("プリンタ名"),
          QStringLiteral("設　定"), QStringLiteral("部数"), QStringLiteral("印刷プレビュー"), QStringLiteral("OK")}},
        {Opened<FrmSave>(f, &FrmMain::OpenSave, &FrmMain::SaveWindow), QSize(332, 200),
         {QStringLiteral("画像保存"), QStringLiteral("プレビューの画像を保存します"),
          QStringLiteral("ファイル名（拡張子なし）"),
          QStringLiteral("保　存"), QStringLiteral("キャンセル")}},
        {Opened<FrmHelp>(f, &FrmMain::OpenVersion, &FrmMain::VersionWindow), QSize(333, 213),
         {QStringLiteral("Ver.5.5"), QStringLiteral("ソラノワ舎"), QStringLiteral("Ver.5.5  (2005.01.27)"),
          QStringLiteral("OK")}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.window, nullptr);
        EXPECT_TRUE(c.window->isVisible());
        EXPECT_FALSE(c.window->isModal());
        EXPECT_EQ(c.window->size(), c.size) << c.window->objectName().toStdString();
        const QStringList shown = TextsOf(c.window);
        for (const QString& t : c.texts)
            EXPECT_TRUE(shown.contains(t)) << c.window->objectName().toStdString() << ": " << t.toStdString();
    }
}

// The credits stand in whole lines inside the box, above its button, and each source
// with its licence is the one ATTRIBUTION.md names.
TEST(SmallWindows, VersionBoxCreditsFitAndNameTheSources)
{
    MainFixture f;
    auto* box = Opened<FrmHelp>(f, &FrmMain::OpenVersion, &FrmMain::VersionWindow);
    ASSERT_NE(box, nullptr);
    auto* credits = box->findChild<QLabel*>(QStringLiteral("Credits"));
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->wordWrap());
    const QSize needed = credits->sizeHint();
    EXPECT_LE(needed.width(), credits->width()) << credits->text().toStdString();
    EXPECT_LE(needed.height(), credits->height());
    const auto* ok = box->findChild<QPushButton*>(QStringLiteral("OKButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(credits->geometry().intersects(ok->geometry()));

    QFile attribution(QStringLiteral(SORANOWA_SOURCE_DIR "/ATTRIBUTION.md"));
    ASSERT_TRUE(attribution.open(QIODevice::ReadOnly));
    const QString sources = QString::fromUtf8(attribution.readAll());
    const QString shown = credits->text();
    for (const char* name : {"ERFA", "localgovjp", "Code for Fukui", "CC0", "d3-celestial", "Olaf Frohn",
                             "BSD-3-Clause"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(name))) << name;
        EXPECT_TRUE(sources.contains(QString::fromUtf8(name))) << name;
    }
}

// Message boxes put each sentence on its own line, so no word is broken by wrapping.
TEST(SmallWindows, MessagesKeepTheirSentencesWhole)
{
    const std::pair<const char*, const char*> cases[] = {
        {"星野半径 12 cm の盤は A4 に入りません。A3 を選ぶか、星野半径を 8 cm 以下にしてください。",
         "星野半径 12 cm の盤は A4 に入りません。\nA3 を選ぶか、星野半径を 8 cm 以下にしてください。"},
        {"印刷しますか？\nPDF に 2 枚", "印刷しますか？\nPDF に 2 枚"}, // a break already there stays one
        {"終了しますか？", "終了しますか？"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(SentencesOnLines(QString::fromUtf8(text)), QString::fromUtf8(shown)) << text;
}

} // namespace sn::test
