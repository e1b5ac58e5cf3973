// The one place where the face names the layers use become installed font families,
// and the reference fonts text is drawn with.
//
// Text is drawn with a font at one large fixed pixel size and sized by the painter's
// transform, because FreeType rounds a fractional em to whole pixels on raster devices
// and the cell would miss its height (a 12-pixel cell came out 11.83).
#pragma once

#include <QFont>
#include <QString>

#include "core/DrawingSurface.h"

#include <string>
#include <vector>

namespace sn {

// "ＭＳ ゴシック" -> IPAGothic, "ＤＦ行書体" -> KouzanBrushFontGyousyo (a running-hand brush
// face); any other name -> IPAGothic.
QString FontFamilyFor(const std::string& faceName);
// Empty when both families resolve to themselves; else one line per missing family that
// names the package to install. Needs the application's font database (after the
// QGuiApplication is made).
QString MissingFontsMessage();
// Makes widgets and fonts asked for by `faceName` use FontFamilyFor(faceName).
void SubstituteFace(const std::string& faceName);

// Pixel size of the reference font: large enough that hinting-free outlines keep
// their metrics to well under a thousandth of the cell.
inline constexpr int kReferencePixelSize = 1024;

struct ReferenceFont {
    QFont font;          // kReferencePixelSize pixels, hinting and kerning off
    double ascent;       // pixels at kReferencePixelSize
    double descent;
    double averageCharWidth;
};

// The reference font for a face (bold: weight 700). Built once per face and weight:
// the metrics are all a string needs, and building them costs a font-database lookup.
const ReferenceFont& ReferenceFontFor(const std::string& faceName, bool bold);

// The ink of `run` as PaintText draws it: each glyph's tight box and flattened
// outline in the reference font, placed by the glyph advances (kerning off) and
// carried to the page by the same translate, rotate and scale. What the painter surfaces answer for TextInk;
// the recording surface takes it as its measure so that traces decide alike.
std::vector<InkGlyph> GlyphInk(const TextRun& run);

} // namespace sn
