// The two faces as FreeType reads them from their files: metrics, advances and glyph
// outlines in a reference size, and the ink of a text run on the page. Needs no
// toolkit, so traces and the vector files measure and place text exactly as the
// raster pictures do, without a GUI application.
//
// Units: reference-font pixels (kReferencePixelSize to the em), y down from the
// baseline; page coordinates are the run's device pixels.
// Accuracy: outlines are the unhinted design outlines, curves flattened to within
// kFlatness reference pixels (a thousandth of a pixel on a 12-pixel cell).
#pragma once

#include "core/DrawingSurface.h"

#include <string>
#include <vector>

namespace sn {

// Pixel size of the reference font: large enough that hinting-free outlines keep
// their metrics to well under a thousandth of the cell.
inline constexpr int kReferencePixelSize = 1024;
inline constexpr double kFlatness = 0.25;

struct OutlinePoint {
    double x, y;
};

struct FaceGlyph {
    unsigned index = 0;                      // glyph index in `face` (0: the face has none)
    const struct LoadedFace* face = nullptr; // the face that holds the glyph
    double advance = 0;
    bool inked = false; // blanks have no outline
    double left = 0, top = 0, right = 0, bottom = 0; // tight ink box
    std::vector<std::vector<OutlinePoint>> contours;  // closed; even-odd fill is the ink
};

struct FaceSource;
struct LoadedFace {
    void* ftFace = nullptr; // FT_Face
    const FaceSource* source = nullptr;
    std::string path; // the file, and the face within it
    int faceIndex = 0;
    double ascent = 0, descent = 0, averageCharWidth = 0;
};

// The face `faceName` stands for, loaded once; nullptr when its file is missing or
// unreadable.
const LoadedFace* LoadedFaceFor(const std::string& faceName);

// Empty when `source` can be drawn; else the line that says why not: not installed
// (naming the package), or a file FreeType cannot read as an outline font (naming
// the file and the package to reinstall).
std::string FaceProblem(const FaceSource& source);
// The problems of both faces, a line each; empty when there are none. A program that
// draws sheets refuses to start with them: without its face every text would be
// missing or drawn in boxes.
std::string FaceProblems();

// Glyph of `c` in `face`, from the gothic face when `face` has none (as the toolkit
// merges fonts), loaded once.
const FaceGlyph& GlyphFor(const LoadedFace& face, char32_t c);

// Where a run's glyph of reference-font coordinates (u along, v down from the cell
// top) lies on the page: translate to the anchor, rotate by the escapement, scale the
// reference font to the run's cell.
struct RunPlacement {
    double x0, y0, kx, ky, cosA, sinA;
    InkCorner operator()(double u, double v) const
    {
        const double x = kx * u, y = ky * v;
        return {x0 + cosA * x + sinA * y, y0 - sinA * x + cosA * y};
    }
};
RunPlacement PlacementOf(const TextRun& run, const LoadedFace& face);

// A run's inked glyphs and their pen positions along the baseline (reference-font
// pixels from the cell's left, advances summed, kerning off): what the ink of a run and
// its drawing are both made of.
struct PlacedGlyph {
    const FaceGlyph* glyph;
    double pen;
};
std::vector<PlacedGlyph> PlacedGlyphs(const TextRun& run, const LoadedFace& face);

// The ink of `run` as the surfaces draw it: each glyph's tight box and outline,
// placed by the glyph advances (kerning off) and carried to the page by
// PlacementOf. Empty when the run's face is missing.
std::vector<InkGlyph> GlyphInk(const TextRun& run);
// GlyphInk's boxes, without the outlines.
std::vector<InkGlyph> GlyphBoxes(const TextRun& run);

// Reads the glyphs of `text` (UTF-8) from the face ahead of their first measure or
// drawing, which would read and flatten each then: on a thread with time to spare.
void ReadGlyphsAhead(const std::string& faceName, const std::string& text);

} // namespace sn
