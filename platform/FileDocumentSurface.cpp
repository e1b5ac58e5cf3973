#include "platform/FileDocumentSurface.h"

#include "core/ProgramInfo.h"

#include "platform/BandedRaster.h"
#include "platform/ImageFiles.h"
#include "platform/OutputFile.h"
#include "platform/PdfDeflate.h"
#include "platform/PdfJoin.h"
#include "platform/RasterMemory.h"
#include "platform/SerialThread.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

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

// What every PDF of the surface is written with.
void SetUpPdf(QPdfWriter& pdf, int dpi, const QPageSize& page)
{
    pdf.setResolution(dpi);
    pdf.setPageSize(page);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("soranowa-render"));
}

std::runtime_error UnfinishedPdf(const QString& path)
{
    return std::runtime_error(OutputError(path, QStringLiteral("PDF を仕上げられません")).toStdString());
}

// The threads pages are painted on, kept from one job to the next and never ended:
// a thread that has painted a page has its fonts loaded and its caches warm (the
// southern disc of a 600 dpi kit with every layer, measured: 26-28 ms there, up to
// 44 ms on a fresh thread), and ending one costs some 0.5 ms of the toolkit's and
// the fonts' thread data at the end of every job (side by side, more). The
// program's one toolkit application outlives every job.
struct PageThreadPool {
    std::mutex lock;
    std::vector<SerialThread*> threads; // never deleted
    std::map<const SerialThread*, int> openPages; // a page still being drawn waits for its steps there
    std::size_t next = 0;
};

PageThreadPool& PageThreads()
{
    static auto* pool = new PageThreadPool; // never destroyed: its threads run until the process ends
    return *pool;
}

// The first step of a page, `task`, posted to the first thread free (the one that
// has painted longest) and holding no page still being drawn (of a version drawn at
// the same time), else to a new one, as many as there are cores; beyond that the
// pages share them in turn. The thread, or null when none could be made.
SerialThread* PostToPageThread(std::function<void()> task)
{
    PageThreadPool& pool = PageThreads();
    const std::lock_guard<std::mutex> hold(pool.lock);
    SerialThread* thread = nullptr;
    for (SerialThread* t : pool.threads)
        if (!thread && pool.openPages[t] == 0 && t->Idle())
            thread = t;
    if (!thread && pool.threads.size() < std::max(1u, std::thread::hardware_concurrency())) {
        try {
            auto made = std::make_unique<SerialThread>();
            pool.threads.push_back(made.get());
            thread = made.release();
        } catch (const std::system_error&) {
            // the threads begun so far take this page too
        }
    }
    if (!thread && !pool.threads.empty())
        thread = pool.threads[pool.next++ % pool.threads.size()];
    if (thread) {
        thread->Post(std::move(task)); // no longer free: taken before another can take it
        ++pool.openPages[thread];
    }
    return thread;
}

// The page open on `thread` has its last step posted.
void ClosePageOn(const SerialThread* thread)
{
    PageThreadPool& pool = PageThreads();
    const std::lock_guard<std::mutex> hold(pool.lock);
    --pool.openPages[thread];
}
} // namespace

// A page's own PDF in memory. The writer and painter are made, used and ended on the
// page's thread only (the toolkit's font engines belong to a thread); the tasks
// never throw, a failure is kept here.
struct FileDocumentSurface::PdfPage {
    QByteArray document;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    bool failed = false;
    bool ended = false;
    std::atomic<bool> dropped{false}; // steps not yet painted are skipped

    void Begin(int dpi, const QPageSize& page)
    {
        try {
            buffer = std::make_unique<QBuffer>(&document);
            buffer->open(QIODevice::WriteOnly);
            writer = std::make_unique<QPdfWriter>(buffer.get());
            SetUpPdf(*writer, dpi, page);
            painter = std::make_unique<QPainter>();
            failed = !painter->begin(writer.get());
            if (!failed)
                PreparePainter(*painter);
        } catch (...) {
            failed = true;
        }
    }
    void Run(const PaintStep& step)
    {
        if (failed || dropped)
            return;
        try {
            step(*painter);
        } catch (...) {
            failed = true; // a step that cannot be painted fails the page, and the file
        }
    }
    // Ends the document (kept) or drops it; the writer goes on this thread.
    void End(bool keep)
    {
        try {
            if (painter && painter->isActive()) {
                const PdfDeflateScope fastPage;
                ended = painter->end() && keep && !failed;
            }
        } catch (...) {
            ended = false;
        }
        painter.reset();
        writer.reset();
        buffer.reset();
        if (!keep)
            QByteArray().swap(document);
    }
};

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
            throw UnfinishedPdf(path_);
        }
    }
    if (openPage_)
        DropOpenPdfPage(); // a sheet never ended is not in the file
    if (!pdfPages_.empty()) {
        const bool joined = JoinPdfPages();
        if (!pdfOut_->Ok()) {
            const std::runtime_error error = WriteError(*pdfOut_);
            Abandon();
            throw error;
        }
        if (!joined) {
            Abandon();
            throw UnfinishedPdf(path_);
        }
    }
    std::vector<OutputFile*> files;
    for (auto& file : pending_)
        files.push_back(file.get());
    QString error;
    const bool placed = CommitTogether(files, &error);
    pending_.clear();
    pdfOut_ = nullptr;
    if (!placed)
        throw std::runtime_error(error.toStdString());
}

