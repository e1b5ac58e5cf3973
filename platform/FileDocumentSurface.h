// Print-ready files, one per sheet or one page per sheet, drawn as the printer draws:
// device pixels at `dpi`, twips per pixel = 1440 / dpi.
//   Pdf: one file, one page per document, pages of `pageSize` (full page). A file of
//   several pages has each painted on a thread of its own as soon as it is sent, into
//   a document of its own in memory, and the documents joined in order at Finish
//   (SetPagesAtOnce(false), or less memory to spare than RoomForPagesAtOnce asks: one
//   thread paints them all into the file, one after another).
//   Svg, Png, Bmp: one file per document, "<stem>-1.svg", "<stem>-2.svg", ...
//   (raster files on a white paper ground).
#pragma once

#include "core/PageArea.h"
#include "platform/DocumentSurface.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPdfWriter;

namespace sn {

class OutputFile;
class SerialThread;

enum class DocumentFormat { Pdf, Svg, Png, Bmp };

class FileDocumentSurface : public DocumentSurface {
public:
    FileDocumentSurface(const QString& path, DocumentFormat format, int dpi, const QPageSize& pageSize);
    ~FileDocumentSurface() override;

    // Closes the PDF and puts the job's files in place as one set (CommitTogether).
    // Throws std::runtime_error with the message when any cannot be written; every
    // target then stays as it was.
    void Finish();
    // Drops every file not yet in place; the targets stay as they were.
    void Abandon();
    // Files of the job (in place once Finish has returned).
    const QStringList& Files() const { return files_; }
    // One file a sheet (PNG, SVG, BMP): the n-th sheet goes to names[n - 1] instead of
    // the numbered name, as long as there are names.
    void SetSheetFileNames(QStringList names) { sheetNames_ = std::move(names); }
    // Called with the sheet's number once each sheet is drawn; it may throw to stop
    // the job (nothing is then put in place).
    void SetAfterSheet(std::function<void(int)> f) { afterSheet_ = std::move(f); }
    // Whether a PDF's pages are painted side by side (the default), each on its own
    // thread; off for callers that already run a job on every core. Set before the
    // first sheet is sent.
    void SetPagesAtOnce(bool atOnce) { pagesAtOnce_ = atOnce; }

    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;

protected:
    void SendDocument(int number, std::vector<PaintStep> steps) override;

private:
    QSize PagePixels() const;
    // The page goes to the PDF's painting thread; the next sheet is drawn meanwhile.
    void SendPdfPage(std::vector<PaintStep> steps);
    // Ends the PDF's painter on its thread: whether it could finish the file.
    bool EndPdf();
    // The page goes to a thread of its own (pagesAtOnce_).
    void SendPdfPageAtOnce(std::vector<PaintStep> steps);
    // Waits for every page and writes the file: whether all were painted and joined.
    bool JoinPdfPages();
    // Waits for the pages still being painted and drops them.
    void DropPdfPages();
    void SendSvg(const QString& file, const std::vector<PaintStep>& steps);
    // PNG or BMP, drawn and written band by band.
    void SendRaster(const QString& file, const std::vector<PaintStep>& steps);
    QString path_;
    DocumentFormat format_;
    int dpi_;
    QPageSize pageSize_;
    QStringList files_;
    QStringList sheetNames_;
    std::function<void(int)> afterSheet_;
    std::vector<std::unique_ptr<OutputFile>> pending_;
    std::unique_ptr<QPdfWriter> pdf_;
    std::unique_ptr<QPainter> pdfPainter_;
    std::unique_ptr<SerialThread> pdfThread_; // paints pdf_ from its first page to its end
    bool pagesAtOnce_ = true;
    OutputFile* pdfOut_ = nullptr; // the PDF's file among pending_, once a page is sent
    std::vector<std::unique_ptr<SerialThread>> pageThreads_;
    std::vector<std::unique_ptr<QByteArray>> pageDocuments_; // each page's own PDF, in page order
    std::atomic<bool> droppingPages_{false}; // pages not yet begun are skipped
};

// A page whose side is `sidePixels` at `dpi`: the sheet's square at true size.
QPageSize SquarePage(int sidePixels, int dpi);

// A file page as paper: pixels at `dpi`, printable to its edges.
PageArea FilePage(const QPageSize& page, int dpi, const std::string& name);

} // namespace sn
