/*
 * Looks a paper's millimetre measures up among Qt's standard page sizes and builds a named page
 * from them where none matches.
 */
#include "shell/output/PaperPage.h"

#include <QSizeF>
#include <QString>

namespace sn {

QPageSize PageSizeOf(const PaperSize& paper)
{
    const QSizeF mm(paper.widthMm, paper.heightMm);
    const QPageSize::PageSizeId id = QPageSize::id(mm, QPageSize::Millimeter, QPageSize::ExactMatch);
    // QPageSize::id answers Custom when no standard size has exactly these measures.
    if (id != QPageSize::Custom)
        return QPageSize(id);
    const QString name = QString::fromUtf8(paper.name.data(), static_cast<qsizetype>(paper.name.size()));
    return QPageSize(mm, QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

} // namespace sn
