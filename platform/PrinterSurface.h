// The printer page: a QPrinter (a CUPS printer through Qt, or PDF file output) at the
// printer's own resolution, full page, origin at the paper's top-left. One print job
// per sheet: EndDoc sends the sheet drawn since the previous EndDoc as its own job.
//
// Twips per pixel = 1440 / resolution (2.4 at 600 dpi). For PDF file output the n-th
// document goes to NumberedFileName of the printer's output file name, so sheets do
// not overwrite each other.
#pragma once

#include "platform/DocumentSurface.h"

#include <QString>

class QPrinter;

namespace sn {

class PrinterSurface : public DocumentSurface {
public:
    // The printer must outlive the surface; it is switched to full-page drawing.
    explicit PrinterSurface(QPrinter& printer);

    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;

protected:
    void SendDocument(int number, const std::vector<PaintStep>& steps) override;

private:
    QPrinter& printer_;
    QString outputFileName_;
};

} // namespace sn
