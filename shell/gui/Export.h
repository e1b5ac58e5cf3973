// "書き出し…": the sheets of the ticked versions as files, drawn by the print path
// onto the same document surfaces as soranowa-render: a PDF with one page a sheet
// (at the sheet's true size, or on A4 or A3 laid out as printed: centred, with the
// assembly guide when the panel asks for it), or one PNG or
// SVG file a sheet.
#pragma once

#include "platform/FileDocumentSurface.h"

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace sn {

// Vector output keeps the printer's resolution of soranowa-render's default; a raster
// sheet at that resolution runs to hundreds of megabytes for the larger radii, so PNG
// is written at half of it, still twice a usual screen's detail when printed.
inline constexpr int kExportVectorDpi = 600;
inline constexpr int kExportRasterDpi = 300;

struct ExportChoice {
    const char* filter;                         // the file dialog's entry
    DocumentFormat format;
    int dpi;
    std::optional<QPageSize::PageSizeId> paper; // none: the sheet's square at true size
    const char* suffix;
};

// In the order of the file dialog's types; the first is the initial choice.
const std::vector<ExportChoice>& ExportChoices();
QStringList ExportFilters();

// `path` with the choice's suffix, unless it already ends with it.
QString WithSuffix(const QString& path, const ExportChoice& choice);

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

} // namespace sn
