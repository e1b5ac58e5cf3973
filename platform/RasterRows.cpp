#include "platform/RasterRows.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace sn {

namespace {

constexpr int kBytesPerPixel = 3; // both files keep three channels; no alpha
// Sheets and previews are mostly flat colour. Measured on previews and 600 dpi sheets:
// unfiltered RGB rows come out 10-13 % smaller than "Sub" (the antialiased edges, grey
// on one colour, are more alike raw than as differences) and cost no filter pass;
// level 2 takes the instructions of level 1 and 1-5 % off the file (level 3 and up
// cost more). memLevel 6 in place of 8: every 32 KiB of input slides the whole hash
// table, an eighth to a sixth of the work at 8; 6 costs 0.1-0.6 % in size.
constexpr int kPngDeflateLevel = 2;
constexpr int kPngDeflateMemLevel = 6;
// Palette rows are one byte a pixel, so a flat run is a run of one byte: run-length
// matches alone give a file 8-15 % smaller than level 2 for 5-20 % fewer instructions.
// Their memLevel sets the block size only (and the table slid, unused): 7 was the
// fastest.
constexpr int kPalettePngStrategy = Z_RLE;
constexpr int kPalettePngMemLevel = 7;
constexpr int kPngWindowBits = 15; // the largest window: smaller ones grow the file and slide more often
constexpr std::size_t kIdatChunkBytes = 1 << 18;
constexpr std::uint8_t kPngFilterNone = 0;

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int s = 0; s < 32; s += 8)
        b.push_back(static_cast<std::uint8_t>(v >> s));
}

void Put32Big(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

bool WriteChunk(const ByteSink& sink, const char* type, const std::uint8_t* data, std::size_t size)
{
    std::uint8_t head[8];
    Put32Big(head, static_cast<std::uint32_t>(size));
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0)
        crc = crc32(crc, data, static_cast<uInt>(size));
    std::uint8_t tail[4];
    Put32Big(tail, static_cast<std::uint32_t>(crc));
    return sink(head, sizeof head) && (size == 0 || sink(data, size)) && sink(tail, sizeof tail);
}

constexpr std::uint8_t kColourTypeGrey = 0;
constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::uint8_t kColourTypePalette = 3;

// The signature, IHDR (8 bits a channel, or a palette index) and pHYs.
bool WriteHead(const ByteSink& sink, int width, int height, std::uint8_t colourType, int dpmX, int dpmY)
{
    constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr std::uint8_t kBitsPerChannel = 8; // for a palette file: bits per index
    constexpr std::uint8_t kPhysUnitMetre = 1;
    std::uint8_t ihdr[13] = {};
    Put32Big(ihdr, static_cast<std::uint32_t>(width));
    Put32Big(ihdr + 4, static_cast<std::uint32_t>(height));
    ihdr[8] = kBitsPerChannel;
    ihdr[9] = colourType;
    std::uint8_t phys[9] = {};
    Put32Big(phys, static_cast<std::uint32_t>(dpmX));
    Put32Big(phys + 4, static_cast<std::uint32_t>(dpmY));
    phys[8] = kPhysUnitMetre;
    return sink(kSignature, sizeof kSignature) && WriteChunk(sink, "IHDR", ihdr, sizeof ihdr) &&
           WriteChunk(sink, "pHYs", phys, sizeof phys);
}

// One slice of a PNG's rows deflated on its own: a raw deflate stream ended on a byte
// boundary (a sync flush) or, for the picture's last slice, finished; slices joined in
// order are one deflate stream, the zlib stream round it taking their checksums
// combined.
struct DeflatedSlice {
    std::vector<std::uint8_t> deflated;
    uLong adler = 1; // adler32 of nothing
    std::size_t inBytes = 0;
    bool ok = true;
};

// Writes a row's `samples` bytes at the pointer given (and may write one byte past them).
using RowFill = std::function<void(int y, std::uint8_t* samples)>;

bool PumpSlice(z_stream& z, int flush, std::vector<std::uint8_t>& buffer, std::vector<std::uint8_t>& out)
{
    for (;;) {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        const int r = deflate(&z, flush);
        if (r == Z_STREAM_ERROR)
            return false;
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        if (flush == Z_FINISH ? r == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0))
            return true;
    }
}

