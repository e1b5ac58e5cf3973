// Page streams of the PDF writer are deflated fast; every other deflate keeps its level.
#include "platform/FileDocumentSurface.h"
#include "platform/PdfDeflate.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>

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

TEST(PdfDeflate, ALargeStreamIsDeflatedInPiecesThatInflateAsOne)
{
    QByteArray text;
    while (text.size() < 3 * 1024 * 1024) // a Milky Way page's content, and then some
        text += PageLikeText();
    const long before = PdfDeflateScope::PieceStreams();
    QByteArray pieces;
    {
        const PdfDeflateScope scope;
        // Fed and taken a bit at a time, as Qt's writer does with its chunks.
        z_stream z{};
        ASSERT_EQ(deflateInit(&z, Z_DEFAULT_COMPRESSION), Z_OK);
        constexpr qsizetype kChunk = 100000;
        QByteArray out(kChunk, '\0');
        for (qsizetype at = 0; at < text.size(); at += kChunk) {
            z.next_in = reinterpret_cast<Bytef*>(text.data() + at);
            z.avail_in = static_cast<uInt>(std::min(kChunk, text.size() - at));
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            ASSERT_EQ(deflate(&z, Z_NO_FLUSH), Z_OK);
            pieces += out.left(out.size() - z.avail_out);
        }
        int ret = Z_OK;
        while (ret == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            ret = deflate(&z, Z_FINISH);
            pieces += out.left(out.size() - z.avail_out);
        }
        EXPECT_EQ(ret, Z_STREAM_END);
        EXPECT_EQ(z.total_out, static_cast<uLong>(pieces.size()));
        EXPECT_EQ(z.total_in, static_cast<uLong>(text.size()));
        deflateEnd(&z);
    }
    EXPECT_EQ(PdfDeflateScope::PieceStreams() - before, 1);
    // One zlib stream whose checksum holds: uncompress checks it.
    QByteArray back(text.size(), '\0');
    uLongf size = static_cast<uLongf>(back.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &size, reinterpret_cast<const Bytef*>(pieces.constData()),
                         static_cast<uLong>(pieces.size())),
              Z_OK);
    EXPECT_EQ(back, text);
    // Within a few per cent of one stream at the same level.
    EXPECT_LT(pieces.size(), DeflatedAt(text, Z_BEST_SPEED).size() * 105 / 100);
    // compress2 into too small a room is refused (Z_BUF_ERROR) and qCompress, which
    // starts small and grows, still gets the stream whole.
    {
        const PdfDeflateScope scope;
        QByteArray small(1000, '\0');
        uLongf room = static_cast<uLongf>(small.size());
        EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(small.data()), &room, reinterpret_cast<const Bytef*>(text.constData()),
                            static_cast<uLong>(text.size()), Z_BEST_SPEED),
                  Z_BUF_ERROR);
        EXPECT_EQ(qUncompress(qCompress(text)), text);
    }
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
