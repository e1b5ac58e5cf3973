/*
 * Picks the folder for saved pictures from the working folder and the user's Pictures folder,
 * checking the disk at each call.
 */
#include "shell/gui/SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sn {

QString ChooseSaveFolder(const QString& working, const QString& pictures)
{
    const QFileInfo info(working);
    if (info.isDir() && info.isWritable())
        return working;
    QDir().mkpath(pictures);
    return pictures;
}

QString DefaultSaveFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt returns an empty path when it cannot determine the location; the home folder then stands
    // in.
    if (pictures.isEmpty())
        pictures = QDir::homePath();
    return ChooseSaveFolder(QDir::currentPath(), pictures);
}

} // namespace sn
