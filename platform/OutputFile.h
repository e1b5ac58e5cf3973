// Output files, each written whole or not at all, and sets of them put in place as one.
//
// The bytes go to a temporary file beside the target (same folder, so the final
// rename stays on one file system): an unnamed one (O_TMPFILE) where the file system
// allows it, so that not even SIGKILL leaves anything behind, else a hidden one. Every
// write, the sync and the close are checked, and only then is the file given a hidden
// name and renamed over the target. On any failure, or when the object dies without
// Commit, the temporary file is removed and the target is untouched: an older good
// file stays, a half-written one never appears under the final name.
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
#include <vector>

namespace sn {

class OutputFile;
enum class Placing;

// The system calls an output makes that tests replace to inject faults.
struct OutputCalls {
    // write(2)
    ssize_t (*write)(int fd, const void* data, std::size_t size) = nullptr;
    // renameat2(2) on paths (flags 0 or RENAME_EXCHANGE)
    int (*rename)(const char* from, const char* to, unsigned flags) = nullptr;
    // As on a file system without O_TMPFILE: the temporary file has a hidden name
    // from the start.
    bool namedTemporary = false;
};

// Puts every file in place as one: each is first written out, synced and closed
// (Seal); then, with the targets' folders locked against other jobs and SIGTERM,
// SIGINT, SIGHUP and SIGXFSZ held back, each is renamed over its target. When any
// step fails no target changes (a rename failing part-way puts back the targets
// already replaced, where the file system can exchange names), every temporary file
// is removed and `error` names the file and what failed. Two jobs putting the same
// names in place leave the whole set of one of them.
bool CommitTogether(const std::vector<OutputFile*>& files, QString* error);

class OutputFile {
public:
    using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);

    explicit OutputFile(const QString& target, WriteFunction writeFn = nullptr);
    OutputFile(const QString& target, const OutputCalls& calls);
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
    // Writes out, syncs and closes the file and gives it its hidden name, ready to be
    // renamed; false with Error() on any failure, the temporary file then removed.
    bool Seal();
    // Seals and renames over the target: CommitTogether of this one file.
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
    friend bool CommitTogether(const std::vector<OutputFile*>& files, QString* error);
    void SetError(const QString& what, int err);
    bool Put(const char* bytes, std::size_t size);
    bool NameTemporary();
    // One step of CommitTogether: renames over the target (how, or Not with Error());
    // puts back what Place did (false when it cannot); drops the older file.
    Placing Place();
    bool PutBack(Placing how);
    void Placed(Placing how);
    QString target_;
    QByteArray final_;  // the target with symbolic links followed
    QByteArray folder_; // its folder
    QByteArray temp_;   // the temporary file's name, once it has one
    QByteArray buffer_;
    OutputCalls calls_;
    int fd_ = -1;
    bool sealed_ = false;
    bool committed_ = false;
    int slot_ = -1; // place in the list of temporary files removed on a signal
    QString error_;
    std::unique_ptr<QIODevice> device_;
};

// Makes SIGTERM, SIGINT and SIGHUP remove the temporary files being written before
// the process ends by that signal, so a killed run leaves nothing behind, and makes a
// file-size limit fail the write that passes it (EFBIG, "ファイルが大きすぎます")
// rather than kill the process by SIGXFSZ.
void RemoveOutputsOnTermination();

// One message for an output refused or lost anywhere (also for files written by
// other means): "<path> に書き込めません: <reason>".
QString OutputError(const QString& path, const QString& reason);

} // namespace sn
