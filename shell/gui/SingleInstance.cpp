#include "shell/gui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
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

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsThisUser(qintptr descriptor)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return false;
    return cred.uid == ::geteuid();
}

// How long either end waits for the other: a running instance answers at once.
constexpr int kAnswerWaitMs = 3000;
constexpr char kTaken[] = "ok\n";

} // namespace

QString DefaultInstanceLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("soranowa.lock"));
}

SingleInstance::SingleInstance(const QString& lockPath)
    : path_(lockPath), socketPath_(lockPath + QStringLiteral(".socket")), lock_(std::make_unique<QLockFile>(lockPath))
{
    // The lock lives as long as the program; never consider a live owner stale.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close(); // removes the socket file
}

bool SingleInstance::Acquire()
{
    // Looked at first: reading a FIFO in place of the lock file would block.
    struct stat st {};
    if (::lstat(QFile::encodeName(path_).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        RemoveUnreadableLock(path_, *lock_);
    const bool held = lock_->tryLock(0) ||
                      // With no stale time the toolkit gives up a lock only when it can read its owner.
                      (lock_->error() == QLockFile::LockFailedError && RemoveUnreadableLock(path_, *lock_) &&
                       lock_->tryLock(0));
    if (held)
        Listen();
    return held;
}

void SingleInstance::Listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Whatever is at the socket's name was left by a holder of the lock, which is gone.
    QLocalServer::removeServer(socketPath_);
    if (!server_->listen(socketPath_))
        return; // later starts are then turned away, as before there was a socket
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            if (!PeerIsThisUser(peer->socketDescriptor())) {
                peer->abort();
                continue;
            }
            // A peer that says nothing is dropped, so it cannot hold the channel.
            QTimer::singleShot(kAnswerWaitMs, peer, [peer] { peer->abort(); });
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] { Receive(peer); });
        }
    });
}

void SingleInstance::Receive(QLocalSocket* peer)
{
    // What the peer sent so far, kept on it until its line ends.
    QByteArray line = peer->property("got").toByteArray() + peer->readAll();
    if (line.size() > kMaxRequestBytes) {
        peer->abort();
        return;
    }
    const qsizetype end = line.indexOf('\n');
    if (end < 0) {
        peer->setProperty("got", line);
        return;
    }
    line.truncate(end);
    peer->write(kTaken);
    peer->flush();
    peer->disconnectFromServer();
    if (handler_)
        handler_(QString::fromUtf8(line));
}

bool SingleInstance::Hand(const QString& request) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kAnswerWaitMs) || !PeerIsThisUser(socket.socketDescriptor()))
        return false;
    // However long: the running instance holds to its own limit.
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kAnswerWaitMs))
        return false;
    QByteArray answer;
    while (answer.size() < static_cast<qsizetype>(sizeof kTaken - 1) && socket.waitForReadyRead(kAnswerWaitMs))
        answer += socket.readAll();
    return answer == kTaken;
}

} // namespace sn
