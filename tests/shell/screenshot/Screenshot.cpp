// Documentation screenshots of the main window after a preview, one PNG per case:
//   shell_screenshot <folder>
// Run under a real display (xvfb-run) from the repository root, where DATA/ is.
#include "shell/gui/AppFont.h"
#include "shell/gui/FrmMain.h"
#include "shell/gui/Prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

class PrintingPrompter : public sn::Prompter {
public:
    bool Ask(QWidget*, const QString&) override { return true; }
    void Tell(QWidget*, const QString& m) override { std::fprintf(stderr, "%s\n", qPrintable(m)); ++told; }
    int told = 0;
};

void Tick(sn::FrmMain& w, const char* name, bool on)
{
    auto* c = w.findChild<QCheckBox*>(QString::fromUtf8(name));
    if (c && c->isChecked() != on)
        c->click();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    sn::UsePanelFont();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(folder);

    struct Case {
        const char* file;
        bool allSky, southern, cover;
    };
    const Case cases[] = {{"main-allsky.png", true, false, false},
                          {"main-southern.png", false, true, false},
                          {"main-southern-cover.png", true, true, true}};
    PrintingPrompter prompter;
    for (const Case& c : cases) {
        sn::FrmMain w(sn::LoadPlaces(), prompter);
        Tick(w, "Check8", c.allSky);
        Tick(w, "Check9", c.southern);
        Tick(w, "Check5", c.cover);
        Tick(w, "Check1", true); // the Milky Way makes the preview look like the sky
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return 1;
        w.PreviewCommand();
        QTest::qWait(300);
        const QString path = QDir(folder).filePath(QString::fromUtf8(c.file));
        if (!w.grab().save(path))
            return 1;
        std::printf("%s\n", qPrintable(path));
    }
    return prompter.told == 0 ? 0 : 1;
}
