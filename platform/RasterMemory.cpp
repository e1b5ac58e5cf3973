#include "platform/RasterMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

namespace sn {

namespace {

constexpr std::uint64_t kBytesPerPixel = 4; // RGB32
// What the program holds beside the raster while it draws (toolkit, fonts, data,
// the PNG writer's rows and deflate state); measured under 200 MB.
constexpr std::uint64_t kWorkingBytes = 256ull << 20;
// What a PDF or SVG job takes: four sheets of the largest disc at 1200 dpi fail below
// 145 MB of address space as PDF and 125 MB as SVG (RLIMIT_AS, measured), with room.
constexpr std::uint64_t kDocumentWorkingBytes = 192ull << 20;
// The same four sheets painted side by side need between 400 and 600 MB of address
// space (RLIMIT_AS, measured): each page's thread has its own stack and allocator
// arena besides its page. With room to spare, as the system's memory always has.
constexpr std::uint64_t kPagesAtOnceBytes = 1ull << 30;
constexpr std::uint64_t kBytesPerMiB = 1ull << 20;
constexpr double kBytesPerGiB = 1024.0 * 1024.0 * 1024.0;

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

std::uint64_t RasterBytes(QSize pixels)
{
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return 0;
    return static_cast<std::uint64_t>(pixels.width()) * static_cast<std::uint64_t>(pixels.height()) * kBytesPerPixel;
}

std::optional<QString> RasterTooLarge(QSize pixels, std::uint64_t available)
{
    if (RasterBytes(pixels) + kWorkingBytes <= available)
        return std::nullopt;
    return RasterMemoryMessage(pixels, available);
}

QString RasterMemoryMessage(QSize pixels, std::uint64_t available)
{
    const std::uint64_t need = RasterBytes(pixels) + kWorkingBytes;
    return QStringLiteral("%1×%2 ピクセルの画像には約 %3 GiB のメモリーが要りますが、使えるのは約 %4 GiB です。"
                          "解像度 (--dpi) か半径を下げるか、PDF (--format pdf) で出力してください")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(static_cast<double>(need) / kBytesPerGiB, 0, 'f', 1)
        .arg(static_cast<double>(available) / kBytesPerGiB, 0, 'f', 1);
}

std::optional<QString> DocumentTooLarge(std::uint64_t available)
{
    if (kDocumentWorkingBytes <= available)
        return std::nullopt;
    // In MiB: both figures lie well under a GiB, where tenths of a GiB would read alike.
    return QStringLiteral("PDF・SVG の描画には約 %1 MiB のメモリーが要りますが、使えるのは約 %2 MiB です")
        .arg(kDocumentWorkingBytes / kBytesPerMiB)
        .arg(available / kBytesPerMiB);
}

bool RoomForPagesAtOnce(std::uint64_t available) { return kPagesAtOnceBytes <= available; }

QString MemoryShortMessage(std::uint64_t available)
{
    return QStringLiteral("メモリーが足りません (使えるのは約 %1 GiB です)。解像度 (--dpi) か半径を下げてください")
        .arg(static_cast<double>(available) / kBytesPerGiB, 0, 'f', 1);
}

} // namespace sn
