// What the hour ring must leave free on a cover: the window (cut open, or seen
// through) and the letters beside it. Where the sky puts the window into the ring's
// band, as south of about 33.75 deg N on the all-sky cover at 8 cm, the ring leaves
// out the ticks and labels the window or a letter would cross: they are hours of
// daylight, when nobody reads a planisphere.
#pragma once

#include "astro/Projection.h"
#include "core/DrawingSurface.h"

#include <array>
#include <string>
#include <vector>

namespace sn {

// One glyph's ink on the page, as the target surface measures it (TextInk): corners
// in order.
struct Quad {
    std::array<PagePoint, 4> p;
};
Quad QuadOf(const InkBox& box);
std::vector<Quad> QuadsOf(const std::vector<InkGlyph>& ink);
// Whether the ink of two glyphs meets: their outlines cross, or one lies in the
// other's fill.
bool InkOverlaps(const InkGlyph& a, const InkGlyph& b);

class KeepOut {
public:
    // `letters`: the glyphs of the letters; `clearance`: the least distance kept from
    // the window's outline and the letters, in device pixels. `groundedLetters` stand
    // on a box of the cover colour that blanks the ticks beneath them, so only labels
    // keep clear of them, and only their ink: a label's glyph may reach into the box
    // (the ground then hides what lies under it, as it always has at 35 deg N).
    KeepOut(std::vector<PagePoint> window, std::vector<Quad> letters, std::vector<InkGlyph> groundedLetters,
            double clearance);

    bool Hits(PagePoint a, PagePoint b) const; // a tick
    bool Hits(const InkGlyph& g) const;        // a glyph of a label

private:
    bool InsideWindow(PagePoint p) const;
    std::vector<PagePoint> window_;
    bool HitsWindow(PagePoint a, PagePoint b) const;
    std::vector<Quad> letters_;
    std::vector<InkGlyph> grounded_;
    double clearance_;
    double minX_, maxX_, minY_, maxY_; // the window's bounds
};

} // namespace sn
