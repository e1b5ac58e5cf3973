// Print-ready files, one per sheet or one page per sheet, drawn as the printer draws:
// device pixels at `dpi`, twips per pixel = 1440 / dpi.
//   Pdf: one file, one page per document, pages of `pageSize` (full page). Each page
//   is painted on a thread of its own while its sheet is drawn, step by step as the
//   steps come, into a document of its own in memory; the documents are joined in
//   order at Finish, and a sheet aborted drops its document (SetPagesAtOnce(false), or
//   less memory to spare than RoomForPagesAtOnce asks: each sheet is kept until it is
//   complete and one thread paints them all into the file, one after another).
//   Svg, Png, Bmp: one file per document, "<stem>-1.svg", "<stem>-2.svg", ...
//   (raster files on a white paper ground).
#pragma once

#include "core/PageArea.h"
#include "platform/DocumentSurface.h"

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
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
    // Also drops the page being painted for the sheet.
    void AbortDoc() override;
    // A PDF whose pages are painted side by side forks parts: their pages are painted
    // on threads of their own too, and spliced into the file's page order.
    std::unique_ptr<DrawingSurface> ForkLaterPart() override;
    void CallOff() override;

protected:
    void SendDocument(int number, std::vector<PaintStep> steps) override;
    // When pages are painted side by side, a sheet with a run of very many operations
    // (the Milky Way's dots) has its page painted while it is drawn: from that run on,
    // its steps go to the page's thread in batches as they come. Any other sheet goes
    // whole at its end.
    void Paint(PaintStep step) override;
    void PaintRun(PaintStep step, std::size_t operations) override;
    bool SheetBegun() const override { return openPage_ != nullptr; }
    // A part's pages join this file's in order; afterSheet is told of each in turn.
    void SpliceSheets(DrawingSurface& part) override;

private:
    QSize PagePixels() const;
    // The PDF's output, opened with the first page painted here or spliced in.
    void OpenPdfOutput();
    // A part called off stops drawing at its next step.
    void StopWhenCalledOff() const;
    // The page goes to the PDF's painting thread; the next sheet is drawn meanwhile.
    void SendPdfPage(std::vector<PaintStep> steps);
    // Ends the PDF's painter on its thread: whether it could finish the file.
    bool EndPdf();
    // One page of a PDF painted side by side with the others (pagesAtOnce_).
    struct PdfPage;
    // Whether this job's PDF pages are painted side by side; decided at its first step.
    bool PaintsPagesAtOnce();
    // A page for the sheet begun now, on a thread of its own (the file opened first).
    void BeginPdfPage();
    // The open page's steps kept so far go to its thread.
    void PostPdfSteps();
    // The open page's last step has come: it is ended on its thread.
    void EndPdfPage();
    // The open page is dropped (its sheet aborted or never ended).
    void DropOpenPdfPage();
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
    std::optional<bool> atOnce_;   // PaintsPagesAtOnce, once decided
    OutputFile* pdfOut_ = nullptr; // the PDF's file among pending_, once a page is begun
    std::vector<SerialThread*> pageThreads_; // of the pool, that this job's pages were posted to
    std::vector<std::unique_ptr<PdfPage>> pdfPages_;     // the sheets' pages, in page order
    std::vector<std::unique_ptr<PdfPage>> droppedPages_; // kept until their threads are done
    PdfPage* openPage_ = nullptr;       // the page of the sheet being drawn
    SerialThread* openThread_ = nullptr; // the thread painting it
    std::vector<PaintStep> openSteps_;   // its steps not yet handed over
    std::chrono::steady_clock::time_point openStepsSince_;
    bool isPart_ = false;                // a later part: its pages go into the forking file
    std::atomic<bool> calledOff_{false};
};

// A page whose side is `sidePixels` at `dpi`: the sheet's square at true size.
QPageSize SquarePage(int sidePixels, int dpi);

// A file page as paper: pixels at `dpi`, printable to its edges.
PageArea FilePage(const QPageSize& page, int dpi, const std::string& name);

} // namespace sn