// Rows [first, end), each its filter byte and `samples` bytes from `fill`, deflated into
// `out`. Rows of one byte a pixel (grey, palette indices) have runs of one colour as
// runs of one byte (kPalettePngStrategy); RGB rows are deflated as PngRowEncoder's.
void DeflateSlice(int first, int end, std::size_t samples, bool bytePixels, bool finish, const RowFill& fill,
                  DeflatedSlice& out)
{
    z_stream z{};
    constexpr int kRawDeflate = -kPngWindowBits;
    if (deflateInit2(&z, kPngDeflateLevel, Z_DEFLATED, kRawDeflate, bytePixels ? kPalettePngMemLevel : kPngDeflateMemLevel,
                     bytePixels ? kPalettePngStrategy : Z_DEFAULT_STRATEGY) != Z_OK) {
        out.ok = false;
        return;
    }
    std::vector<std::uint8_t> row(1 + samples + 1);
    std::vector<std::uint8_t> buffer(kIdatChunkBytes);
    for (int y = first; y < end && out.ok; ++y) {
        row[0] = kPngFilterNone;
        fill(y, row.data() + 1);
        out.adler = adler32(out.adler, row.data(), static_cast<uInt>(1 + samples));
        out.inBytes += 1 + samples;
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(1 + samples);
        out.ok = PumpSlice(z, finish && y == end - 1 ? Z_FINISH : Z_NO_FLUSH, buffer, out.deflated);
    }
    if (out.ok && !finish)
        out.ok = PumpSlice(z, Z_SYNC_FLUSH, buffer, out.deflated);
    deflateEnd(&z);
}

// Deflate with a 32 KiB window (CINFO 7), no preset dictionary, the check bits making
// the pair a multiple of 31: the zlib stream's head, in the first IDAT.
constexpr std::uint8_t kZlibHeader[2] = {0x78, 0x01};

// The slices' bytes as IDAT chunks, in order, their checksums combined into `adler`.
bool WriteSlices(const ByteSink& sink, const std::vector<DeflatedSlice>& slices, uLong& adler)
{
    for (const DeflatedSlice& slice : slices) {
        if (!slice.ok)
            return false;
        adler = adler32_combine(adler, slice.adler, static_cast<z_off_t>(slice.inBytes));
        for (std::size_t at = 0; at < slice.deflated.size(); at += kIdatChunkBytes) {
            const std::size_t size = std::min(kIdatChunkBytes, slice.deflated.size() - at);
            if (!WriteChunk(sink, "IDAT", slice.deflated.data() + at, size))
                return false;
        }
    }
    return true;
}

// The zlib stream's checksum in the last IDAT, and the end of the file.
bool WriteTrailer(const ByteSink& sink, uLong adler)
{
    std::uint8_t trailer[4];
    Put32Big(trailer, static_cast<std::uint32_t>(adler));
    return WriteChunk(sink, "IDAT", trailer, sizeof trailer) && WriteChunk(sink, "IEND", nullptr, 0);
}

std::vector<std::uint8_t> PaletteBytes(const std::vector<QRgb>& palette)
{
    std::vector<std::uint8_t> plte;
    for (const QRgb c : palette)
        plte.insert(plte.end(), {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                                 static_cast<std::uint8_t>(qBlue(c))});
    return plte;
}

class PngRows : public RowEncoder {
public:
    // RGB rows through PutRow, or with a palette (1 to 256 colours) rows of indices
    // through PutIndexRow.
    PngRows(ByteSink sink, int width, int height, const std::vector<QRgb>* palette = nullptr)
        : sink_(std::move(sink)), width_(width), rowsLeft_(height), palette_(palette)
    {
    }
    ~PngRows() override
    {
        if (started_)
            deflateEnd(&z_);
    }

