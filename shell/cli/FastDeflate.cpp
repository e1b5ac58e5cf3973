// The PDF writer deflates every page at zlib's default level, which costs more than
// the whole render on a 600 dpi sheet: the Milky Way puts some 120 000 dots on each
// disc, about 2 MB of page content, and level 6 spends 50 ns a byte on such numbers.
// Level 1 is five to seven times faster and the file about a quarter larger. Qt offers
// no setting for it, so this program supplies zlib's deflateInit_, which QtGui calls
// (the PNG writer goes through deflateInit2_ and keeps its own level). The definition
// in the executable takes precedence over the shared library's for the whole process.
#include <zlib.h>

extern "C" int deflateInit_(z_streamp strm, int /*level*/, const char* version, int streamSize)
{
    constexpr int kMemLevel = 8; // zlib's default for deflateInit
    return deflateInit2_(strm, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY, version,
                         streamSize);
}
