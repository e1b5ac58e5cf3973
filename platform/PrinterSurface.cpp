#include "platform/PrinterSurface.h"

#include "platform/PdfDeflate.h"

#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace sn {

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer), outputFileName_(printer.outputFileName())
{
    printer_.setFullPage(true);
}

double PrinterSurface::TwipsPerPixelX() const { return kTwipsPerInch / printer_.resolution(); }
double PrinterSurface::TwipsPerPixelY() const { return kTwipsPerInch / printer_.resolution(); }

void PrinterSurface::SendDocument(int number, const std::vector<PaintStep>& steps)
{
    if (!outputFileName_.isEmpty())
        printer_.setOutputFileName(NumberedFileName(outputFileName_, number));
    const PdfDeflateScope fastPages;
    QPainter p;
    if (!p.begin(&printer_))
        throw std::runtime_error("印刷を開始できません: " + printer_.printerName().toStdString());
    PreparePainter(p);
    for (const PaintStep& step : steps)
        step(p);
    if (!p.end())
        throw std::runtime_error("印刷を終了できません: " + printer_.printerName().toStdString());
}

} // namespace sn
