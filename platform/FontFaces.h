// The toolkit's side of the two faces (platform/FaceFiles names them): the families
// widgets and painters ask for, and the reference fonts text is drawn with.
//
// Text is drawn with a font at one large fixed pixel size and sized by the painter's
// transform, because FreeType rounds a fractional em to whole pixels on raster devices
// and the cell would miss its height (a 12-pixel cell came out 11.83).
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

#include "core/DrawingSurface.h"
#include "platform/GlyphOutlines.h"

#include <string>
#include <vector>

namespace sn {

// The installed family of FaceSourceFor(faceName).
QString FontFamilyFor(const std::string& faceName);
// Makes widgets and fonts asked for by `faceName` use FontFamilyFor(faceName).
void SubstituteFace(const std::string& faceName);

struct ReferenceFont {
    QFont font;          // kReferencePixelSize pixels, hinting and kerning off
    double ascent;       // pixels at kReferencePixelSize
    double descent;
    double averageCharWidth;
};

// The reference font for a face, built once: the metrics are all a string needs, and
// building them costs a font-database lookup. Its metrics equal the face file's
// (LoadedFaceFor), so the toolkit and the file surfaces fill the same cells.
const ReferenceFont& ReferenceFontFor(const std::string& faceName);

// The toolkit's font of a face file at kReferencePixelSize, hinting off, loaded once:
// what text is drawn with, glyph by glyph; one a thread.
const QRawFont& RawFontOf(const LoadedFace& face);

} // namespace sn
