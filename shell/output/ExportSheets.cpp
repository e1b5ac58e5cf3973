/*
 * Runs a drawing function against a file document surface and turns its outcome into one result:
 * the files in place, or an error and no files. ExportSheets picks the page, a named paper or a
 * square just large enough for the sheet, and passes the matching print call to WriteSheetFiles as
 * that function.
 */
#include "shell/output/ExportSheets.h"

#include "core/Units.h"
#include "platform/RasterMemory.h"
#include "render/Kit.h"
#include "render/RenderSheets.h"
#include "shell/output/PaperPage.h"

#include <exception>
#include <new>

namespace sn {

SheetFiles WriteSheetFiles(const QString& path, DocumentFormat format, int dpi, const QPageSize& page,
                           const std::function<std::optional<std::string>(FileDocumentSurface&)>& draw,
                           const QStringList& sheetFiles, const std::function<void(int)>& afterSheet,
                           bool pagesAtOnce)
{
    FileDocumentSurface files(path, format, dpi, page);
    files.SetSheetFileNames(sheetFiles);
    files.SetAfterSheet(afterSheet);
    files.SetPagesAtOnce(pagesAtOnce);
    std::optional<std::string> error;
    try {
        // A refusal comes back as a value and a failure as an exception; both end up in `error`.
        // Finish stands inside the try, so its own exceptions are caught as well.
        error = draw(files);
        if (!error)
            files.Finish();
    } catch (const std::bad_alloc&) {
        error = MemoryShortMessage(AvailableMemoryBytes()).toStdString();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error) {
        // The sheet still open is aborted first, then the files of the sheets already drawn are
        // given up.
        files.AbortDoc();
        files.Abandon();
        return {{}, error, {}};
    }
    return {files.Files(), std::nullopt, files.LabelsLeftOut()};
}

std::optional<std::string> DrawOnPaper(const PanelModel& panel, const RenderSettings& s, const Places& places,
                                       RenderContext& ctx, DrawingSurface& surface, const PaperSize& paper, int dpi,
                                       const SkyData* sky)
{
    const PageArea area = FilePage(PageSizeOf(paper), dpi, std::string(paper.name));
    return PrintOnPaper(panel, s, places, &surface, area, ctx, sky);
}

SheetFiles ExportSheets(const PanelModel& panel, const RenderSettings& s, const Places& places, RenderContext& ctx,
                        const SheetExport& job, const SkyData* sky)
{
    // The drawing functions capture by reference, which holds because WriteSheetFiles calls them
    // before it returns.
    if (job.paper) {
        return WriteSheetFiles(job.path, job.format, job.dpi, PageSizeOf(*job.paper), [&](FileDocumentSurface& files) {
            return DrawOnPaper(panel, s, places, ctx, files, *job.paper, job.dpi, sky);
        }, job.sheetFiles, job.afterSheet, job.pagesAtOnce);
    }
    // An inch has 1440 twips, so 360 dpi gives 4 twips a pixel. The job's dpi is 0 until the
    // caller sets it and must not reach this division so.
    const int side = PictureSide(PrinterScale(s.radiusCm, kTwipsPerInch / job.dpi));
    return WriteSheetFiles(job.path, job.format, job.dpi, SquarePage(side, job.dpi),
                           [&](FileDocumentSurface& files) { return PrintCommand(panel, s, places, &files, ctx, sky); },
                           job.sheetFiles, job.afterSheet, job.pagesAtOnce);
}

} // namespace sn
