// What the hour ring must leave free on a cover: the window (cut open, or seen
// through) and the letters beside it. Where the sky puts the window into the ring's
// band, as south of about 33.75 deg N on the all-sky cover at 8 cm, the ring leaves
// out the ticks and labels the window or a letter would cross: they are hours of
// daylight, when nobody reads a planisphere.
#pragma once

#include "astro/Projection.h"
#include "core/DrawingSurface.h"

#include <array>
#include <cstddef>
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
    // `labelClearance`, when given, is what a label's glyph keeps from the window's
    // outline instead: the paper scissors leave it when they cut the window out.
    KeepOut(std::vector<PagePoint> window, std::vector<Quad> letters, std::vector<InkGlyph> groundedLetters,
            double clearance, double labelClearance = -1);

    bool Hits(PagePoint a, PagePoint b) const; // a tick
    bool Hits(const InkGlyph& g) const;        // a glyph of a label

private:
    // Axis-aligned bounds; where a coordinate is not finite they span the whole page,
    // so that nothing is ever skipped on their account.
    struct Bounds {
        double minX, maxX, minY, maxY;
    };
    // Consecutive outline segments first..last - 1 (segment i joins points i - 1 and i)
    // and the bounds of them all.
    struct Run {
        Bounds bounds;
        std::size_t first, last;
    };

    static Bounds BoundsOf(const PagePoint* p, std::size_t n);
    // More than `gap` apart along x or y.
    static bool Apart(const Bounds& u, const Bounds& v, double gap);

    bool InsideWindow(PagePoint p) const;
    bool HitsWindow(PagePoint a, PagePoint b, double clearance) const;
    std::size_t Band(double y) const;

    std::vector<PagePoint> window_;
    std::vector<Quad> letters_;
    std::vector<InkGlyph> grounded_;
    double clearance_;
    double labelClearance_;
    double minX_, maxX_, minY_, maxY_; // the window's bounds

    // What lets the tests skip what lies clearly apart.
    double reach_;                      // a gap beyond which no exact test can fire
    std::vector<Bounds> letterBounds_;  // [k] for letters_[k]
    std::vector<Bounds> segmentBounds_; // [i] for outline segment i
    std::vector<Run> runs_;
    // The inside test's edges by horizontal bands of the window: edge i pairs point i
    // with the point before it (point 0 with the last) and is listed in every band its
    // height range meets, band k at bandEdges_[bandStart_[k]] up to bandStart_[k + 1].
    double bandHeight_; // 0: one band for the whole outline
    std::vector<std::size_t> bandStart_;
    std::vector<std::size_t> bandEdges_;
};

} // namespace sn
