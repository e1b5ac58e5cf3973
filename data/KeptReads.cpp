/*
 * Condenses a file's stat data into the stamp by which KeptReads decides whether to read again.
 */
#include "data/KeptReads.h"

#include <sys/stat.h>

namespace sn {

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat st {};
    // A directory or device gets no stamp either, so nothing read from it is kept.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    constexpr long long kNsPerSecond = 1000000000;
    return FileStamp{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                     static_cast<long long>(st.st_size),
                     static_cast<long long>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec,
                     static_cast<long long>(st.st_ctim.tv_sec) * kNsPerSecond + st.st_ctim.tv_nsec};
}

} // namespace sn
