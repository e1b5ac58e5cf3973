#include "platform/RasterMemory.h"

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
constexpr std::uint64_t kBytesPerMiB = 1ull << 20;
constexpr double kBytesPerGiB = 1024.0 * 1024.0 * 1024.0;

} // namespace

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

bool RoomForPagesAtOnce(std::uint64_t available) { return RoomForThreadsBeside(available); }

QString MemoryShortMessage(std::uint64_t available)
{
    return QStringLiteral("メモリーが足りません (使えるのは約 %1 GiB です)。解像度 (--dpi) か半径を下げてください")
        .arg(static_cast<double>(available) / kBytesPerGiB, 0, 'f', 1);
}

} // namespace sn
