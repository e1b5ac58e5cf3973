// The test for another running instance: a lock file in the user's runtime folder.
// A killed owner leaves a stale lock that the next start takes over, and so does a
// power cut that leaves the file empty, zero-filled or garbage: no process holds it.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace sn {

// The lock file of this user's instance.
QString DefaultInstanceLockPath();

class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath);
    // True when no other instance holds the lock; this object then holds it until
    // it is destroyed.
    bool Acquire();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace sn
