// Reading back the PDFs the vector tests write: their pages rasterised by pdftoppm and
// their page streams inflated.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <zlib.h>

#include <vector>

namespace sn::test {

// A square page of `sidePixels` at `dpi`, without margins: pixels as the tests place them.
inline void SetSquarePage(QPdfWriter& pdf, int dpi, int sidePixels)
{
    pdf.setResolution(dpi);
    const double inches = static_cast<double>(sidePixels) / dpi;
    pdf.setPageSize(QPageSize(QSizeF(inches, inches), QPageSize::Inch, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
}

// The first `pages` pages of `pdf` at `dpi`, grey or in colour.
inline std::vector<QImage> RasterPages(const QString& pdf, int dpi, int pages, bool grey)
{
    constexpr int kRasterTimeoutMs = 60000;
    const QString stem = pdf + QStringLiteral("-%1").arg(dpi);
    QStringList args{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png")};
    if (grey)
        args << QStringLiteral("-gray");
    args << pdf << stem;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), args);
    p.waitForFinished(kRasterTimeoutMs);
    std::vector<QImage> out;
    for (int n = 1; n <= pages; ++n)
        out.emplace_back(stem + QStringLiteral("-%1.png").arg(n));
    return out;
}

// The page streams of a PDF that QPdfWriter wrote, inflated.
inline std::vector<QByteArray> PageStreams(const QString& file)
{
    constexpr qsizetype kLargestPage = 1 << 22; // inflated bytes of the tests' pages
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray d = f.readAll();
    std::vector<QByteArray> pages;
    for (qsizetype at = d.indexOf("stream\n"); at >= 0; at = d.indexOf("stream\n", at + 1)) {
        const qsizetype begin = at + 7, end = d.indexOf("endstream", begin);
        QByteArray out(kLargestPage, '\0');
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(d.constData() + begin), static_cast<uLong>(end - begin)) == Z_OK) {
            out.resize(static_cast<qsizetype>(size));
            if (out.contains(" cm\n")) // a page's content, not a font or an image
                pages.push_back(out);
        }
    }
    return pages;
}

} // namespace sn::test
