/*
 * Finds, reads and writes the stored panel as plain bytes, without interpreting its lines. Reading
 * yields either the complete text or nothing, so a caller does not see a partial panel. Writing
 * creates the folder first, then goes through OutputFile, where Commit is the last step.
 */
#include "shell/gui/PanelFile.h"

#include "core/SystemReason.h"
#include "platform/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace sn {

namespace {
// A stored panel is about 2 KB (a hundred short lines).
constexpr qint64 kMaxPanelFileBytes = 64 * 1024;
} // namespace

QString DefaultPanelFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("soranowa/panel.txt"));
}

std::optional<std::string> ReadPanelFile(const QString& path)
{
    // Without blocking: a FIFO put where the panel was would hold the start-up forever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    struct stat st {};
    // Checked on the open descriptor rather than the path, so the file examined is the one read.
    // Exactly 65536 bytes still passes; 65537 does not.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxPanelFileBytes;
    char chunk[4096];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero is the end of the file and keeps the text; a negative count is a read error and
            // discards it.
            ok = n == 0;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
        // Grown since it was looked at: no panel of ours either.
        ok = static_cast<qint64>(text.size()) <= kMaxPanelFileBytes;
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return text;
}

bool WritePanelFile(const QString& path, const std::string& text, QString* error)
{
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(QFile::encodeName(QFileInfo(path).absolutePath()).toStdString(), ec);
    if (ec) {
        if (error)
            *error = OutputError(path, QStringLiteral("フォルダーを作れません (%1)")
                                           .arg(QString::fromStdString(SystemReason(ec.value()))));
        return false;
    }
    OutputFile out(path);
    if (out.Open() && out.Write(text.data(), text.size()) && out.Commit())
        return true;
    if (error)
        *error = out.Error();
    return false;
}

} // namespace sn
