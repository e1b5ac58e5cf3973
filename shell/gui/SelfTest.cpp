/*
 * Runs the program's own windows from start to a saved picture without a user, and reports the
 * result as an exit code. It starts up, hands over from the title to the main window, previews,
 * opens the save window, enters the name and saves. A prompter that records instead of showing
 * boxes keeps the run from blocking. Any step that fails, or any recorded message, ends in Fail.
 */
#include "shell/gui/SelfTest.h"

#include "data/Places.h"
#include "shell/gui/FrmHyoshi.h"
#include "shell/gui/FrmMain.h"
#include "shell/gui/FrmSave.h"
#include "shell/gui/Prompter.h"
#include "shell/gui/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>

#include <iostream>
#include <memory>

namespace sn {

namespace {

// Keeps every question and notice instead of showing a box; nothing is answered Yes.
class KeepingPrompter : public Prompter {
public:
    bool Ask(QWidget*, const QString& question) override
    {
        said << question;
        return false;
    }
    void Tell(QWidget*, const QString& message) override { said << message; }
    QStringList said;
};

// Writes the reason and all recorded messages to the error stream and returns 1, so callers can
// return its result directly.
int Fail(const QString& what, const KeepingPrompter& prompter)
{
    std::cerr << "soranowa --self-test: " << what.toStdString() << "\n";
    for (const QString& s : prompter.said)
        std::cerr << "  " << s.toStdString() << "\n";
    return 1;
}

} // namespace

int RunSelfTest(const QString& name)
{
    KeepingPrompter prompter;
    SingleInstance instance(DefaultInstanceLockPath());
    FrmHyoshi title(prompter, [] { return LoadPlaces(); });
    if (StartUp(instance, prompter, title) != StartOutcome::Shown)
        return Fail(QStringLiteral("起動できません"), prompter);
    title.HandOver();
    // Takes ownership of the main window; declared after title and prompter, it is destroyed
    // before them.
    std::unique_ptr<FrmMain> main(title.Main());
    if (!main)
        return Fail(QStringLiteral("メイン画面が開きません"), prompter);
    main->PreviewCommand();
    main->OpenSave();
    auto* save = qobject_cast<FrmSave*>(main->SaveWindow());
    auto* text1 = save ? save->findChild<QLineEdit*>(QStringLiteral("Text1")) : nullptr;
    if (!text1)
        return Fail(QStringLiteral("保存の画面が開きません"), prompter);
    // Worked out before saving, so the save window is not touched again after Save().
    const QString path = QDir(save->Folder()).filePath(name + QStringLiteral(".bmp"));
    text1->setText(name);
    save->Save();
    // Even a plain notice fails the test, since a successful run is expected to say nothing.
    if (!prompter.said.isEmpty())
        return Fail(QStringLiteral("画面が知らせを出しました"), prompter);
    if (!QFileInfo(path).isFile())
        return Fail(QStringLiteral("保存したはずのファイルがありません：") + path, prompter);
    // Standard output gets only the saved file's path, so a calling script can read it from there.
    std::cout << path.toStdString() << std::endl;
    return 0;
}

} // namespace sn
