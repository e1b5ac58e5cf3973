// Where the labels of a sheet go, decided before any of them is drawn. A label keeps
// the anchor its drawing rules give it when its ink keeps clear there; otherwise it
// looks among rings of candidates around what it names (half a cell height apart) and,
// for a constellation's name, a grid over its own figure's area, in this order:
//   1. the nearest spot clear of everything, faint dots too, within its reach of its
//      rule's place or in its figure's area (nearer its own figure than any other);
//      a label that must stay may move labels that may go off such a spot;
//   2. clear paper within its far reach;
//   3. for a label that must stay, the spot over the fewest faint dots near it, then
//      within its far reach; one that may be left out is left out instead;
//   4. spots reached by moving the fewest less important labels that must stay, as
//      far as the rings go, and only where even that fails its rule's place.
// Labels moved out of the way are placed again or left out. Labels that must stay are
// placed first, the longest first, then the others brightest first.
//
// Two labels in one line keep a blank between them (`wordGap`, beyond the clearance)
// where a spot with it lies within a few heights; without it they read as one word.
//
// Ink is judged by the tight boxes of the glyphs as the target surface measures them
// (TextInk), each kept `clearance` pixels from every other label's boxes, from marks
// (bright star dots, planet symbols) and inside the edge circle; faint star dots and
// figure lines are avoided where a candidate clear of them exists. A label may touch,
// but not cover, the dot or symbol it names (the one centred on its mark). Device
// pixels.
#pragma once

#include "astro/Projection.h"
#include "core/DrawingSurface.h"
#include "core/RotatedText.h"

#include <limits>
#include <vector>

namespace sn {

struct InkDisc {
    PagePoint c;
    double r; // the ink's radius, pen included
};
struct InkSegment {
    PagePoint a, b;
    double halfWidth;
};

// What every label of a sheet keeps clear of.
struct LabelField {
    PagePoint centre;
    double edgeRadius = 0;             // ink stays this far inside, clearance added
    std::vector<InkDisc> marks;        // never touched
    std::vector<InkDisc> faintDots;    // avoided where a clear candidate exists
    std::vector<InkSegment> lines;     // avoided where a clear candidate exists
    double clearance = 0;              // between ink and anything else
    // The stars of every figure, drawn or not, and which figure each belongs to: a
    // figure's name stays nearer its own figure than any other.
    struct FigureStar {
        PagePoint at;
        int figure;
    };
    std::vector<FigureStar> figureStars;
};

// One label as its drawing rules set it.
struct LabelRequest {
    std::vector<InkGlyph> ink; // at `at`, as the target measures it
    PixelPoint at;             // the anchor the rules give
    PagePoint mark;            // what it names: its star or its planet's mark
    double markReach = 0;      // radius of what is drawn at the mark
    PagePoint along, top;      // unit reading and top directions on the page
    double height = 0;         // cell height: candidates step by half of it
    int rings = 0;             // candidate rings beyond the first, half a height apart
    double reach = std::numeric_limits<double>::infinity(); // farthest the anchor moves
    double farReach = 0;       // as far as it goes for clear paper where none lies near
    bool keep = false;         // never left out
    double importance = 0;     // of two that may be left out, the lower goes first
    bool leader = false;       // joined to its mark when moved farther than its height
    bool overOwnMark = false;  // may reach into what it names where the rules put it
    // Blank kept before its first glyph and after its last along `along`, from other
    // labels' glyphs (pixels): two texts on one line never run together into one word.
    double wordGap = 0;
    // The figure it names (of the field's figure stars), or -1: beyond its reach it
    // may still go where its ink's centre lies within `figureMargin` of one of that
    // figure's stars and no nearer any other figure's.
    int figure = -1;
    double figureMargin = 0;
};

struct LabelPlace {
    bool shown = true;
    PixelPoint at;
    bool leader = false;
    PagePoint leaderFrom{}, leaderTo{}; // mark edge to the ink's nearest side
};

std::vector<LabelPlace> PlaceLabels(const std::vector<LabelRequest>& labels, const LabelField& field);

// The distance below which two glyph boxes (convex quadrilaterals) count as touching,
// and the tests the placer is built of; exposed for the ring of the cover.
bool BoxesWithin(const InkBox& a, const InkBox& b, double gap);
bool BoxNearDisc(const InkBox& a, const InkDisc& d, double gap);
bool BoxNearSegment(const InkBox& a, const InkSegment& s, double gap);
// Whether any glyph of `a` comes within `gap` of any glyph of `b`.
bool InkWithin(const std::vector<InkGlyph>& a, const std::vector<InkGlyph>& b, double gap);

} // namespace sn
