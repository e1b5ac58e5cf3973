#include "platform/OutputFile.h"

#include "core/SystemReason.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <pthread.h>
#include <stdio.h> // renameat2
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace sn {

namespace {

// Small writes (PDF objects, SVG text) are gathered into writes of this size.
constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr mode_t kNewFileMode = 0666; // as open(2) creates files, less the umask
// A hidden temporary name is "." + the target's name + "." + kRandomChars characters.
constexpr int kRandomChars = 6; // as mkostemp's "XXXXXX"
constexpr int kNameOverhead = 2 + kRandomChars;
// Tries at a free random name before giving up (mkostemp tries far fewer in practice).
constexpr int kNameTries = 100;
// The signals a set of renames holds back, so that it ends whole.
constexpr int kHeldSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGXFSZ};

// Temporary files a terminating signal removes. A handler may only read plain memory,
// so the paths sit in fixed slots: 0 free, 1 being filled or emptied, 2 live. More
// files than slots at once are still written; only their clean-up on a kill is lost.
constexpr int kSignalSlots = 32;
struct SignalSlot {
    std::atomic<int> state{0};
    char path[PATH_MAX] = {};
};
SignalSlot g_slots[kSignalSlots];
// While a set of files is being renamed, a terminating signal that reaches another
// thread is kept here and raised once the set is in place.
std::atomic<int> g_placing{0};
std::atomic<int> g_deferred{0};

int Register(const QByteArray& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSignalSlots; ++i) {
        int expected = 0;
        if (g_slots[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(g_slots[i].path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
            g_slots[i].state.store(2);
            return i;
        }
    }
    return -1;
}

void Unregister(int slot)
{
    if (slot < 0)
        return;
    g_slots[slot].state.store(1);
    g_slots[slot].path[0] = '\0';
    g_slots[slot].state.store(0);
}

void RemoveOnSignal(int sig)
{
    if (g_placing.load() != 0) {
        g_deferred.store(sig);
        return;
    }
    for (SignalSlot& s : g_slots)
        if (s.state.load() == 2)
            ::unlink(s.path);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Holds the terminating signals back for its lifetime; one that came meanwhile then
// takes its course.
class HeldSignals {
public:
    HeldSignals()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int sig : kHeldSignals)
            sigaddset(&held, sig);
        g_placing.store(1);
        ::pthread_sigmask(SIG_BLOCK, &held, &old_);
    }
    ~HeldSignals()
    {
        g_placing.store(0);
        ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
        if (const int sig = g_deferred.exchange(0))
            std::raise(sig);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t old_{};
};

// Locks the folders of a set against other jobs placing files there: a lock on the
// folder itself leaves no lock file behind. A folder that cannot be opened for reading
// is renamed into unlocked (still each rename whole).
class LockedFolders {
public:
    explicit LockedFolders(std::vector<QByteArray> folders)
    {
        // One order for every job, so two jobs never wait for each other.
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        for (const QByteArray& folder : folders) {
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue;
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            fds_.push_back(fd);
        }
    }
    // The renames reach the disk before the job says it is done.
    void Sync() const
    {
        for (const int fd : fds_)
            ::fsync(fd); // some file systems cannot sync a folder; the renames stand
    }
    ~LockedFolders()
    {
        for (const int fd : fds_)
            ::close(fd); // and with it the lock
    }
    LockedFolders(const LockedFolders&) = delete;
    LockedFolders& operator=(const LockedFolders&) = delete;

private:
    std::vector<int> fds_;
};

int RenamePaths(const char* from, const char* to, unsigned flags)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

mode_t NewFileMode()
{
    // umask can only be read by setting it; done once, before any file is written.
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return kNewFileMode & ~mask;
}

QString KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダー");
    if (S_ISFIFO(mode))
        return QStringLiteral("FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("デバイス");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケット");
    return QStringLiteral("特殊なファイル");
}

QString Reason(int err) { return QString::fromStdString(SystemReason(err)); }

// The longest file name `folder` takes.
long NameMax(const QByteArray& folder)
{
    const long max = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

// "<folder>/.<base>." with the base cut, at a character's start, so that the random
// characters that follow keep the name within `nameMax` bytes.
QByteArray HiddenPrefix(const QByteArray& folder, const QByteArray& base, long nameMax)
{
    qsizetype keep = std::min<qsizetype>(base.size(), std::max<long>(nameMax - kNameOverhead, 1));
    const auto continuation = [&](qsizetype i) { return (static_cast<unsigned char>(base[i]) & 0xC0) == 0x80; };
    while (keep > 1 && keep < base.size() && continuation(keep))
        --keep;
    return folder + "/." + base.left(keep) + ".";
}

QByteArray RandomChars()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t kLetters = sizeof kAlphabet - 1;
    unsigned char bytes[kRandomChars] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No randomness to be had (early boot): the process and a count (its low two
        // bytes) still differ per try, and a name that exists is tried again.
        static std::atomic<unsigned> tries{0};
        const unsigned long long mixed = (static_cast<unsigned long long>(::getpid()) << 16) | tries.fetch_add(1);
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(mixed >> (8 * i));
    }
    QByteArray out;
    for (const unsigned char b : bytes)
        out += kAlphabet[b % kLetters];
    return out;
}

class OutputDevice : public QIODevice {
public:
    explicit OutputDevice(OutputFile& file) : file_(file) { QIODevice::open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        return file_.Write(data, static_cast<std::size_t>(size)) ? size : -1;
    }

private:
    OutputFile& file_;
};

} // namespace

