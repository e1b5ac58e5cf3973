#include "platform/FileDocumentSurface.h"

#include "core/ProgramInfo.h"

#include "platform/BandedRaster.h"
#include "platform/ImageFiles.h"
#include "platform/OutputFile.h"
#include "platform/PdfDeflate.h"
#include "platform/RasterMemory.h"
#include "platform/SerialThread.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sn {

namespace {
constexpr double kMetresPerInch = 0.0254;

std::runtime_error WriteError(const OutputFile& file)
{
    return std::runtime_error(file.Error().toStdString());
}

// A new output for `target`, open; throws when the target is refused.
std::unique_ptr<OutputFile> OpenOutput(const QString& target)
{
    auto file = std::make_unique<OutputFile>(target);
    if (!file->Open())
        throw WriteError(*file);
    return file;
}
} // namespace

QPageSize SquarePage(int sidePixels, int dpi)
{
    const double inches = static_cast<double>(sidePixels) / dpi;
    return QPageSize(QSizeF(inches, inches), QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

PageArea FilePage(const QPageSize& page, int dpi, const std::string& name)
{
    const QSizeF inches = page.size(QPageSize::Inch);
    const double w = inches.width() * dpi, h = inches.height() * dpi;
    return {name, w, h, 0, 0, w, h};
}

FileDocumentSurface::FileDocumentSurface(const QString& path, DocumentFormat format, int dpi,
                                         const QPageSize& pageSize)
    : path_(path), format_(format), dpi_(dpi), pageSize_(pageSize)
{
}

FileDocumentSurface::~FileDocumentSurface()
{
    // Finish was not called or failed: nothing of this job replaces a target.
    Abandon();
}

double FileDocumentSurface::TwipsPerPixelX() const { return kTwipsPerInch / dpi_; }
double FileDocumentSurface::TwipsPerPixelY() const { return kTwipsPerInch / dpi_; }

bool FileDocumentSurface::EndPdf()
{
    bool ended = false;
    try {
        pdfThread_->Wait(); // a page that could not be painted ends the file unfinished
        pdfThread_->Post([this, &ended] {
            const PdfDeflateScope fastPages;
            ended = pdfPainter_->end();
        });
        pdfThread_->Wait();
    } catch (...) {
        pdfThread_->Post([this] { pdfPainter_->end(); });
        pdfThread_->Wait();
        ended = false;
    }
    pdfThread_.reset();
    pdfPainter_.reset();
    pdf_.reset();
    return ended;
}

void FileDocumentSurface::Finish()
{
    if (pdfPainter_) {
        if (!EndPdf()) {
            Abandon();
            throw std::runtime_error(OutputError(path_, QStringLiteral("PDF を仕上げられません")).toStdString());
        }
    }
    std::vector<OutputFile*> files;
    for (auto& file : pending_)
        files.push_back(file.get());
    QString error;
    const bool placed = CommitTogether(files, &error);
    pending_.clear();
    if (!placed)
        throw std::runtime_error(error.toStdString());
}

void FileDocumentSurface::Abandon()
{
    if (pdfPainter_)
        EndPdf();
    for (auto& file : pending_)
        file->Abandon();
    pending_.clear();
}

QSize FileDocumentSurface::PagePixels() const
{
    const QSizeF inches = pageSize_.size(QPageSize::Inch);
    return {static_cast<int>(std::lround(inches.width() * dpi_)), static_cast<int>(std::lround(inches.height() * dpi_))};
}

void FileDocumentSurface::SendDocument(int number, std::vector<PaintStep> steps)
{
    // Refused before anything is drawn or written, while the message can still help.
    if (format_ == DocumentFormat::Pdf || format_ == DocumentFormat::Svg)
        if (const auto problem = DocumentTooLarge(AvailableMemoryBytes()))
            throw std::runtime_error(problem->toStdString());
    if (format_ == DocumentFormat::Pdf) {
        SendPdfPage(std::move(steps));
        if (afterSheet_)
            afterSheet_(number);
        return;
    }
    const QString file =
        number <= sheetNames_.size() ? sheetNames_[number - 1] : NumberedFileName(path_, number);
    if (format_ == DocumentFormat::Svg)
        SendSvg(file, steps);
    else
        SendRaster(file, steps);
    files_ << file;
    if (afterSheet_)
        afterSheet_(number);
}

void FileDocumentSurface::SendPdfPage(std::vector<PaintStep> steps)
{
    const bool first = !pdfPainter_;
    if (first) {
        pending_.push_back(OpenOutput(path_));
        pdf_ = std::make_unique<QPdfWriter>(pending_.back()->Device());
        pdf_->setResolution(dpi_);
        pdf_->setPageSize(pageSize_);
        pdf_->setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf_->setCreator(QStringLiteral("soranowa-render"));
        pdfPainter_ = std::make_unique<QPainter>();
        if (!pdfPainter_->begin(pdf_.get())) {
            pdfPainter_.reset();
            pdf_.reset();
            throw WriteError(*pending_.back());
        }
        PreparePainter(*pdfPainter_);
        files_ << path_;
        pdfThread_ = std::make_unique<SerialThread>();
    }
    pdfThread_->Post([this, first, steps = std::move(steps)] {
        if (!first) {
            const PdfDeflateScope fastPages; // the page before goes out now
            pdf_->newPage();
        }
        for (const PaintStep& step : steps)
            step(*pdfPainter_);
    });
}

void FileDocumentSurface::SendSvg(const QString& file, const std::vector<PaintStep>& steps)
{
    const QSize pixels = PagePixels();
    pending_.push_back(OpenOutput(file));
    OutputFile& out = *pending_.back();
    QSvgGenerator svg;
    svg.setOutputDevice(out.Device());
    svg.setResolution(dpi_);
    svg.setSize(pixels);
    svg.setViewBox(QRect(QPoint(0, 0), pixels));
    svg.setTitle(QString::fromUtf8(kProgramName));
    QPainter p;
    if (!p.begin(&svg))
        throw WriteError(out);
    PreparePainter(p);
    for (const PaintStep& step : steps)
        step(p);
    if (!p.end() || !out.Ok())
        throw WriteError(out);
}

void FileDocumentSurface::SendRaster(const QString& file, const std::vector<PaintStep>& steps)
{
    const QSize pixels = PagePixels();
    // Refused before anything is drawn or written, while the message can still help.
    // A raster sheet is held one band at a time; a PNG sheet of several bands two,
    // one drawn while the other is deflated.
    const int bandRows = std::min(pixels.height(), BandRows(pixels.width()));
    const int heldBands = format_ == DocumentFormat::Png && bandRows < pixels.height() ? 2 : 1;
    const QSize held(pixels.width(), bandRows * heldBands);
    if (const auto problem = RasterTooLarge(held, AvailableMemoryBytes()))
        throw std::runtime_error(problem->toStdString());
    pending_.push_back(OpenOutput(file));
    OutputFile& out = *pending_.back();
    // Drawn in bands and written as they are done: a sheet at true size can be far
    // larger than memory.
    const int dpm = static_cast<int>(std::lround(dpi_ / kMetresPerInch));
    const ByteSink sink = [&out](const void* data, std::size_t size) { return out.Write(data, size); };
    auto rows = format_ == DocumentFormat::Png
                    ? PngBandEncoder(sink, pixels.width(), pixels.height(), dpm, dpm, SheetIsGrey())
                    : BmpRowEncoder(sink, pixels.width(), pixels.height(), dpm, dpm);
    const auto draw = [&steps](QPainter& p) {
        for (const PaintStep& step : steps)
            step(p);
    };
    if (!rows || !DrawInBands(pixels, dpm, Qt::white, draw, *rows) || !rows->Finish() || !out.Ok())
        throw WriteError(out);
}

} // namespace sn