void FileDocumentSurface::Abandon()
{
    if (pdfPainter_)
        EndPdf();
    DropPdfPages();
    for (auto& file : pending_)
        file->Abandon();
    pending_.clear();
    pdfOut_ = nullptr;
}

void FileDocumentSurface::DropPdfPages()
{
    for (const auto& page : pdfPages_)
        page->dropped = true;
    if (openPage_)
        DropOpenPdfPage();
    for (auto& thread : pageThreads_) {
        try {
            thread->Wait();
        } catch (...) {
            // the job is dropped whatever its pages did
        }
    }
    pageThreads_.clear();
    pdfPages_.clear();
    droppedPages_.clear();
}

bool FileDocumentSurface::JoinPdfPages()
{
    bool painted = true;
    for (auto& thread : pageThreads_) {
        try {
            thread->Wait();
        } catch (...) {
            painted = false;
        }
    }
    pageThreads_.clear();
    droppedPages_.clear();
    std::vector<const QByteArray*> documents;
    for (const auto& page : pdfPages_) {
        painted = painted && page->ended; // a page that could not be painted fails the whole file
        documents.push_back(&page->document);
    }
    bool joined = false;
    if (painted && documents.size() == 1) {
        // A page alone is already the file, byte for byte what one writer makes.
        joined = pdfOut_->Write(documents.front()->constData(), static_cast<std::size_t>(documents.front()->size()));
    } else if (painted) {
        OutputFile& out = *pdfOut_;
        joined = !JoinPdfDocuments(documents, [&out](const void* data, std::size_t size) { return out.Write(data, size); });
    }
    pdfPages_.clear();
    return joined;
}

QSize FileDocumentSurface::PagePixels() const
{
    const QSizeF inches = pageSize_.size(QPageSize::Inch);
    return {static_cast<int>(std::lround(inches.width() * dpi_)), static_cast<int>(std::lround(inches.height() * dpi_))};
}

void FileDocumentSurface::OpenPdfOutput()
{
    if (pdfOut_)
        return;
    pending_.push_back(OpenOutput(path_));
    pdfOut_ = pending_.back().get();
    files_ << path_;
}

std::unique_ptr<DrawingSurface> FileDocumentSurface::ForkLaterPart()
{
    // One painter for the whole file paints its pages in order, and a job on every
    // core has none to spare: only pages painted each on its own can be spliced.
    if (format_ != DocumentFormat::Pdf || !PaintsPagesAtOnce())
        return nullptr;
    auto part = std::make_unique<FileDocumentSurface>(path_, format_, dpi_, pageSize_);
    part->isPart_ = true;
    part->atOnce_ = true;
    part->StartFrom(State());
    return part;
}

void FileDocumentSurface::SpliceSheets(DrawingSurface& other)
{
    auto& part = dynamic_cast<FileDocumentSurface&>(other);
    if (HasOpenDocument() || part.HasOpenDocument())
        throw std::logic_error("a part is spliced between sheets");
    if (!part.pdfPages_.empty())
        OpenPdfOutput();
    const auto append = [](auto& to, auto& from) {
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
        from.clear();
    };
    append(pdfPages_, part.pdfPages_);
    append(pageThreads_, part.pageThreads_);
    append(droppedPages_, part.droppedPages_);
    // Told in their turn, as though drawn here: a caller's progress and its stop.
    for (int i = 0; i < part.DocumentCount(); ++i) {
        const int number = CountDocument();
        if (afterSheet_)
            afterSheet_(number);
    }
}

void FileDocumentSurface::CallOff() { calledOff_ = true; }

void FileDocumentSurface::StopWhenCalledOff() const
{
    if (calledOff_)
        throw std::runtime_error("描画を取りやめました");
}

