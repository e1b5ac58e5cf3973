// Text for standard output (--help, --version, the list of files written), checked:
// a full disk or a closed pipe behind stdout is a failure the user must hear of, not
// an exit status 0 with nothing written.
#pragma once

#include "core/SystemReason.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

namespace sn {

// Writes `text` and flushes; the message when any of it could not be written.
inline std::optional<std::string> PutStandardOutput(const std::string& text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout))
        return std::nullopt;
    const int err = errno ? errno : EIO;
    std::clearerr(stdout);
    return "標準出力に書き込めません: " + SystemReason(err);
}

} // namespace sn
