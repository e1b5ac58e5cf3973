#include "platform/OutputFile.h"

#include "core/SystemReason.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Temporary files a terminating signal removes. A handler may only read plain memory,
// so the paths sit in fixed slots: 0 free, 1 being filled or emptied, 2 live. More
// files than slots at once are still written; only their clean-up on a kill is lost.
constexpr int kSignalSlots = 32;
struct SignalSlot {
    std::atomic<int> state{0};
    char path[PATH_MAX] = {};
};
SignalSlot g_slots[kSignalSlots];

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
    for (SignalSlot& s : g_slots)
        if (s.state.load() == 2)
            ::unlink(s.path);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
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
}

OutputFile::OutputFile(const QString& target, WriteFunction writeFn)
    : target_(target), write_(writeFn ? writeFn : ::write)
{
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
    final_ = QFile::decodeName(finalName);

    const qsizetype slash = finalName.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : finalName.left(slash == 0 ? 1 : slash);
    const QByteArray base = slash < 0 ? finalName : finalName.mid(slash + 1);
    // Hidden, and marked as unfinished by its suffix.
    temp_ = folder + "/." + base + ".XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temp_.clear();
        SetError(QStringLiteral("一時ファイルを作れません"), errno);
        return false;
    }
    slot_ = Register(temp_);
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
        const ssize_t w = write_(fd_, bytes, n);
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

bool OutputFile::Commit()
{
    if (committed_)
        return true;
    if (Ok() && fd_ < 0)
        SetError(QStringLiteral("ファイルが開かれていません"), 0);
    if (Ok() && Put(buffer_.constData(), static_cast<std::size_t>(buffer_.size())))
        buffer_.clear();
    // The sync reports what the file system could not store after accepting the
    // writes (delayed allocation, network file systems).
    if (Ok() && ::fsync(fd_) != 0)
        SetError(QStringLiteral("ディスクへの書き込みに失敗しました"), errno);
    if (Ok()) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            SetError(QStringLiteral("ファイルを閉じられません"), errno);
    }
    if (Ok() && ::rename(temp_.constData(), QFile::encodeName(final_).constData()) != 0)
        SetError(QStringLiteral("出力先に置けません"), errno);
    if (!Ok()) {
        Abandon();
        return false;
    }
    Unregister(slot_);
    slot_ = -1;
    temp_.clear();
    committed_ = true;
    return true;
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
    if (error_.isEmpty())
        error_ = OutputError(target_, QStringLiteral("書き込みを取りやめました"));
}

QIODevice* OutputFile::Device()
{
    if (!device_)
        device_ = std::make_unique<OutputDevice>(*this);
    return device_.get();
}

} // namespace sn
