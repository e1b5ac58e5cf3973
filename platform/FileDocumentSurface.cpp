#include "platform/FileDocumentSurface.h"

#include "core/ProgramInfo.h"

#include "platform/ImageFiles.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>
#include <stdexcept>

namespace sn {

namespace {
constexpr double kMetresPerInch = 0.0254;

std::runtime_error WriteError(const QString& file)
{
    return std::runtime_error("ファイルに書き込めません: " + file.toStdString());
}
} // namespace

QPageSize SquarePage(int sidePixels, int dpi)
{
    const double inches = static_cast<double>(sidePixels) / dpi;
    return QPageSize(QSizeF(inches, inches), QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

FileDocumentSurface::FileDocumentSurface(const QString& path, DocumentFormat format, int dpi,
                                         const QPageSize& pageSize)
    : path_(path), format_(format), dpi_(dpi), pageSize_(pageSize)
{
}

FileDocumentSurface::~FileDocumentSurface()
{
    try {
        Finish();
    } catch (...) {
        // A destructor cannot report; callers that care call Finish themselves.
    }
}

double FileDocumentSurface::TwipsPerPixelX() const { return kTwipsPerInch / dpi_; }
double FileDocumentSurface::TwipsPerPixelY() const { return kTwipsPerInch / dpi_; }

void FileDocumentSurface::Finish()
{
    if (!pdfPainter_)
        return;
    const bool ok = pdfPainter_->end();
    pdfPainter_.reset();
    pdf_.reset();
    if (!ok)
        throw WriteError(path_);
}

void FileDocumentSurface::SendDocument(int number, const std::vector<PaintStep>& steps)
{
    const QSizeF inches = pageSize_.size(QPageSize::Inch);
    const QSize pixels(static_cast<int>(std::lround(inches.width() * dpi_)),
                       static_cast<int>(std::lround(inches.height() * dpi_)));

    if (format_ == DocumentFormat::Pdf) {
        if (!pdfPainter_) {
            pdf_ = std::make_unique<QPdfWriter>(path_);
            pdf_->setResolution(dpi_);
            pdf_->setPageSize(pageSize_);
            pdf_->setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf_->setCreator(QStringLiteral("soranowa-render"));
            pdfPainter_ = std::make_unique<QPainter>();
            if (!pdfPainter_->begin(pdf_.get())) {
                pdfPainter_.reset();
                pdf_.reset();
                throw WriteError(path_);
            }
            PreparePainter(*pdfPainter_);
            files_ << path_;
        } else {
            pdf_->newPage();
        }
        for (const PaintStep& step : steps)
            step(*pdfPainter_);
        return;
    }

    const QString file = NumberedFileName(path_, number);
    if (format_ == DocumentFormat::Svg) {
        QSvgGenerator svg;
        svg.setFileName(file);
        svg.setResolution(dpi_);
        svg.setSize(pixels);
        svg.setViewBox(QRect(QPoint(0, 0), pixels));
        svg.setTitle(QString::fromUtf8(kProgramName));
        QPainter p;
        if (!p.begin(&svg))
            throw WriteError(file);
        PreparePainter(p);
        for (const PaintStep& step : steps)
            step(p);
        if (!p.end())
            throw WriteError(file);
    } else {
        QImage image(pixels, QImage::Format_RGB32);
        if (image.isNull())
            throw std::runtime_error("画像が大きすぎます: " + file.toStdString());
        image.fill(Qt::white);
        const int dpm = static_cast<int>(std::lround(dpi_ / kMetresPerInch));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        QPainter p(&image);
        PreparePainter(p);
        for (const PaintStep& step : steps)
            step(p);
        p.end();
        const bool written = format_ == DocumentFormat::Png ? WritePngFile(image, file) : WriteBmpFile(image, file);
        if (!written)
            throw WriteError(file);
    }
    files_ << file;
}

} // namespace sn
