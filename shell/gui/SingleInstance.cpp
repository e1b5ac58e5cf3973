#include "shell/gui/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace sn {

QString DefaultInstanceLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("soranowa.lock"));
}

SingleInstance::SingleInstance(const QString& lockPath) : lock_(std::make_unique<QLockFile>(lockPath))
{
    // The lock lives as long as the program; never consider a live owner stale.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::Acquire() { return lock_->tryLock(0); }

} // namespace sn
