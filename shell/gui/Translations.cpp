#include "shell/gui/Translations.h"

#include "data/DataFiles.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sn {

namespace {

// The toolkit's catalogue of the message boxes and the standard dialogs.
const char* const kToolkitCatalogue = "qtbase";

bool Load(QCoreApplication& app, const QString& catalogue, const QString& folder)
{
    auto* t = new QTranslator(&app);
    if (t->load(QLocale(QLocale::Japanese, QLocale::Japan), catalogue, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(t))
        return true;
    delete t;
    return false;
}

} // namespace

QStringList UseJapaneseTexts(QCoreApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QStringList loaded;
    const QString toolkit = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (Load(app, QString::fromLatin1(kToolkitCatalogue), toolkit))
        loaded << QString::fromLatin1(kToolkitCatalogue);
    // The program's own catalogue, when one is shipped, lies in its data folder.
    const QString own = QString::fromStdString((DataRoot() / "translations").string());
    if (Load(app, QStringLiteral("soranowa"), own))
        loaded << QStringLiteral("soranowa");
    return loaded;
}

} // namespace sn
