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
                           const QStringList& sheetFiles, const std::function<void(int)>& afterSheet)
{
    FileDocumentSurface files(path, format, dpi, page);
    files.SetSheetFileNames(sheetFiles);
    files.SetAfterSheet(afterSheet);
    std::optional<std::string> error;
    try {
        error = draw(files);
        if (!error)
            files.Finish();
    } catch (const std::bad_alloc&) {
        error = MemoryShortMessage(AvailableMemoryBytes()).toStdString();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error) {
        files.AbortDoc();
        files.Abandon();
        return {{}, error, {}};
    }
    return {files.Files(), std::nullopt, files.LabelsLeftOut()};
}

SheetFiles ExportSheets(const PanelModel& panel, const RenderSettings& s, const Places& places, RenderContext& ctx,
                        const SheetExport& job, const SkyData* sky)
{
    if (job.paper) {
        const QPageSize page = PageSizeOf(*job.paper);
        const PageArea area = FilePage(page, job.dpi, std::string(job.paper->name));
        return WriteSheetFiles(job.path, job.format, job.dpi, page, [&](FileDocumentSurface& files) {
            return PrintOnPaper(panel, s, places, &files, area, ctx, sky);
        }, job.sheetFiles, job.afterSheet);
    }
    const int side = PictureSide(PrinterScale(s.radiusCm, kTwipsPerInch / job.dpi));
    return WriteSheetFiles(job.path, job.format, job.dpi, SquarePage(side, job.dpi),
                           [&](FileDocumentSurface& files) { return PrintCommand(panel, s, places, &files, ctx, sky); },
                           job.sheetFiles, job.afterSheet);
}

} // namespace sn
