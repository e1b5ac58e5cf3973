#include "core/AvailableMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

namespace sn {

namespace {

// Four sheets of the largest disc painted side by side need between 400 and 600 MB of
// address space (RLIMIT_AS, measured): each page's thread has its own stack and
// allocator arena besides its page. With room to spare, as the system's memory always
// has.
constexpr std::uint64_t kThreadsBesideBytes = 1ull << 30;

std::optional<std::uint64_t> MemInfoAvailable()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    std::string unit;
    while (in >> key >> kib >> unit)
        if (key == "MemAvailable:")
            return kib * 1024;
    return std::nullopt;
}

// Control group v2: the limit less what the group already uses.
std::optional<std::uint64_t> GroupAvailable()
{
    std::ifstream maxFile("/sys/fs/cgroup/memory.max");
    std::string max;
    if (!(maxFile >> max) || max == "max")
        return std::nullopt;
    std::uint64_t limit = 0, current = 0;
    try {
        limit = std::stoull(max);
    } catch (...) {
        return std::nullopt;
    }
    std::ifstream currentFile("/sys/fs/cgroup/memory.current");
    currentFile >> current;
    return limit > current ? limit - current : 0;
}

std::optional<std::uint64_t> Limit(int resource)
{
    struct rlimit r {};
    if (::getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return static_cast<std::uint64_t>(r.rlim_cur);
}

} // namespace

std::uint64_t AvailableMemoryBytes()
{
    std::uint64_t available = std::numeric_limits<std::uint64_t>::max();
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageBytes > 0)
        available = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageBytes);
    for (const auto bound : {MemInfoAvailable(), GroupAvailable(), Limit(RLIMIT_DATA), Limit(RLIMIT_AS)})
        if (bound)
            available = std::min(available, *bound);
    return available;
}

bool RoomForThreadsBeside(std::uint64_t available) { return kThreadsBesideBytes <= available; }

} // namespace sn
