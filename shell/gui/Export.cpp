/*
 * Turns the format and paper tables into the choices the export dialog offers, and works out what
 * the exported files are called. FrmMain::ExportCommand passes ExportFilters to the chooser, uses
 * the returned index to look up ExportChoices, completes the name with WithSuffix, then pairs
 * SheetLabels with ExportTargets. The filters and the choices must therefore keep one order. The
 * two Dialog classes at the end put Qt's file dialogs behind the chooser interfaces.
 */
#include "shell/gui/Export.h"

#include "shell/output/DesignFile.h"
#include "shell/output/OutputFormats.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace sn {

namespace {

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The choice keeps `paper` as a pointer, so it must point into a table that outlives the list;
// null means true size. f.document is dereferenced unchecked, so a format that isn't Hidden must
// have one.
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
    // Built on the first call and kept until the program ends, so references and indexes into it
    // stay valid between exports.
    static const std::vector<ExportChoice> choices = [] {
        std::vector<ExportChoice> out;
        for (const OutputFormat& f : OutputFormats()) {
            if (f.dialog == DialogOffer::Hidden)
                continue;
            out.push_back(ChoiceOf(f, nullptr));
            // True size comes first, then the papers: with two everyday papers such a format gives
            // three entries. The loop variable is a reference because its address is stored; a
            // copy's address would dangle.
            if (f.dialog == DialogOffer::TrueSizeAndPapers)
                for (const PaperSize& paper : PaperSizes())
                    if (paper.use == PaperUse::Everyday)
                        out.push_back(ChoiceOf(f, &paper));
        }
        return out;
    }();
    return choices;
}

// Labels are matched to sheets by position, so a change in drawing order must be made here too.
// With the guide, both versions and check5 ticked, a paper export has 1 + 2 + 2 = 5 labels.
QStringList SheetLabels(const PanelModel& panel, bool onPaper)
{
    QStringList labels;
    // On paper the guide page comes first, as the print job has it.
    if (onPaper && panel.checkKumitate)
        labels << QStringLiteral("組み立て案内");
    for (const bool allSky : {true, false}) {
        if (!(allSky ? panel.check8 : panel.check9))
            continue;
        const QString version = allSky ? QStringLiteral("全天用") : QStringLiteral("南天用");
        labels << version + QStringLiteral("-星図盤");
        if (panel.check5)
            labels << version + QStringLiteral("-星野窓");
    }
    return labels;
}

QStringList ExportTargets(const QString& path, const ExportChoice& choice, const QStringList& labels)
{
    if (choice.format == DocumentFormat::Pdf)
        return {path};
    const QFileInfo info(path);
    // Only the last suffix is cut off: a.b.png gives a.b-全天用-星図盤.png. The suffix is taken from
    // `path`, so call WithSuffix first or the names end in a bare dot.
    const QString stem = info.dir().filePath(info.completeBaseName());
    QStringList files;
    for (const QString& label : labels)
        files << stem + QLatin1Char('-') + label + QLatin1Char('.') + info.suffix();
    return files;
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
    // Case is ignored, so 早見盤.PNG stays as it is. Another ending is kept and added to, as it may
    // belong to the name: 早見盤.v2 becomes 早見盤.v2.png.
    if (QFileInfo(path).suffix().compare(choice.suffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + choice.suffix;
}

QString DialogSaveFileChooser::Choose(QWidget* owner, const QString& start, const QStringList& filters, int& filter)
{
    QString selected = filters.value(filter);
    const QString path = QFileDialog::getSaveFileName(owner, QStringLiteral("書き出し"), start,
                                                      filters.join(QStringLiteral(";;")), &selected);
    // `filter` stays unchanged on cancel or when the dialog reports an entry not in the list, so
    // the caller's index remains usable.
    if (!path.isEmpty() && filters.contains(selected))
        filter = static_cast<int>(filters.indexOf(selected));
    return path;
}

namespace {
QString DesignFilter() { return QStringLiteral("ソラノワ舎の設計 (*.") + QString::fromUtf8(kDesignSuffix) + QLatin1Char(')'); }
} // namespace

QString DialogDesignFileChooser::Open(QWidget* owner, const QString& folder)
{
    return QFileDialog::getOpenFileName(owner, QStringLiteral("設計を開く"), folder, DesignFilter());
}

// The path is returned as the dialog gives it; FrmMain::SaveDesignAs adds a missing suffix.
QString DialogDesignFileChooser::Save(QWidget* owner, const QString& start)
{
    return QFileDialog::getSaveFileName(owner, QStringLiteral("名前を付けて保存"), start, DesignFilter());
}

} // namespace sn
