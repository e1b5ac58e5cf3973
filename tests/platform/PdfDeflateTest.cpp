// Page streams of the PDF writer are deflated fast; every other deflate keeps its level.
#include "platform/FileDocumentSurface.h"
#include "platform/PdfDeflate.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <zlib.h>

#include <gtest/gtest.h>

namespace sn {

namespace {

// Numbers as a page's content has them: compressible, but not trivially.
QByteArray PageLikeText()
{
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += QByteArray::number((i * 7919) % 4498) + ' ' + QByteArray::number((i * 104729) % 4498) + " 1 1 re\n";
    return text;
}

// The bytes zlib's own deflate makes at `level` (deflateInit2_ is not replaced).
QByteArray DeflatedAt(const QByteArray& in, int level)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(in.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// Through deflateInit, as Qt's writer and any other caller reach it.
QByteArray DeflatedThroughInit(const QByteArray& in, int level)
{
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, level), Z_OK);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(in.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

TEST(PdfDeflate, OnlyStreamsBegunInsideAScopeAreDeflatedFast)
{
    const QByteArray text = PageLikeText();
    const QByteArray fast = DeflatedAt(text, Z_BEST_SPEED);
    const QByteArray best = DeflatedAt(text, Z_BEST_COMPRESSION);
    ASSERT_NE(fast, best);
    for (int level : {Z_DEFAULT_COMPRESSION, Z_BEST_COMPRESSION, 3})
        EXPECT_EQ(DeflatedThroughInit(text, level), DeflatedAt(text, level)) << level;
    // qCompress (QtCore) keeps the level it asks for, outside a scope.
    EXPECT_EQ(qCompress(text, Z_BEST_COMPRESSION).mid(4), best);
    {
        const PdfDeflateScope scope;
        EXPECT_EQ(DeflatedThroughInit(text, Z_BEST_COMPRESSION), fast);
    }
    EXPECT_EQ(DeflatedThroughInit(text, Z_BEST_COMPRESSION), best);
}

TEST(PdfDeflate, TheDocumentWriterReachesIt)
{
    QTemporaryDir dir;
    const long before = PdfDeflateScope::FastStreams();
    {
        FileDocumentSurface pdf(dir.filePath("a.pdf"), DocumentFormat::Pdf, 600, SquarePage(600, 600));
        for (int sheet = 0; sheet < 2; ++sheet) {
            for (int i = 0; i < 100; ++i)
                pdf.Line(i, 0, 600 - i, 600);
            pdf.EndDoc();
        }
        pdf.Finish();
    }
    // One stream at least for each of the two pages.
    EXPECT_GE(PdfDeflateScope::FastStreams() - before, 2);
}

} // namespace sn