    bool Start(int dpmX, int dpmY)
    {
        if (!WriteHead(sink_, width_, rowsLeft_, palette_ ? kColourTypePalette : kColourTypeRgb, dpmX, dpmY))
            return false;
        if (palette_) {
            const std::vector<std::uint8_t> plte = PaletteBytes(*palette_);
            if (!Chunk("PLTE", plte.data(), plte.size()))
                return false;
        }
        if (deflateInit2(&z_, kPngDeflateLevel, Z_DEFLATED, kPngWindowBits,
                         palette_ ? kPalettePngMemLevel : kPngDeflateMemLevel,
                         palette_ ? kPalettePngStrategy : Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        started_ = true;
        // One byte more than an RGB row: each pixel is stored as four bytes, the
        // fourth overwritten by the next pixel's first.
        row_.resize(1 + static_cast<std::size_t>(width_) * (palette_ ? 1 : kBytesPerPixel) + 1);
        out_.resize(kIdatChunkBytes);
        z_.next_out = out_.data();
        z_.avail_out = static_cast<uInt>(out_.size());
        return true;
    }

    // The next row of a palette file: `width` indices into the palette.
    bool PutIndexRow(const std::uint8_t* indices)
    {
        return Row([&](std::uint8_t* o) { std::copy(indices, indices + width_, o); });
    }

    bool BottomUp() const override { return false; }

    bool PutRow(const QRgb* px) override
    {
        return Row([&](std::uint8_t* o) {
            // 0xAARRGGBB byte-swapped and shifted is 0x00BBGGRR: stored little-endian it
            // puts R, G, B first.
            const QRgb* const end = px + width_;
            for (; px != end; ++px, o += kBytesPerPixel)
                qToLittleEndian<quint32>(qbswap<quint32>(*px) >> 8, o);
        });
    }

    bool Finish() override
    {
        ok_ = ok_ && rowsLeft_ == 0 && Pump(Z_FINISH) && Chunk("IEND", nullptr, 0);
        return ok_;
    }

private:
    bool Sink(const void* data, std::size_t size) { return sink_(data, size); }

    // Deflates the next row, unfiltered: `fill` writes its bytes after the filter byte.
    template <class Fill>
    bool Row(Fill fill)
    {
        if (!ok_ || rowsLeft_ == 0)
            return ok_ = false;
        --rowsLeft_;
        row_[0] = kPngFilterNone;
        fill(row_.data() + 1);
        z_.next_in = row_.data();
        z_.avail_in = static_cast<uInt>(row_.size() - 1); // the spare byte stays out
        return ok_ = Pump(Z_NO_FLUSH);
    }

    bool Chunk(const char* type, const std::uint8_t* data, std::size_t size)
    {
        return WriteChunk(sink_, type, data, size);
    }

    // Deflates what is given; a full output buffer becomes one IDAT chunk.
    bool Pump(int flush)
    {
        for (;;) {
            const int r = deflate(&z_, flush);
            if (r == Z_STREAM_ERROR)
                return false;
            if (z_.avail_out == 0 || (flush == Z_FINISH && r == Z_STREAM_END)) {
                if (!Chunk("IDAT", out_.data(), out_.size() - z_.avail_out))
                    return false;
                z_.next_out = out_.data();
                z_.avail_out = static_cast<uInt>(out_.size());
            }
            if (flush == Z_FINISH ? r == Z_STREAM_END : z_.avail_in == 0)
                return true;
        }
    }

    ByteSink sink_;
    int width_;
    int rowsLeft_;
    const std::vector<QRgb>* palette_;
    z_stream z_{};
    bool started_ = false;
    bool ok_ = true;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> out_;
};

// Rows of a band deflated slice by slice on threads of their own. Each slice is a raw
// deflate stream ended on a byte boundary (a sync flush; the sheet's last slice
// finishes the stream instead), so the slices joined in order are one deflate stream;
// the zlib stream round it takes the checksums combined.
class BandedPng : public RowEncoder {
public:
    BandedPng(ByteSink sink, int width, int height, bool grey, unsigned threads)
        : sink_(std::move(sink)), width_(width), rowsLeft_(height), grey_(grey),
          threads_(threads ? threads : std::max(1u, std::thread::hardware_concurrency()))
    {
    }
    ~BandedPng() override { Wait(); }

    bool Start(int dpmX, int dpmY)
    {
        return WriteHead(sink_, width_, rowsLeft_, grey_ ? kColourTypeGrey : kColourTypeRgb, dpmX, dpmY) &&
               WriteChunk(sink_, "IDAT", kZlibHeader, 2);
    }

    bool BottomUp() const override { return false; }

    bool PutRow(const QRgb* px) override
    {
        // A lone row is a band of one, kept until it is deflated.
        if (!WriteSlices())
            return ok_ = false;
        lone_ = QImage(reinterpret_cast<const uchar*>(px), width_, 1, QImage::Format_RGB32).copy();
        return PutBand(lone_, 1);
    }

    bool PutBand(const QImage& band, int rows) override
    {
        if (!ok_ || rows <= 0 || rows > rowsLeft_ || band.width() != width_)
            return ok_ = false;
        rowsLeft_ -= rows;
        const bool last = rowsLeft_ == 0;
        // The band before is done with its image once its slices are written.
        if (!WriteSlices())
            return ok_ = false;
        const int n = static_cast<int>(std::min<unsigned>(threads_, static_cast<unsigned>(rows)));
        slices_.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            Slice& slice = slices_[static_cast<std::size_t>(i)];
            slice = Slice{};
            const int first = rows * i / n, end = rows * (i + 1) / n;
            workers_.emplace_back([this, &slice, &band, first, end, finish = last && i == n - 1] {
                Deflate(band, first, end, finish, slice);
            });
        }
        return true;
    }

    bool Drain() override { return ok_ = WriteSlices() && ok_; }

    bool Finish() override
    {
        ok_ = ok_ && rowsLeft_ == 0 && WriteSlices() && WriteTrailer(sink_, adler_);
        return ok_;
    }

private:
    using Slice = DeflatedSlice;

    void Wait()
    {
        for (std::thread& t : workers_)
            t.join();
        workers_.clear();
    }

    // Waits for the band in flight and writes its slices in order.
    bool WriteSlices()
    {
        Wait();
        const bool ok = sn::WriteSlices(sink_, slices_, adler_);
        slices_.clear();
        return ok;
    }

    // Rows [first, end) of `band`, each its filter byte and samples, deflated into `out`.
    void Deflate(const QImage& band, int first, int end, bool finish, Slice& out) const
    {
        const std::size_t samples = static_cast<std::size_t>(width_) * (grey_ ? 1 : kBytesPerPixel);
        DeflateSlice(first, end, samples, grey_, finish, [&](int y, std::uint8_t* o) {
            const QRgb* px = reinterpret_cast<const QRgb*>(band.constScanLine(y));
            if (grey_) {
                for (const QRgb* const stop = px + width_; px != stop; ++px)
                    *o++ = static_cast<std::uint8_t>(qGreen(*px));
            } else {
                for (const QRgb* const stop = px + width_; px != stop; ++px, o += kBytesPerPixel)
                    qToLittleEndian<quint32>(qbswap<quint32>(*px) >> 8, o);
            }
        }, out);
    }

    ByteSink sink_;
    int width_;
    int rowsLeft_;
    bool grey_;
    unsigned threads_;
    bool ok_ = true;
    uLong adler_ = 1;
    std::vector<Slice> slices_;
    std::vector<std::thread> workers_;
    QImage lone_;
};

class BmpRows : public RowEncoder {
public:
    BmpRows(ByteSink sink, int width, int height)
        : sink_(std::move(sink)), width_(width), rowsLeft_(height),
          row_((static_cast<std::size_t>(width) * kBytesPerPixel + 3) & ~std::size_t{3}, 0)
    {
    }

