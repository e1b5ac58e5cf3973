#include "platform/PdfDeflate.h"

#include "platform/RasterMemory.h"

#include <zlib.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace sn {

namespace {
thread_local int tScopes = 0;
std::atomic<long> gFastStreams{0};
std::atomic<long> gPieceStreams{0};

// A stream begun inside a scope keeps its input until it is finished, then deflates
// it in pieces of this size on as many cores, each piece ended on a byte boundary
// (a sync flush) and primed with the window before it, so the pieces join into one
// zlib stream. Smaller streams are one piece: the bytes zlib itself makes.
constexpr std::size_t kPieceBytes = 256 * 1024;
constexpr std::size_t kWindowBytes = 32 * 1024; // deflate's window (MAX_WBITS)
constexpr unsigned kMostThreads = 8;
constexpr int kDefaultMemLevel = 8; // zlib's DEF_MEM_LEVEL
constexpr int kRawDeflate = -MAX_WBITS;

using DeflateFn = int (*)(z_streamp, int);
using DeflateEndFn = int (*)(z_streamp);

template <class Fn>
Fn Real(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
DeflateFn RealDeflate()
{
    static const DeflateFn fn = Real<DeflateFn>("deflate");
    return fn;
}
DeflateEndFn RealDeflateEnd()
{
    static const DeflateEndFn fn = Real<DeflateEndFn>("deflateEnd");
    return fn;
}

// One kept stream: its level, the input so far, and once finished the whole output
// and how much of it the caller has taken.
struct Kept {
    z_streamp stream;
    int level;
    std::vector<unsigned char> in;
    std::vector<unsigned char> out;
    std::size_t taken = 0;
    bool finished = false;
};
// Streams are begun, used and ended on one thread (Qt's writer does all three in one
// call), so each thread keeps its own and no lock is needed.
thread_local std::vector<std::unique_ptr<Kept>> tKept;

Kept* KeptFor(z_streamp strm)
{
    for (auto& k : tKept)
        if (k->stream == strm)
            return k.get();
    return nullptr;
}

// Raw deflate of in[begin, end) at `level`, primed with the window before `begin`,
// ended by a sync flush or, for the last piece, by the final block.
bool DeflatePiece(const std::vector<unsigned char>& in, std::size_t begin, std::size_t end, int level, bool last,
                  std::vector<unsigned char>& out)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, kRawDeflate, kDefaultMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    bool ok = true;
    if (begin > 0) {
        const std::size_t from = begin > kWindowBytes ? begin - kWindowBytes : 0;
        ok = deflateSetDictionary(&z, in.data() + from, static_cast<uInt>(begin - from)) == Z_OK;
    }
    constexpr std::size_t kFlushMarker = 16; // a sync flush's empty block and more
    out.resize(deflateBound(&z, static_cast<uLong>(end - begin)) + kFlushMarker);
    z.next_in = const_cast<unsigned char*>(in.data() + begin);
    z.avail_in = static_cast<uInt>(end - begin);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int done = ok ? RealDeflate()(&z, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
    ok = ok && (last ? done == Z_STREAM_END : done == Z_OK && z.avail_in == 0 && z.avail_out > 0);
    out.resize(out.size() - z.avail_out);
    RealDeflateEnd()(&z);
    return ok;
}

// The zlib stream of k.in: header, the pieces in order, the checksum.
bool DeflateKept(Kept& k)
{
    const std::size_t pieces = std::max<std::size_t>(1, (k.in.size() + kPieceBytes - 1) / kPieceBytes);
    std::vector<std::vector<unsigned char>> out(pieces);
    std::vector<char> ok(pieces, 0);
    auto piece = [&](std::size_t i) {
        const std::size_t begin = i * kPieceBytes, end = std::min(k.in.size(), begin + kPieceBytes);
        try {
            ok[i] = DeflatePiece(k.in, begin, end, k.level, i + 1 == pieces, out[i]);
        } catch (const std::bad_alloc&) {
            ok[i] = 0; // the stream fails as zlib's would; a helper thread must not throw
        }
    };
    // Helper threads only with memory to spare: under a tight address-space limit their
    // stacks and allocator arenas are what runs out (RoomForPagesAtOnce).
    const unsigned cores =
        pieces > 1 && RoomForPagesAtOnce(AvailableMemoryBytes()) ? std::thread::hardware_concurrency() : 1;
    const unsigned threads =
        static_cast<unsigned>(std::min<std::size_t>({pieces, kMostThreads, std::max(1u, cores)}));
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < pieces; i = next++)
            piece(i);
    };
    // Helpers beside this thread; a thread the system refuses (address space or
    // process limits) leaves its pieces to the threads there are.
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (!helpers.empty())
        ++gPieceStreams;
    work();
    for (std::thread& h : helpers)
        h.join();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) {
        // Out of memory for the pieces: the whole stream in one, as zlib alone makes it.
        out.assign(1, {});
        try {
            if (!DeflatePiece(k.in, 0, k.in.size(), k.level, true, out[0]))
                return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    // RFC 1950: deflate with a 32 KB window, and the level class zlib itself writes.
    constexpr unsigned char kMethodAndWindow = 0x78;
    const int level = k.level < 0 ? 6 : k.level; // Z_DEFAULT_COMPRESSION is 6
    const int levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned flags = static_cast<unsigned>(levelClass) << 6;
    flags += 31 - (kMethodAndWindow * 256u + flags) % 31;
    k.out = {kMethodAndWindow, static_cast<unsigned char>(flags)};
    for (const auto& o : out)
        k.out.insert(k.out.end(), o.begin(), o.end());
    const uLong sum = adler32(adler32(0, nullptr, 0), k.in.data(), static_cast<uInt>(k.in.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        k.out.push_back(static_cast<unsigned char>(sum >> shift));
    k.stream->adler = sum;
    return true;
}

} // namespace

PdfDeflateScope::PdfDeflateScope() { ++tScopes; }
PdfDeflateScope::~PdfDeflateScope() { --tScopes; }
long PdfDeflateScope::FastStreams() { return gFastStreams.load(); }
long PdfDeflateScope::PieceStreams() { return gPieceStreams.load(); }

} // namespace sn

// zlib defines deflateInit_ as exactly this call of deflateInit2_ with its defaults;
// the executable's definition takes precedence over the shared library's.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int streamSize)
{
    const bool kept = sn::tScopes > 0;
    if (kept) {
        level = Z_BEST_SPEED;
        ++sn::gFastStreams;
    }
    const int result = deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, sn::kDefaultMemLevel, Z_DEFAULT_STRATEGY,
                                     version, streamSize);
    if (kept && result == Z_OK) {
        auto k = std::make_unique<sn::Kept>();
        k->stream = strm;
        k->level = level;
        sn::tKept.push_back(std::move(k));
    }
    return result;
}

