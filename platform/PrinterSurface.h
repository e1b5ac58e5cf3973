// The printer page: a QPrinter (a CUPS printer through Qt, or PDF file output) at the
// printer's own resolution, origin at the top-left of the printable area, as the
// printer draws. One print job per sheet: EndDoc sends the sheet drawn since the
// previous EndDoc as its own job, under the name given by NameDocument.
//
// Twips per pixel = 1440 / resolution (2.4 at 600 dpi). For PDF file output the n-th
// document goes to NumberedFileName of the printer's output file name, so sheets do
// not overwrite each other.
#pragma once

#include "core/PageArea.h"
#include "platform/DocumentSurface.h"

#include <QString>

class QPrinter;

namespace sn {

class PrinterSurface : public DocumentSurface {
public:
    // The printer must outlive the surface; it is switched to drawing from its
    // printable area.
    explicit PrinterSurface(QPrinter& printer);

    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;
    void NameDocument(const std::string& name) override { documentName_ = QString::fromStdString(name); }

protected:
    void SendDocument(int number, std::vector<PaintStep> steps) override;

private:
    QPrinter& printer_;
    QString outputFileName_;
    QString documentName_;
};

// The printer's paper and printable area in its device pixels, drawing from the
// printable area (the printer is switched to that).
PageArea PrinterPage(QPrinter& printer);

} // namespace sn
