// The caption rules of both cover layouts. Every caption is one line written down
// the page (escapement -900, tops of the characters facing right), so it reads
// upright when the sheet is turned a quarter turn counter-clockwise; successive
// captions stand in columns stepping to the left.
#pragma once

#include "core/RenderContext.h"
#include "core/RotatedText.h"
#include "disc/LabelPlacer.h"
#include "core/RenderSettings.h"
#include "data/Places.h"

#include <optional>
#include <string>
#include <vector>

namespace sn {

inline constexpr int kCaptionEscapement = -900;

struct CaptionStyle {
    int radiusCm;     // every caption size follows the star-field radius
    int twips;        // RoundedTwipsPerPixel of the target
    std::string face; // the brush face only with both Edo-era and kanji on
    // The left edge of the ink of the all-sky window's "北" (it stands left of its
    // anchor); the caption columns stay left of it.
    double northLetterLeft = 1e9;
    // The ink already on the sheet that captions keep `clearance` from: the hour
    // ring's labels and the window's letters.
    std::vector<InkGlyph> drawn;
    double clearance = 0;
};

// One caption as its rule places it.
struct CaptionRun {
    int size;
    int x, y;
    std::string text;
};

// The shortest move of `block`, by whole steps along one of `directions` and at most
// `maxSteps` of them, that keeps its ink the clearance from `avoid` ({0, 0} when it is
// clear where it is); nothing when no such move clears it.
// `marks`: what moves with the block beside its texts (the legend's symbols, as the
// discs they reach).
std::optional<PixelPoint> ClearingMove(const RenderContext& ctx, const CaptionStyle& st, const std::vector<CaptionRun>& block,
                                       const std::vector<InkGlyph>& avoid, const std::vector<PixelPoint>& directions,
                                       int maxSteps, const std::vector<InkDisc>& marks = {});
// The ink of `block` moved by (dx, dy).
std::vector<InkGlyph> BlockInk(const RenderContext& ctx, const CaptionStyle& st, const std::vector<CaptionRun>& block,
                               int dx = 0, int dy = 0);
// The square about a disc: a legend symbol as later captions avoid it.
InkGlyph SquareInk(const InkDisc& d, int dx, int dy);

// Where the gothic face's ink lies inside its cell, as fractions of the cell height:
// the least white it leaves above (南 and 盤 0.044) and below (版 0.105).
inline constexpr double kInkTop = 0.04;
inline constexpr double kInkBottom = 0.1;

// How far the centred caption block, whose first column is anchored at x with cell
// height `height`, moves left so that its ink stays clear of the ink of "北": 0 where
// it already is clear. Text written down the page lies left of its anchor, so the
// block's right edge is that x.
int NorthClearance(const CaptionStyle& st, int x, int height);

// Size in points for size factor f: round(radiusCm * f / 10).
int CaptionSize(const CaptionStyle& st, double f);
// Its cell height in whole pixels: (S * 20) div t.
int CaptionHeight(const CaptionStyle& st, int size);
// The y of a caption of n characters of height H centred on the centre line.
int CenteredY(const RenderContext& ctx, double n, int height);
// Draws one caption with its anchor (x, y) in ForeColor.
void DrawCaption(RenderContext& ctx, const CaptionStyle& st, int size, int x, int y, const std::string& text);

// The start of both layouts: cut circle, cover disc and hour ring, then the window
// and the centre mark in windowTextColor. Returns the caption style.
CaptionStyle DrawCoverBase(const RenderSettings& s, RenderContext& ctx, const Places& places, bool isAllSky,
                           int margin);

} // namespace sn