// Every other stream goes to zlib's deflate unchanged. A kept one takes all input
// until Z_FINISH, then hands out its output as room is given, as zlib would.
extern "C" int deflate(z_streamp strm, int flush)
{
    sn::Kept* k = sn::tKept.empty() ? nullptr : sn::KeptFor(strm);
    if (!k)
        return sn::RealDeflate()(strm, flush);
    if (!k->finished) {
        if (strm->avail_in > 0) {
            k->in.insert(k->in.end(), strm->next_in, strm->next_in + strm->avail_in);
            strm->next_in += strm->avail_in;
            strm->total_in += strm->avail_in;
            strm->avail_in = 0;
        }
        if (flush != Z_FINISH)
            return Z_OK; // Qt's writer asks no other flush
        k->finished = true;
        if (!sn::DeflateKept(*k))
            return Z_STREAM_ERROR;
        std::vector<unsigned char>().swap(k->in);
    }
    if (strm->avail_out == 0)
        return Z_BUF_ERROR;
    const std::size_t n = std::min<std::size_t>(strm->avail_out, k->out.size() - k->taken);
    std::memcpy(strm->next_out, k->out.data() + k->taken, n);
    k->taken += n;
    strm->next_out += n;
    strm->avail_out -= static_cast<uInt>(n);
    strm->total_out += n;
    return k->taken == k->out.size() ? Z_STREAM_END : Z_OK;
}

extern "C" int deflateEnd(z_streamp strm)
{
    auto& kept = sn::tKept;
    kept.erase(std::remove_if(kept.begin(), kept.end(), [strm](const auto& k) { return k->stream == strm; }),
               kept.end());
    return sn::RealDeflateEnd()(strm);
}
