// What a reader made of a data file, kept and handed out again while the file stays
// as it was: a window previews from the same files again and again (reading and
// parsing them is some 9 M instructions, a sixth of a preview), while a file changed
// on disk is read afresh. A file is as it was while its device, inode, size and
// change times are; a reader that throws keeps nothing.
#pragma once

#include "data/DataFiles.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace sn {

struct FileStamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0;
    long long modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// Nothing for a file that cannot be looked at (missing: its reader says so).
std::optional<FileStamp> StampOf(const std::string& path);

template <class T>
class KeptReads {
public:
    // What read() makes of DATA/<name>, kept from the last time while the file is unchanged.
    template <class Read>
    T Get(const std::string& name, Read read)
    {
        const std::string path = DataFilePath(name).string();
        const std::optional<FileStamp> before = StampOf(path);
        if (before) {
            const std::lock_guard<std::mutex> hold(lock_);
            if (const auto it = kept_.find(path); it != kept_.end() && it->second.first == *before)
                return it->second.second;
        }
        T made = read();
        // Stamped as before the read: a file changed while it was read is read again.
        if (before) {
            const std::lock_guard<std::mutex> hold(lock_);
            kept_.insert_or_assign(path, std::make_pair(*before, made));
        }
        return made;
    }

private:
    std::mutex lock_;
    std::map<std::string, std::pair<FileStamp, T>> kept_;
};

} // namespace sn
