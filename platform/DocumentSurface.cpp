#include "platform/DocumentSurface.h"

namespace sn {

void DocumentSurface::EndDoc()
{
    FlushDots();
    if (steps_.empty())
        return;
    std::vector<PaintStep> sheet;
    sheet.swap(steps_);
    SendDocument(documents_ + 1, sheet);
    ++documents_;
}

void DocumentSurface::AbortDoc()
{
    DiscardDots();
    steps_.clear();
}

} // namespace sn
