// What the hour ring must leave free on a cover: the window (cut open, or seen
// through) and the letters beside it. Where the sky puts the window into the ring's
// band, as south of about 33.75 deg N on the all-sky cover at 8 cm, the ring leaves
// out the ticks and labels the window or a letter would cross: they are hours of
// daylight, when nobody reads a planisphere.
#pragma once

#include "astro/Projection.h"

#include <array>
#include <string>
#include <vector>

namespace sn {

// A text's cell on the page, turned about its top-left corner: corners in order.
struct Quad {
    std::array<PagePoint, 4> p;
};

// Where a text's ink lies inside its cell, as fractions of the cell height: the least
// white the gothic face leaves above (internal leading), below (descent) and at the
// sides of the cover's letters, figures and caption kanji (南 and 盤 0.044 above, 版
// 0.105 below, 4 and 2 0.023-0.036 at the sides of their half cell). Decisions made on
// bare cells would move marks that print clear of each other.
inline constexpr double kInkTop = 0.04;
inline constexpr double kInkTopHalfWidth = 0.1; // figures and Latin letters: 0 to 9 0.101
inline constexpr double kInkBottom = 0.1;
inline constexpr double kInkSide = 0.02;
// Those are the least white of any glyph, so two boxes may overlap a little where the
// glyphs themselves stay apart: a label is left out for the letter on its box only
// when they overlap by more than this fraction of the letter's ink height. (On the
// default place's 600 dpi cover the boxes of "南" and the 1 of " 12時" overlap by
// 3.7 px of the letter's 103, while the glyphs stay apart.)
inline constexpr double kInkSlack = 0.05;

// The ink of `text` written from (x, y) at `escapement` with cell height h and
// average width w, one box per character: a half-width character advances w, any
// other 2w, and each box is its cell less the white above, below and at the sides.
// Blanks have no box.
std::vector<Quad> TextCells(double x, double y, int escapement, int h, int w, const std::string& text);
// An axis-aligned box given by two opposite corners.
Quad BoxCell(double x1, double y1, double x2, double y2);

class KeepOut {
public:
    // `clearance`: the least distance kept from the window's outline and the letters,
    // in device pixels. `groundedLetters` stand on a box of the cover colour that
    // blanks the ticks beneath them, so only labels keep clear of them.
    KeepOut(std::vector<PagePoint> window, std::vector<Quad> letters, std::vector<Quad> groundedLetters,
            double clearance);

    bool Hits(PagePoint a, PagePoint b) const; // a tick
    bool Hits(const Quad& q) const;            // a label's character

private:
    bool InsideWindow(PagePoint p) const;
    std::vector<PagePoint> window_;
    bool HitsWindow(PagePoint a, PagePoint b) const;
    std::vector<Quad> letters_, grounded_;
    double clearance_;
    double minX_, maxX_, minY_, maxY_; // the window's bounds
};

} // namespace sn
