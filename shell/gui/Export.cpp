#include "shell/gui/Export.h"

#include "shell/output/OutputFormats.h"

#include <QFileDialog>
#include <QFileInfo>

namespace sn {

namespace {

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

ExportChoice ChoiceOf(const OutputFormat& f, const PaperSize* paper)
{
    const QString suffix = FromView(f.Name());
    const QString where = paper ? FromView(paper->name) : QStringLiteral("実寸");
    // A format offered at true size only needs no word for it.
    const QString caption = f.dialog == DialogOffer::TrueSizeAndPapers ? FromView(f.caption) + QLatin1Char(' ') + where
                                                                       : FromView(f.caption);
    const int dpi = f.kind == OutputKind::Vector ? kExportVectorDpi : kExportRasterDpi;
    return {caption + QStringLiteral(" (*.") + suffix + QLatin1Char(')'), *f.document, dpi, paper, suffix};
}

} // namespace

const std::vector<ExportChoice>& ExportChoices()
{
    static const std::vector<ExportChoice> choices = [] {
        std::vector<ExportChoice> out;
        for (const OutputFormat& f : OutputFormats()) {
            if (f.dialog == DialogOffer::Hidden)
                continue;
            out.push_back(ChoiceOf(f, nullptr));
            if (f.dialog == DialogOffer::TrueSizeAndPapers)
                for (const PaperSize& paper : PaperSizes())
                    out.push_back(ChoiceOf(f, &paper));
        }
        return out;
    }();
    return choices;
}

QStringList ExportFilters()
{
    QStringList filters;
    for (const ExportChoice& c : ExportChoices())
        filters << c.filter;
    return filters;
}

QString WithSuffix(const QString& path, const ExportChoice& choice)
{
    if (QFileInfo(path).suffix().compare(choice.suffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + choice.suffix;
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
