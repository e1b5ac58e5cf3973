// Whether a raster sheet can be held in memory at all, asked before anything is drawn:
// a raster too large otherwise fails deep in the toolkit or takes the machine's memory
// from everything else.
#pragma once

#include "core/AvailableMemory.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace sn {


// Bytes of one RGB32 raster of `pixels`.
std::uint64_t RasterBytes(QSize pixels);

// A message refusing the job when a raster of `pixels` (plus the program's own
// working memory) does not fit in `available`; nothing when it fits.
std::optional<QString> RasterTooLarge(QSize pixels, std::uint64_t available);

// A message refusing a PDF or SVG job when the program's working memory for it does
// not fit in `available`; nothing when it fits. The toolkit's PDF writer cannot be
// stopped once out of memory (the process aborts), so it is asked first.
std::optional<QString> DocumentTooLarge(std::uint64_t available);

// Whether `available` holds a PDF's pages painted side by side, each on a thread of
// its own (its page document, stack and allocator arena: RoomForThreadsBeside); else
// they are painted one after another, as DocumentTooLarge reckons.
bool RoomForPagesAtOnce(std::uint64_t available);

// The message of a raster of `pixels` that could not be had, whatever the estimate said.
QString RasterMemoryMessage(QSize pixels, std::uint64_t available);

// The message of a job that ran out of memory anywhere (std::bad_alloc), worded as the
// raster's refusal.
QString MemoryShortMessage(std::uint64_t available);

} // namespace sn