void FileDocumentSurface::SendDocument(int number, std::vector<PaintStep> steps)
{
    StopWhenCalledOff();
    // Refused before anything is drawn or written, while the message can still help.
    if (format_ == DocumentFormat::Pdf || format_ == DocumentFormat::Svg)
        if (const auto problem = DocumentTooLarge(AvailableMemoryBytes()))
            throw std::runtime_error(problem->toStdString());
    if (format_ == DocumentFormat::Pdf) {
        if (openPage_) {
            EndPdfPage(); // its steps have gone to its thread as they came
        } else if (PaintsPagesAtOnce()) {
            BeginPdfPage();
            openSteps_ = std::move(steps);
            EndPdfPage();
        } else {
            SendPdfPage(std::move(steps));
        }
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

bool FileDocumentSurface::PaintsPagesAtOnce()
{
    if (!atOnce_)
        atOnce_ = pagesAtOnce_ && !pdfPainter_ && RoomForPagesAtOnce(AvailableMemoryBytes());
    return *atOnce_;
}

void FileDocumentSurface::Paint(PaintStep step)
{
    StopWhenCalledOff();
    if (!openPage_) {
        DocumentSurface::Paint(std::move(step));
        return;
    }
    // A batch goes when it is this long or this old: a post costs the drawing thread a
    // wake-up of the page's, too dear for each of a sheet's hundreds of texts.
    constexpr std::size_t kBatchSteps = 64;
    constexpr auto kBatchAge = std::chrono::milliseconds(1);
    const auto now = std::chrono::steady_clock::now();
    if (openSteps_.empty())
        openStepsSince_ = now;
    openSteps_.push_back(std::move(step));
    if (openSteps_.size() >= kBatchSteps || now - openStepsSince_ >= kBatchAge)
        PostPdfSteps();
}

void FileDocumentSurface::PaintRun(PaintStep step, std::size_t operations)
{
    // The Milky Way's run is of 100 000 dots and more on a 600 dpi disc, tens of
    // milliseconds of the PDF writer's time, then spent while the labels are placed;
    // the largest other runs are of about a thousand stars or lines, and such a sheet
    // is painted fastest once complete (begun early, the 600 dpi kit took 11 % longer).
    constexpr std::size_t kPaintedWhileDrawn = 10000;
    if (!openPage_ && operations >= kPaintedWhileDrawn && format_ == DocumentFormat::Pdf && PaintsPagesAtOnce()) {
        BeginPdfPage();
        openSteps_ = TakeKeptSteps();
    }
    Paint(std::move(step));
    if (openPage_ && operations >= kPaintedWhileDrawn)
        PostPdfSteps();
}

void FileDocumentSurface::PostPdfSteps()
{
    if (openSteps_.empty())
        return;
    openThread_->Post([page = openPage_, steps = std::move(openSteps_)] {
        for (const PaintStep& step : steps)
            page->Run(step);
    });
    openSteps_.clear();
}

void FileDocumentSurface::BeginPdfPage()
{
    // Refused before anything is painted or written, while the message can still help.
    if (const auto problem = DocumentTooLarge(AvailableMemoryBytes()))
        throw std::runtime_error(problem->toStdString());
    if (!isPart_)
        OpenPdfOutput(); // a target refused before any page is painted
    auto page = std::make_unique<PdfPage>();
    SerialThread* thread =
        PostToPageThread([page = page.get(), dpi = dpi_, size = pageSize_] { page->Begin(dpi, size); });
    if (!thread)
        throw UnfinishedPdf(path_);
    if (std::find(pageThreads_.begin(), pageThreads_.end(), thread) == pageThreads_.end())
        pageThreads_.push_back(thread);
    pdfPages_.push_back(std::move(page));
    openPage_ = pdfPages_.back().get();
    openThread_ = thread;
}

void FileDocumentSurface::EndPdfPage()
{
    PostPdfSteps();
    openThread_->Post([page = openPage_] { page->End(!page->dropped); });
    ClosePageOn(openThread_);
    openPage_ = nullptr;
    openThread_ = nullptr;
}

void FileDocumentSurface::DropOpenPdfPage()
{
    openSteps_.clear();
    openThread_->Post([page = openPage_] { page->End(false); });
    ClosePageOn(openThread_);
    droppedPages_.push_back(std::move(pdfPages_.back())); // the open page is the last
    pdfPages_.pop_back();
    openPage_ = nullptr;
    openThread_ = nullptr;
}

void FileDocumentSurface::AbortDoc()
{
    DocumentSurface::AbortDoc();
    if (openPage_)
        DropOpenPdfPage();
}

void FileDocumentSurface::SendPdfPage(std::vector<PaintStep> steps)
{
    const bool first = !pdfPainter_;
    if (first) {
        pending_.push_back(OpenOutput(path_));
        pdf_ = std::make_unique<QPdfWriter>(pending_.back()->Device());
        SetUpPdf(*pdf_, dpi_, pageSize_);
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