    bool Start(int dpmX, int dpmY)
    {
        constexpr std::uint32_t kFileHeaderBytes = 14;
        constexpr std::uint32_t kInfoHeaderBytes = 40;
        const std::uint64_t pixelBytes = static_cast<std::uint64_t>(row_.size()) * rowsLeft_;
        if (pixelBytes + kFileHeaderBytes + kInfoHeaderBytes > UINT32_MAX)
            return false; // beyond what the header's 32-bit sizes can say
        std::vector<std::uint8_t> head;
        head.push_back('B');
        head.push_back('M');
        Put32(head, kFileHeaderBytes + kInfoHeaderBytes + static_cast<std::uint32_t>(pixelBytes));
        Put32(head, 0); // reserved
        Put32(head, kFileHeaderBytes + kInfoHeaderBytes);
        Put32(head, kInfoHeaderBytes);
        Put32(head, static_cast<std::uint32_t>(width_));
        Put32(head, static_cast<std::uint32_t>(rowsLeft_)); // positive: rows bottom-up
        Put16(head, 1);                                     // planes
        Put16(head, kBytesPerPixel * 8);
        Put32(head, 0); // no compression
        Put32(head, static_cast<std::uint32_t>(pixelBytes));
        Put32(head, static_cast<std::uint32_t>(dpmX));
        Put32(head, static_cast<std::uint32_t>(dpmY));
        Put32(head, 0); // colours used
        Put32(head, 0); // important colours
        return sink_(head.data(), head.size());
    }

    bool BottomUp() const override { return true; }

    bool PutRow(const QRgb* px) override
    {
        if (!ok_ || rowsLeft_ == 0)
            return ok_ = false;
        --rowsLeft_;
        std::uint8_t* o = row_.data();
        for (int x = 0; x < width_; ++x, o += kBytesPerPixel) {
            o[0] = static_cast<std::uint8_t>(qBlue(px[x]));
            o[1] = static_cast<std::uint8_t>(qGreen(px[x]));
            o[2] = static_cast<std::uint8_t>(qRed(px[x]));
        }
        return ok_ = sink_(row_.data(), row_.size());
    }

