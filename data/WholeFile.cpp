#include "data/WholeFile.h"

#include "core/DataError.h"
#include "core/SystemReason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sn {

namespace {

constexpr std::size_t kReadChunkBytes = 64 * 1024;

std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "フォルダー";
    if (S_ISFIFO(mode))
        return "FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "デバイス";
    if (S_ISSOCK(mode))
        return "ソケット";
    return "特殊なファイル";
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_); // read-only: closing cannot lose data
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::string ReadWholeFile(const std::filesystem::path& path, ReadFunction readFn)
{
    if (!readFn)
        readFn = ::read;
    const std::string shown = path.string();
    auto fail = [&](const std::string& problem) -> DataError { return DataError(shown, 0, problem); };

    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        const int err = errno;
        if (err == ENOENT)
            throw fail("ファイルがありません");
        // A socket cannot be opened at all (ENXIO): say what it is, as for the others.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw fail("通常のファイルではありません (" + KindOf(st.st_mode) + ")");
        throw fail("ファイルを開けません (" + SystemReason(err) + ")");
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw fail("ファイルを調べられません (" + SystemReason(errno) + ")");
    if (!S_ISREG(st.st_mode))
        throw fail("通常のファイルではありません (" + KindOf(st.st_mode) + ")");
    const auto tooLarge = [&] { return fail(std::string("ファイルが大きすぎます (上限 ") + kMaxDataFileText + ")"); };
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxDataFileBytes)
        throw tooLarge();

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[kReadChunkBytes];
    for (;;) {
        const ssize_t got = readFn(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw fail("読み込み中にエラーが起きました (" + SystemReason(errno) + ")");
        }
        if (got == 0)
            break;
        // The file may grow while it is read: the limit holds for what is read.
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxDataFileBytes)
            throw tooLarge();
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

} // namespace sn
