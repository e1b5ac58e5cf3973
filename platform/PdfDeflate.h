// The PDF writer deflates every page at zlib's default level, which costs more than
// the drawing on a 600 dpi sheet with the Milky Way (some 120 000 dots, 2 MB of page
// content a disc; level 6 spends about 50 ns a byte on such numbers). Level 1 is five
// to seven times faster, the file about a quarter larger. Qt offers no setting, so
// this library supplies zlib's deflateInit_ (which QtGui calls for page streams): it
// passes every call through unchanged, except that a stream begun on a thread inside
// a PdfDeflateScope is deflated at level 1, and (with deflate and deflateEnd, also
// supplied here) kept until it is finished and then deflated in pieces on several
// cores, joined into one zlib stream: a 600 dpi disc with the Milky Way has 2 MB of
// page content, some 100 M instructions of deflate on one core. Every other user of
// zlib keeps its level and its calls.
//
// It works with a Qt that uses the system's zlib (as Debian's does); a Qt with its own
// zlib never calls it, and pages are then deflated at the default level.
#pragma once

namespace sn {

class PdfDeflateScope {
public:
    PdfDeflateScope();
    ~PdfDeflateScope();
    PdfDeflateScope(const PdfDeflateScope&) = delete;
    PdfDeflateScope& operator=(const PdfDeflateScope&) = delete;

    // Streams begun at level 1 inside any scope so far (tests: the writer is reached).
    static long FastStreams();
    // Of them, those deflated in pieces on more than one thread.
    static long PieceStreams();
};

} // namespace sn