QString OutputError(const QString& path, const QString& reason)
{
    return QStringLiteral("%1 に書き込めません: %2").arg(path, reason);
}

void RemoveOutputsOnTermination()
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
            struct sigaction sa {};
            sa.sa_handler = RemoveOnSignal;
            sigemptyset(&sa.sa_mask);
            ::sigaction(sig, &sa, nullptr);
        }
    }
    struct sigaction old {};
    if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

OutputFile::OutputFile(const QString& target, WriteFunction writeFn) : OutputFile(target, OutputCalls{writeFn}) {}

OutputFile::OutputFile(const QString& target, const OutputCalls& calls) : target_(target), calls_(calls)
{
    if (!calls_.write)
        calls_.write = ::write;
    if (!calls_.rename)
        calls_.rename = RenamePaths;
}

OutputFile::~OutputFile() { Abandon(); }

void OutputFile::SetError(const QString& what, int err)
{
    if (error_.isEmpty())
        error_ = OutputError(target_, err ? QStringLiteral("%1 (%2)").arg(what, Reason(err)) : what);
}

bool OutputFile::Open()
{
    const QByteArray name = QFile::encodeName(target_);
    if (name.isEmpty()) {
        SetError(QStringLiteral("出力先の名前がありません"), 0);
        return false;
    }
    QByteArray finalName = name;
    mode_t mode = NewFileMode();
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char* real = ::realpath(name.constData(), nullptr);
            if (!real) {
                SetError(QStringLiteral("リンク先を調べられません"), errno);
                return false;
            }
            finalName = real;
            std::free(real);
            if (::stat(finalName.constData(), &st) != 0) {
                SetError(QStringLiteral("リンク先を調べられません"), errno);
                return false;
            }
        }
        if (!S_ISREG(st.st_mode)) {
            SetError(QStringLiteral("通常のファイルではないため置き換えません (%1)").arg(KindOf(st.st_mode)), 0);
            return false;
        }
        // A file the user may not write is not replaced behind its back either.
        if (::access(finalName.constData(), W_OK) != 0) {
            SetError(QStringLiteral("書き込みが許可されていません"), errno);
            return false;
        }
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        SetError(QStringLiteral("出力先を調べられません"), errno);
        return false;
    }
    final_ = finalName;

    const qsizetype slash = finalName.lastIndexOf('/');
    folder_ = slash < 0 ? QByteArray(".") : finalName.left(slash == 0 ? 1 : slash);
    if (!calls_.namedTemporary) {
        fd_ = ::open(folder_.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        // It is named through /proc when done; without /proc it could never be.
        if (fd_ >= 0 && ::access(QByteArray("/proc/self/fd/" + QByteArray::number(fd_)).constData(), F_OK) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0) {
        const QByteArray base = slash < 0 ? finalName : finalName.mid(slash + 1);
        temp_ = HiddenPrefix(folder_, base, NameMax(folder_)) + QByteArray(kRandomChars, 'X');
        fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            temp_.clear();
            SetError(QStringLiteral("一時ファイルを作れません"), errno);
            return false;
        }
        slot_ = Register(temp_);
    }
    if (::fchmod(fd_, mode) != 0) {
        SetError(QStringLiteral("一時ファイルの属性を設定できません"), errno);
        Abandon();
        return false;
    }
    return true;
}

