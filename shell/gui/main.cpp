// soranowa: the planisphere designer. Starts with the title window; the working
// directory is the program folder, where DATA/ and the saved bitmaps live.
#include "core/ProgramInfo.h"
#include "shell/gui/AppFont.h"
#include "shell/gui/FrmHyoshi.h"
#include "shell/gui/FrmMain.h"
#include "shell/gui/Prompter.h"
#include "shell/gui/SingleInstance.h"
#include "shell/gui/Translations.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("soranowa"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(sn::kProgramName));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/soranowa.svg")));

    // Started from a menu or another folder: the data lives beside the program.
    const QString programDir = QCoreApplication::applicationDirPath();
    if (!QDir(QStringLiteral("DATA")).exists() && QDir(programDir).exists(QStringLiteral("DATA")))
        QDir::setCurrent(programDir);

    sn::UsePanelFont();
    sn::UseJapaneseTexts(app);

    sn::MessageBoxPrompter prompter;
    sn::SingleInstance instance(sn::DefaultInstanceLockPath());
    sn::FrmHyoshi title(prompter, [] { return sn::LoadPlaces(); });
    if (!sn::StartUp(instance, prompter, title))
        return 1;
    const int code = QApplication::exec();
    delete title.Main();
    return code;
}
