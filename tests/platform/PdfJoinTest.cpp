// The joiner of single-page documents: the joined file as poppler reads it back, its
// table checked against its objects, and documents it must refuse rather than guess at.
#include "platform/PdfJoin.h"
#include "tests/platform/PdfPages.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sn::test {

namespace {

// At 100 dots per inch a page of 100 pixels is one inch, 72 points; the tests' sides of 100, 200
// and 300 therefore read back as 72, 144 and 216 points.
constexpr int kDpi = 100;

// A page of `side` pixels at kDpi showing `text`, as the one page of its own document.
QByteArray OnePage(int side, const QString& text, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    SetSquarePage(pdf, kDpi, side);
    pdf.setCreator(QStringLiteral("joiner test"));
    pdf.setTitle(title);
    QPainter p(&pdf);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(side / 4);
    p.setFont(font);
    p.drawText(QPointF(side / 8.0, side / 2.0), text);
    // The bar lies clear above the text and marks the page's top left: at side 300 it covers 150
    // by 30 pixels, so pixel (10, 10) of the raster must be blue.
    p.fillRect(QRectF(0, 0, side / 2.0, side / 10.0), Qt::blue);
    // Ending the painter makes the writer put out the page and the closing table, so the bytes are
    // a whole document before they are returned.
    p.end();
    return bytes;
}

struct ToolRun {
    QString out, err;
};
// The exit code is not looked at. A tool that did not start gives two empty strings, so an empty
// `err` proves nothing unless `out` is checked too.
ToolRun Poppler(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Gives back the joiner's error, or nothing on success. The sink appends to `out`, so callers pass
// an empty array; returning true tells the joiner that the piece was taken.
std::optional<std::string> Join(const std::vector<const QByteArray*>& docs, QByteArray& out)
{
    return JoinPdfDocuments(docs, [&out](const void* data, std::size_t size) {
        out.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
        return true;
    });
}

} // namespace

TEST(PdfJoin, PagesInOrderWithTheFirstDocumentsInfoAndATableThatNamesEveryObject)
{
    // A title full of what object syntax treats specially, left as it is.
    const QString title = QStringLiteral("盤 (1 0 R) \\ 2 0 obj");
    // Three different sizes and texts, so that a page out of order shows. Only the first title may
    // survive the join.
    const QByteArray first = OnePage(100, QStringLiteral("一"), title);
    const QByteArray second = OnePage(200, QStringLiteral("二"), QStringLiteral("dropped"));
    const QByteArray third = OnePage(300, QStringLiteral("三"), QStringLiteral("dropped"));
    QByteArray joined;
    const auto error = Join({&first, &second, &third}, joined);
    ASSERT_FALSE(error) << *error;

    QTemporaryDir dir;
    const QString file = dir.filePath("joined.pdf");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(joined);
    // Closed before the tools run, as they read the file from disk and must find all of it.
    f.close();
    // A page range makes pdfinfo give the size of each page, not of the first alone.
    const ToolRun info = Poppler("pdfinfo", {"-f", "1", "-l", "9", file});
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression("Pages: +3\n")));
    EXPECT_TRUE(info.out.contains("Title:           " + title)) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("Creator:         joiner test"));
    const char* sizes[] = {"72 x 72", "144 x 144", "216 x 216"};
    const char* texts[] = {"一", "二", "三"};
    for (int page = 1; page <= 3; ++page) {
        EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Page +%1 size: +%2 pts").arg(page).arg(sizes[page - 1]))))
            << page;
        const ToolRun text = Poppler("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), file, "-"});
        EXPECT_TRUE(text.err.isEmpty()) << text.err.toStdString();
        // Trimmed because pdftotext ends a page with a line break and a form feed.
        EXPECT_EQ(text.out.trimmed(), QString::fromUtf8(texts[page - 1]));
    }
    const std::vector<QImage> pages = RasterPages(file, kDpi, 3, false);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].size(), QSize(300, 300));
    EXPECT_EQ(pages[2].pixelColor(10, 10), QColor(Qt::blue));

    // Every entry of the table points at its own object, and startxref at the table.
    const qsizetype start = joined.lastIndexOf("startxref\n");
    ASSERT_GT(start, 0);
    // "startxref\n" is 10 bytes long; the line after it holds the table's offset in decimal.
    const qsizetype table = joined.mid(start + 10).split('\n').front().trimmed().toLongLong();
    ASSERT_TRUE(joined.mid(table).startsWith("xref\n0 "));
    const QList<QByteArray> lines = joined.mid(table).split('\n');
    const int count = lines[1].split(' ')[1].toInt();
    for (int n = 1; n < count; ++n) {
        // An entry begins with its offset, padded with zeros to ten digits.
        const qsizetype at = lines[2 + n].left(10).toLongLong();
        EXPECT_TRUE(joined.mid(at).startsWith(QByteArray::number(n) + " 0 obj\n")) << "object " << n;
    }
    // Every stream of every document is in the joined file byte for byte.
    for (const QByteArray* doc : {&first, &second, &third})
        for (qsizetype at = doc->indexOf("stream\n"); at >= 0; at = doc->indexOf("stream\n", at + 1)) {
            // "endstream" has nine letters: with `at` set to end + 8, the loop's next search
            // starts at end + 9, just behind the word.
            const qsizetype end = doc->indexOf("endstream", at);
            EXPECT_TRUE(joined.contains(doc->mid(at, end - at)));
            at = end + 8; // past "endstream", whose last letters also read "stream"
        }
}

TEST(PdfJoin, RefusesDocumentsItCannotReadWhole)
{
    const QByteArray good = OnePage(100, QStringLiteral("一"), QString());
    // Where the digits of the table's offset begin, so that a case below can replace just the
    // number.
    const qsizetype start = good.lastIndexOf("startxref\n") + 10;
    const qsizetype header = good.indexOf("1 0 obj");
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Each case breaks one thing the joiner has to check. The two inserted bytes also move the
    // table away from its startxref offset, and "50" for "5" moves all that follows by one byte.
    const Case cases[] = {
        {"not a PDF", QByteArray("hello")},
        {"cut in half", good.left(good.size() / 2)},
        {"the table's offset one byte late", good.left(start) + QByteArray::number(good.mid(start).toLongLong() + 1) +
                                                   good.mid(good.indexOf('\n', start))},
        {"every object two bytes later than the table says", good.left(header) + "XX" + good.mid(header)},
        {"an object renumbered", QByteArray(good).replace("\n5 0 obj", "\n50 0 obj")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray out;
        // True means an error came back. The broken document is tried second and then first, so
        // that its place cannot hide it.
        EXPECT_TRUE(Join({&good, &c.bytes}, out));
        EXPECT_TRUE(Join({&c.bytes, &good}, out));
    }
    QByteArray out;
    EXPECT_FALSE(Join({&good, &good}, out)); // the same document twice is two pages
    // A sink that returns false, as on a failed write, must end in an error although both
    // documents are good.
    EXPECT_TRUE(JoinPdfDocuments({&good, &good}, [](const void*, std::size_t) { return false; }));
}

} // namespace sn::test