bool OutputFile::Put(const char* bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = calls_.write(fd_, bytes, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            SetError(QStringLiteral("書き込み中にエラーが起きました"), w < 0 ? errno : EIO);
            Abandon(); // the disk space goes back at once, not when the render ends
            return false;
        }
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool OutputFile::Write(const void* data, std::size_t size)
{
    if (!Ok())
        return false;
    if (fd_ < 0) {
        SetError(QStringLiteral("ファイルが開かれていません"), 0);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    if (static_cast<std::size_t>(buffer_.size()) + size <= kBufferBytes) {
        buffer_.append(p, static_cast<qsizetype>(size));
        return true;
    }
    const bool flushed = Put(buffer_.constData(), static_cast<std::size_t>(buffer_.size()));
    buffer_.clear();
    if (!flushed)
        return false;
    if (size >= kBufferBytes)
        return Put(p, size);
    buffer_.append(p, static_cast<qsizetype>(size));
    return true;
}

bool OutputFile::NameTemporary()
{
    const qsizetype slash = final_.lastIndexOf('/');
    const QByteArray prefix = HiddenPrefix(folder_, slash < 0 ? final_ : final_.mid(slash + 1), NameMax(folder_));
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    for (int i = 0; i < kNameTries; ++i) {
        const QByteArray name = prefix + RandomChars();
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = name;
            slot_ = Register(temp_);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    SetError(QStringLiteral("一時ファイルに名前を付けられません"), errno);
    return false;
}

bool OutputFile::Seal()
{
    if (committed_ || sealed_)
        return Ok();
    if (Ok() && fd_ < 0)
        SetError(QStringLiteral("ファイルが開かれていません"), 0);
    if (Ok() && Put(buffer_.constData(), static_cast<std::size_t>(buffer_.size())))
        buffer_.clear();
    // The sync reports what the file system could not store after accepting the
    // writes (delayed allocation, network file systems).
    if (Ok() && ::fsync(fd_) != 0)
        SetError(QStringLiteral("ディスクへの書き込みに失敗しました"), errno);
    if (Ok() && temp_.isEmpty())
        NameTemporary();
    if (Ok()) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            SetError(QStringLiteral("ファイルを閉じられません"), errno);
    }
    if (!Ok()) {
        Abandon();
        return false;
    }
    sealed_ = true;
    return true;
}

bool OutputFile::Commit()
{
    if (committed_)
        return true;
    return CommitTogether({this}, nullptr);
}

void OutputFile::Abandon()
{
    if (committed_)
        return;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(temp_.constData());
        temp_.clear();
    }
    Unregister(slot_);
    slot_ = -1;
    buffer_.clear();
    sealed_ = false;
    if (error_.isEmpty())
        error_ = OutputError(target_, QStringLiteral("書き込みを取りやめました"));
}

QIODevice* OutputFile::Device()
{
    if (!device_)
        device_ = std::make_unique<OutputDevice>(*this);
    return device_.get();
}

// How a target was replaced, for putting it back when a later one of its set fails.
enum class Placing { Not, Exchanged, Created, Overwritten };

Placing OutputFile::Place()
{
    // What stood at the target when the file was opened may have changed since.
    struct stat st {};
    if (::lstat(final_.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        SetError(QStringLiteral("通常のファイルではないため置き換えません (%1)").arg(KindOf(st.st_mode)), 0);
        return Placing::Not;
    }
    // Exchanged, the older file stays under the temporary name until the whole set is
    // in place, so that a failure can put it back.
    if (calls_.rename(temp_.constData(), final_.constData(), RENAME_EXCHANGE) == 0)
        return Placing::Exchanged;
    // No older file, or a file system that cannot exchange names.
    const bool existed = errno != ENOENT;
    if (calls_.rename(temp_.constData(), final_.constData(), 0) == 0)
        return existed ? Placing::Overwritten : Placing::Created;
    SetError(QStringLiteral("出力先に置けません"), errno);
    return Placing::Not;
}

bool OutputFile::PutBack(Placing how)
{
    switch (how) {
    case Placing::Exchanged: // the older file back, the new one under the temporary name
        return calls_.rename(temp_.constData(), final_.constData(), RENAME_EXCHANGE) == 0;
    case Placing::Created:
        return calls_.rename(final_.constData(), temp_.constData(), 0) == 0;
    case Placing::Overwritten: // the older file is gone
    case Placing::Not:
        break;
    }
    return how == Placing::Not;
}

void OutputFile::Placed(Placing how)
{
    if (how == Placing::Exchanged)
        ::unlink(temp_.constData()); // the older file
    Unregister(slot_);
    slot_ = -1;
    temp_.clear();
    committed_ = true;
}

bool CommitTogether(const std::vector<OutputFile*>& files, QString* error)
{
    OutputFile* failed = nullptr;
    QString note;
    for (OutputFile* f : files)
        if (!f->Seal()) {
            failed = f;
            break;
        }
    if (!failed) {
        const HeldSignals held;
        std::vector<QByteArray> folders;
        for (const OutputFile* f : files)
            folders.push_back(f->folder_);
        const LockedFolders locked(folders);
        std::vector<Placing> placed;
        for (OutputFile* f : files) {
            placed.push_back(f->Place());
            if (placed.back() == Placing::Not) {
                failed = f;
                break;
            }
        }
        if (failed) {
            QStringList lost;
            for (std::size_t j = 0; j + 1 < placed.size(); ++j)
                if (!files[j]->PutBack(placed[j]))
                    lost << files[j]->Target();
            if (!lost.isEmpty())
                note = QStringLiteral("（置き換えたまま戻せなかったファイル: %1）").arg(lost.join(QStringLiteral(", ")));
        } else {
            for (std::size_t j = 0; j < files.size(); ++j)
                files[j]->Placed(placed[j]);
            locked.Sync();
        }
    }
    if (!failed)
        return true;
    for (OutputFile* f : files)
        f->Abandon();
    if (note.isEmpty() && files.size() > 1)
        note = QStringLiteral("（一組の %1 ファイルはどれも元のままです）").arg(files.size());
    if (error)
        *error = failed->Error() + note;
    return false;
}

} // namespace sn
