// The test for another running instance: a lock file in the user's runtime folder.
// A killed owner leaves a stale lock that the next start takes over, and so does a
// power cut that leaves the file empty, zero-filled or garbage: no process holds it.
//
// The instance that holds the lock listens on a local socket beside it, so that a
// second start can hand it a design file instead of being turned away. The socket is
// the user's alone (its folder is, and the file is made rw for the owner only), and
// both ends check that the process at the other end runs as the same user.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace sn {

// The lock file of this user's instance.
QString DefaultInstanceLockPath();

class SingleInstance : public QObject {
public:
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance() override;
    // True when no other instance holds the lock; this object then holds it until
    // it is destroyed and listens for requests of later starts.
    bool Acquire();

    // What a later start asks: a design file's absolute path, or empty to come to the front.
    using RequestHandler = std::function<void(const QString& request)>;
    void OnRequest(RequestHandler handler) { handler_ = std::move(handler); }

    // In a start that did not get the lock: hands `request` to the running instance;
    // true once it has taken it. False when none listens (an older program holds the
    // lock) or the listener is no process of this user.
    bool Hand(const QString& request) const;

    // The socket beside the lock.
    const QString& SocketPath() const { return socketPath_; }

private:
    void Listen();
    void Receive(QLocalSocket* peer);

    QString path_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    RequestHandler handler_;
};

// The longest request a later start may send: a path of PATH_MAX bytes and its line end.
inline constexpr int kMaxRequestBytes = 4096 + 1;

} // namespace sn
