#include "platform/PdfDeflate.h"

#include <zlib.h>

#include <atomic>

namespace sn {

namespace {
thread_local int tScopes = 0;
std::atomic<long> gFastStreams{0};
} // namespace

PdfDeflateScope::PdfDeflateScope() { ++tScopes; }
PdfDeflateScope::~PdfDeflateScope() { --tScopes; }
long PdfDeflateScope::FastStreams() { return gFastStreams.load(); }

} // namespace sn

// zlib defines deflateInit_ as exactly this call of deflateInit2_ with its defaults;
// the executable's definition takes precedence over the shared library's.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int streamSize)
{
    constexpr int kDefaultMemLevel = 8; // zlib's DEF_MEM_LEVEL
    if (sn::tScopes > 0) {
        level = Z_BEST_SPEED;
        ++sn::gFastStreams;
    }
    return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, kDefaultMemLevel, Z_DEFAULT_STRATEGY, version,
                         streamSize);
}
