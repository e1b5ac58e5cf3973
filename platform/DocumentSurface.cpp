/*
 * Turns the steps kept for a sheet into a numbered document, or discards them.
 */
#include "platform/DocumentSurface.h"

#include <QFileInfo>

namespace sn {

QString NumberedFileName(const QString& name, int number)
{
    const QFileInfo info(name);
    // Only the last suffix moves: a.tar.gz with 2 gives a.tar-2.gz.
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    const QString base = info.suffix().isEmpty() ? name : name.left(name.size() - suffix.size());
    return base + "-" + QString::number(number) + suffix;
}

void DocumentSurface::EndDoc()
{
    FlushPending();
    if (steps_.empty() && !SheetBegun())
        return;
    std::vector<PaintStep> sheet;
    // Emptied before sending: if SendDocument throws, these steps are gone and the number is used
    // again.
    sheet.swap(steps_);
    SendDocument(documents_ + 1, std::move(sheet));
    ForgetSheetColours();
    ++documents_;
}

void DocumentSurface::AbortDoc()
{
    DiscardPending();
    ForgetSheetColours();
    steps_.clear();
}

} // namespace sn
