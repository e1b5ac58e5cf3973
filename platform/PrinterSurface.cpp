/*
 * Replays a sheet's kept steps on a painter opened on the printer, so that one begin and end
 * enclose one print job. PrinterPage measures the paper for the same drawing origin that the
 * constructor sets.
 */
#include "platform/PrinterSurface.h"

#include "platform/PdfDeflate.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace sn {

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer), outputFileName_(printer.outputFileName())
{
    // A printer cannot reach its paper's edges: pixel (0, 0) is where it can begin.
    printer_.setFullPage(false);
}

double PrinterSurface::TwipsPerPixelX() const { return kTwipsPerInch / printer_.resolution(); }
double PrinterSurface::TwipsPerPixelY() const { return kTwipsPerInch / printer_.resolution(); }

void PrinterSurface::SendDocument(int number, std::vector<PaintStep> steps)
{
    // Numbered from the name kept at construction: the printer's own is overwritten here, so
    // numbering that would add number to number. Both names are set before begin, which opens the
    // job.
    if (!outputFileName_.isEmpty())
        printer_.setOutputFileName(NumberedFileName(outputFileName_, number));
    if (!documentName_.isEmpty())
        printer_.setDocName(documentName_);
    documentName_.clear();
    const PdfDeflateScope fastPages;
    QPainter p;
    if (!p.begin(&printer_))
        throw std::runtime_error("印刷を開始できません: " + printer_.printerName().toStdString());
    PreparePainter(p);
    for (const PaintStep& step : steps)
        step(p);
    // Ended by hand, since the painter's destructor would drop the result and a failed job would
    // pass unnoticed.
    if (!p.end())
        throw std::runtime_error("印刷を終了できません: " + printer_.printerName().toStdString());
}

PageArea PrinterPage(QPrinter& printer)
{
    // In full-page mode Qt's pageRect is the whole paper, and both offsets below would come out 0.
    printer.setFullPage(false);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    return {printer.pageLayout().pageSize().name().toStdString(),
            paper.width(),
            paper.height(),
            printable.left() - paper.left(),
            printable.top() - paper.top(),
            printable.width(),
            printable.height()};
}

} // namespace sn
