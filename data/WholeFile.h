// Reading a data file whole, or refusing it with the reason.
//
// Only a regular file is read: a folder, a FIFO or a device in its place is refused
// (a FIFO is opened without waiting for a writer, so it cannot block the program),
// and so is a file larger than kMaxDataFileBytes. A read error part-way is an error,
// never the end of the file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace sn {

// The largest shipped data file is the place file at about 125 kB; a hundred times
// that still reads in a blink, while /dev/zero or a runaway file cannot exhaust memory.
inline constexpr std::size_t kMaxDataFileBytes = 16u * 1024 * 1024;
inline constexpr const char* kMaxDataFileText = "16 MB";

// The read(2) the reader calls; tests pass one that fails part-way.
using ReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t size);

// The bytes of `path`. Throws DataError (line 0) naming `path` and the reason:
// missing, not a regular file, not readable, too large, read error.
std::string ReadWholeFile(const std::filesystem::path& path, ReadFunction readFn = nullptr);

} // namespace sn
