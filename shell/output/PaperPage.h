// A paper of the paper table as the toolkit's page size.
#pragma once

#include "core/PaperSizes.h"

#include <QPageSize>

namespace sn {

// The toolkit's own size where it has one of these measures (A4, JisB5, Letter, ...),
// so documents carry its name; else a page of the measures in millimetres.
QPageSize PageSizeOf(const PaperSize& paper);

} // namespace sn
