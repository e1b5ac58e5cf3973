// One output file, written whole or not at all.
//
// The bytes go to a temporary file beside the target (same folder, so the final
// rename stays on one file system); every write, the sync and the close are checked,
// and only then is the temporary file renamed over the target. On any failure, or
// when the object dies without Commit, the temporary file is removed and the target
// is untouched: an older good file stays, a half-written one never appears under the
// final name, and two runs writing one name leave one of the two whole files.
//
// The target must be a regular file or not exist yet; a folder, device, FIFO or socket
// at the path is refused, never replaced. A symbolic link is followed and the file it
// names is replaced (the link stays).
#pragma once

#include <QIODevice>
#include <QString>

#include <sys/types.h>

#include <cstddef>
#include <memory>

namespace sn {

class OutputFile {
public:
    // The write(2) the file calls; tests pass one that fails part-way.
    using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);

    explicit OutputFile(const QString& target, WriteFunction writeFn = nullptr);
    ~OutputFile(); // abandons unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks the target and creates the temporary file; false (Error() says why) when
    // the target is refused or nothing can be created in its folder.
    bool Open();
    // Appends bytes; false once any write has failed (later writes are dropped, the
    // first failure is kept for Error()).
    bool Write(const void* data, std::size_t size);
    bool Ok() const { return error_.isEmpty(); }
    // Syncs, closes and renames over the target; false with Error() on any failure,
    // the temporary file then removed.
    bool Commit();
    // Removes the temporary file; the target stays as it was. Nothing after Commit.
    void Abandon();

    // The one message of a failed output: path and the system's reason, in Japanese.
    const QString& Error() const { return error_; }
    const QString& Target() const { return target_; }
    // The file as a device for writers that take one (PDF, SVG). Its writes go through
    // Write; its errors show in Ok() and Error().
    QIODevice* Device();

private:
    void SetError(const QString& what, int err);
    bool Put(const char* bytes, std::size_t size);
    QString target_;
    QString final_; // the target with symbolic links followed
    QByteArray temp_;
    QByteArray buffer_;
    WriteFunction write_;
    int fd_ = -1;
    bool committed_ = false;
    int slot_ = -1; // place in the list of temporary files removed on a signal
    QString error_;
    std::unique_ptr<QIODevice> device_;
};

// Makes SIGTERM, SIGINT and SIGHUP remove the temporary files being written before
// the process ends by that signal, so a killed run leaves nothing behind.
void RemoveOutputsOnTermination();

// One message for an output refused or lost anywhere (also for files written by
// other means): "<path> に書き込めません: <reason>".
QString OutputError(const QString& path, const QString& reason);

} // namespace sn
