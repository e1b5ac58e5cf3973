#include "shell/gui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sn {

namespace {

// A running instance keeps the lock file locked (flock) as long as it lives; a file no
// process has locked is left over, whatever it holds.
bool HeldByAnyProcess(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Removes what a power cut or another program left at the lock's name: anything but a
// regular file (the toolkit would wait forever reading a FIFO), or a lock file whose
// owner cannot be read and that no process holds. True when something was removed.
bool RemoveUnreadableLock(const QString& lockPath, const QLockFile& lock)
{
    const QByteArray path = QFile::encodeName(lockPath);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (S_ISREG(st.st_mode)) {
        qint64 pid = 0;
        QString host, app;
        if (lock.getLockInfo(&pid, &host, &app) || HeldByAnyProcess(path))
            return false;
    }
    return ::unlink(path.constData()) == 0;
}

} // namespace

QString DefaultInstanceLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("soranowa.lock"));
}

SingleInstance::SingleInstance(const QString& lockPath)
    : path_(lockPath), lock_(std::make_unique<QLockFile>(lockPath))
{
    // The lock lives as long as the program; never consider a live owner stale.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::Acquire()
{
    // Looked at first: reading a FIFO in place of the lock file would block.
    struct stat st {};
    if (::lstat(QFile::encodeName(path_).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        RemoveUnreadableLock(path_, *lock_);
    if (lock_->tryLock(0))
        return true;
    // With no stale time the toolkit gives up a lock only when it can read its owner.
    return lock_->error() == QLockFile::LockFailedError && RemoveUnreadableLock(path_, *lock_) && lock_->tryLock(0);
}

} // namespace sn
