// The sheets of a render written to files through the file document surfaces: the one
// way both programs (soranowa-render and the export dialog) put sheets into files.
// Whole or not at all: a failed job leaves every target as it was.
#pragma once

#include "core/PaperSizes.h"
#include "core/PanelModel.h"
#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Places.h"
#include "render/RenderSheets.h"
#include "platform/FileDocumentSurface.h"

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sn {

struct SheetFiles {
    QStringList files;                // in place, in the order of the sheets
    std::optional<std::string> error; // set: nothing was put in place
    std::vector<std::string> labelsLeftOut; // texts the sheets had no clear place for
};

// Draws with `draw` onto a file document surface and puts its files in place. `draw`
// ends each sheet (EndDoc) and returns a refusal, or throws; either way the sheet
// drawn so far and every file not yet in place are dropped. `pagesAtOnce`: a PDF's
// pages painted side by side (FileDocumentSurface::SetPagesAtOnce).
SheetFiles WriteSheetFiles(const QString& path, DocumentFormat format, int dpi, const QPageSize& page,
                           const std::function<std::optional<std::string>(FileDocumentSurface&)>& draw,
                           const QStringList& sheetFiles = {}, const std::function<void(int)>& afterSheet = {},
                           bool pagesAtOnce = true);

struct SheetExport {
    QString path;
    DocumentFormat format = DocumentFormat::Pdf;
    int dpi = 0;
    const PaperSize* paper = nullptr; // none: each sheet on its square at true size
    QStringList sheetFiles;           // one a sheet, for the formats of a file a sheet; else numbered
    std::function<void(int)> afterSheet; // told each sheet's number when drawn; may throw to stop
    bool pagesAtOnce = true;             // off where a job already runs on every core
};

// The print command's sheets into files: on a paper laid out as printed (centred, with
// the assembly guide as `s` asks), else each sheet on its own square at true size.
// With `sky` the sheets are drawn from it instead of the files.
SheetFiles ExportSheets(const PanelModel& panel, const RenderSettings& s, const Places& places, RenderContext& ctx,
                        const SheetExport& job, const SkyData* sky = nullptr);

// The same pages on any surface at `dpi` (a trace writes them as they print): the
// paper's pages with the guide and marks as `s` asks; a refusal when a sheet does not fit.
std::optional<std::string> DrawOnPaper(const PanelModel& panel, const RenderSettings& s, const Places& places,
                                       RenderContext& ctx, DrawingSurface& surface, const PaperSize& paper, int dpi,
                                       const SkyData* sky = nullptr);

} // namespace sn
