// The print preview: the sheets the print command would send, drawn at the current
// printer's resolution and shown on its paper, one page a sheet.
#pragma once

#include "platform/DocumentSurface.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace sn {

// A document surface that keeps its sheets instead of sending them.
class SheetCollector : public DocumentSurface {
public:
    explicit SheetCollector(double twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}
    double TwipsPerPixelX() const override { return twipsPerPixel_; }
    double TwipsPerPixelY() const override { return twipsPerPixel_; }
    std::vector<std::vector<PaintStep>> TakeSheets() { return std::move(sheets_); }

protected:
    void SendDocument(int, std::vector<PaintStep> steps) override { sheets_.push_back(std::move(steps)); }

private:
    double twipsPerPixel_;
    std::vector<std::vector<PaintStep>> sheets_;
};

// Paints the sheets onto `printer`'s pages, from the printable area's top-left corner
// as the printer draws them.
void PaintSheets(QPrinter& printer, const std::vector<std::vector<PaintStep>>& sheets);

class PrintPreviewWindow : public QWidget {
    Q_OBJECT
public:
    // `printer` must outlive the window. `owner` only places it.
    PrintPreviewWindow(QPrinter& printer, QWidget* owner);

    // Shows these sheets (again), on the printer's present paper.
    void Show(std::vector<std::vector<PaintStep>> sheets);
    int PageCount() const;
    QPrinter& Printer() const { return printer_; }
    QPrintPreviewWidget* Pages() const { return pages_; }

private:
    QPrinter& printer_;
    std::vector<std::vector<PaintStep>> sheets_;
    QPrintPreviewWidget* pages_;
    QLabel* summary_;
};

} // namespace sn