    bool Finish() override { return ok_ = ok_ && rowsLeft_ == 0; }

private:
    ByteSink sink_;
    int width_;
    int rowsLeft_;
    std::vector<std::uint8_t> row_;
    bool ok_ = true;
};

} // namespace

std::unique_ptr<RowEncoder> PngRowEncoder(ByteSink sink, int width, int height, int dpmX, int dpmY)
{
    auto e = std::make_unique<PngRows>(std::move(sink), width, height);
    return width > 0 && height > 0 && e->Start(dpmX, dpmY) ? std::move(e) : nullptr;
}

bool WritePalettePng(ByteSink sink, int width, int height, int dpmX, int dpmY, const std::vector<QRgb>& palette,
                     const std::uint8_t* indices)
{
    if (width <= 0 || height <= 0 || palette.empty() || palette.size() > kPngPaletteColours)
        return false;
    PngRows png(std::move(sink), width, height, &palette);
    if (!png.Start(dpmX, dpmY))
        return false;
    for (int y = 0; y < height; ++y)
        if (!png.PutIndexRow(indices + static_cast<std::size_t>(y) * width))
            return false;
    return png.Finish();
}

namespace {
// Runs task(0) to task(n - 1) side by side, each on a thread of its own but the first
// (and any the system gives no thread), which run on the caller's; returns once all
// have run.
void RunSideBySide(std::size_t n, const std::function<void(std::size_t)>& task)
{
    std::vector<std::thread> helpers;
    std::vector<std::size_t> here; // the tasks this thread runs
    for (std::size_t i = 0; i < n; ++i) {
        try {
            if (i == 0)
                here.push_back(i);
            else
                helpers.emplace_back(task, i);
        } catch (const std::system_error&) {
            here.push_back(i); // no thread to spare: run here
        }
    }
    for (const std::size_t i : here)
        task(i);
    for (std::thread& t : helpers)
        t.join();
}
} // namespace

bool WritePalettePngInSlices(ByteSink sink, int width, int height, int dpmX, int dpmY, const std::vector<QRgb>& palette,
                             const std::vector<int>& starts, const std::function<void(int, std::uint8_t*)>& indexRow)
{
    if (width <= 0 || height <= 0 || palette.empty() || palette.size() > kPngPaletteColours || starts.size() < 2 ||
        starts.front() != 0 || starts.back() != height || !std::is_sorted(starts.begin(), starts.end()))
        return false;
    const std::vector<std::uint8_t> plte = PaletteBytes(palette);
    if (!WriteHead(sink, width, height, kColourTypePalette, dpmX, dpmY) ||
        !WriteChunk(sink, "PLTE", plte.data(), plte.size()) || !WriteChunk(sink, "IDAT", kZlibHeader, 2))
        return false;
    const std::size_t n = starts.size() - 1;
    std::vector<DeflatedSlice> slices(n);
    auto deflateSlice = [&](std::size_t i) {
        DeflateSlice(starts[i], starts[i + 1], static_cast<std::size_t>(width), true, i == n - 1, indexRow, slices[i]);
    };
    RunSideBySide(n, deflateSlice);
    uLong adler = 1;
    return WriteSlices(sink, slices, adler) && WriteTrailer(sink, adler);
}

std::unique_ptr<RowEncoder> PngBandEncoder(ByteSink sink, int width, int height, int dpmX, int dpmY, bool grey,
                                           unsigned threads)
{
    auto e = std::make_unique<BandedPng>(std::move(sink), width, height, grey, threads);
    return width > 0 && height > 0 && e->Start(dpmX, dpmY) ? std::move(e) : nullptr;
}

bool RowEncoder::PutBand(const QImage& band, int rows)
{
    for (int y = 0; y < rows; ++y)
        if (!PutRow(reinterpret_cast<const QRgb*>(band.constScanLine(y))))
            return false;
    return true;
}

std::unique_ptr<RowEncoder> BmpRowEncoder(ByteSink sink, int width, int height, int dpmX, int dpmY)
{
    auto e = std::make_unique<BmpRows>(std::move(sink), width, height);
    return width > 0 && height > 0 && e->Start(dpmX, dpmY) ? std::move(e) : nullptr;
}

} // namespace sn
