#include "shell/gui/Export.h"

#include <QFileDialog>
#include <QFileInfo>

namespace sn {

const std::vector<ExportChoice>& ExportChoices()
{
    static const std::vector<ExportChoice> choices = {
        {"PDF 実寸 (*.pdf)", DocumentFormat::Pdf, kExportVectorDpi, std::nullopt, "pdf"},
        {"PDF A4 (*.pdf)", DocumentFormat::Pdf, kExportVectorDpi, QPageSize::A4, "pdf"},
        {"PDF A3 (*.pdf)", DocumentFormat::Pdf, kExportVectorDpi, QPageSize::A3, "pdf"},
        {"PNG 画像 (*.png)", DocumentFormat::Png, kExportRasterDpi, std::nullopt, "png"},
        {"SVG 図形 (*.svg)", DocumentFormat::Svg, kExportVectorDpi, std::nullopt, "svg"},
    };
    return choices;
}

QStringList ExportFilters()
{
    QStringList filters;
    for (const ExportChoice& c : ExportChoices())
        filters << QString::fromUtf8(c.filter);
    return filters;
}

QString WithSuffix(const QString& path, const ExportChoice& choice)
{
    const QString suffix = QString::fromLatin1(choice.suffix);
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString DialogSaveFileChooser::Choose(QWidget* owner, const QString& start, const QStringList& filters, int& filter)
{
    QString selected = filters.value(filter);
    const QString path = QFileDialog::getSaveFileName(owner, QStringLiteral("書き出し"), start,
                                                      filters.join(QStringLiteral(";;")), &selected);
    if (!path.isEmpty() && filters.contains(selected))
        filter = static_cast<int>(filters.indexOf(selected));
    return path;
}

} // namespace sn
