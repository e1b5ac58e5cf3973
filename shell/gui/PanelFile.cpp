#include "shell/gui/PanelFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace sn {

namespace {
// A stored panel is about 2 KB (a hundred short lines).
constexpr qint64 kMaxPanelFileBytes = 64 * 1024;
} // namespace

QString DefaultPanelFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("soranowa/panel.txt"));
}

std::optional<std::string> ReadPanelFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPanelFileBytes)
        return std::nullopt;
    const QByteArray bytes = f.read(kMaxPanelFileBytes);
    return bytes.toStdString();
}

bool WritePanelFile(const QString& path, const std::string& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace sn
