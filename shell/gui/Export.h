// "書き出し…": the sheets of the ticked versions as files, drawn by the print path
// onto the same document surfaces as soranowa-render (ExportSheets): the formats the
// format table offers the dialog, each at the sheet's true size, and those that take
// papers also on each paper of the paper table, laid out as printed (centred, with the
// assembly guide when the panel asks for it).
#pragma once

#include "core/PanelModel.h"
#include "core/PaperSizes.h"
#include "platform/FileDocumentSurface.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace sn {

// Vector output keeps the printer's resolution of soranowa-render's default; a raster
// sheet at that resolution runs to hundreds of megabytes for the larger radii, so PNG
// is written at half of it, still twice a usual screen's detail when printed.
inline constexpr int kExportVectorDpi = 600;
inline constexpr int kExportRasterDpi = 300;

struct ExportChoice {
    QString filter; // the file dialog's entry: "PDF A4 (*.pdf)"
    DocumentFormat format;
    int dpi;
    const PaperSize* paper; // none: the sheet's square at true size
    QString suffix;
};

// In the order of the file dialog's types; the first is the initial choice.
const std::vector<ExportChoice>& ExportChoices();
QStringList ExportFilters();

// `path` with the choice's suffix, unless it already ends with it.
QString WithSuffix(const QString& path, const ExportChoice& choice);

// What each sheet of an export is, in the order the sheets are drawn: on a paper
// with the guide 「組み立て案内」 first, then 「全天用-星図盤」, 「全天用-星野窓」, ….
QStringList SheetLabels(const PanelModel& panel, bool onPaper);

// The files an export to `path` writes: a file a sheet, named by its label after the
// name the user gave (早見盤.png: 早見盤-全天用-星図盤.png, …), or the one PDF.
QStringList ExportTargets(const QString& path, const ExportChoice& choice, const QStringList& labels);

// The file dialog of the export: a file name to write, starting at `start`, with
// `filter` (an index into `filters`) preselected and returned as chosen.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    // Empty when the user cancels.
    virtual QString Choose(QWidget* owner, const QString& start, const QStringList& filters, int& filter) = 0;
};

class DialogSaveFileChooser : public SaveFileChooser {
public:
    QString Choose(QWidget* owner, const QString& start, const QStringList& filters, int& filter) override;
};

// The file dialogs of ﾌｧｲﾙ → 開く／名前を付けて保存 (designs); empty when cancelled.
class DesignFileChooser {
public:
    virtual ~DesignFileChooser() = default;
    virtual QString Open(QWidget* owner, const QString& folder) = 0;
    virtual QString Save(QWidget* owner, const QString& start) = 0;
};

class DialogDesignFileChooser : public DesignFileChooser {
public:
    QString Open(QWidget* owner, const QString& folder) override;
    QString Save(QWidget* owner, const QString& start) override;
};

} // namespace sn
