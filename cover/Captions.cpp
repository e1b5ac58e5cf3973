/*
 * Turns a caption style into text sizes, cell heights and anchor positions, and finds how far a
 * block of captions must shift for its ink to clear what is already on the sheet. ClearingMove
 * measures the block once with BlockInk, narrows the ink to avoid to what lies within reach, then
 * tests trial shifts with BlockClear. Nothing is kept between calls: face, pixel scale and
 * clearance come in with CaptionStyle, and the caller applies the returned move.
 */
#include "cover/Captions.h"

#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "disc/LabelPlacer.h"

#include <algorithm>
#include <cmath>

namespace sn {

int CaptionSize(const CaptionStyle& st, double f) { return RoundToInt32(st.radiusCm * f / 10); }

// The fraction is dropped: size 10 at 15 twips per pixel gives 200 / 15 = 13 pixels. twips must
// not be zero.
int CaptionHeight(const CaptionStyle& st, int size) { return size * kTwipsPerPoint / st.twips; }

int NorthClearance(const CaptionStyle& st, int x, int height)
{
    // Character tops face right, so ink starts kInkTop of the cell left of x. With x 500, height
    // 30 and the letter's edge at 480, the overlap is 500 - 1.2 - 480 = 18.8 and the block moves
    // 19. The default edge of 1e9 gives 0.
    const double overlap = x - kInkTop * height - st.northLetterLeft; // the block's top side
    return overlap > 0 ? static_cast<int>(std::ceil(overlap)) : 0;
}

InkGlyph SquareInk(const InkDisc& d, int dx, int dy)
{
    const double x = d.c.x + dx, y = d.c.y + dy, r = d.r;
    InkGlyph g;
    g.box = {InkCorner{x - r, y - r}, InkCorner{x + r, y - r}, InkCorner{x + r, y + r}, InkCorner{x - r, y + r}};
    g.contours = {{g.box.begin(), g.box.end()}};
    return g;
}

std::vector<InkGlyph> BlockInk(const RenderContext& ctx, const CaptionStyle& st, const std::vector<CaptionRun>& block,
                               int dx, int dy)
{
    std::vector<InkGlyph> ink;
    for (const CaptionRun& c : block) {
        const std::vector<InkGlyph> g = RotatedTextInk(ctx, {c.size, st.face, kCaptionEscapement}, {c.x + dx, c.y + dy}, c.text);
        ink.insert(ink.end(), g.begin(), g.end());
    }
    return ink;
}

namespace {

// The upright rectangle holding boxes: a cheap first test before the boxes themselves.
struct Bounds {
    // Inverted limits make an empty Bounds Apart from real boxes, so a block with no ink counts as
    // clear.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    void Add(const InkBox& box)
    {
        for (const InkCorner& c : box) {
            left = std::min(left, c.x);
            right = std::max(right, c.x);
            top = std::min(top, c.y);
            bottom = std::max(bottom, c.y);
        }
    }
    bool Apart(const Bounds& o, double gap) const
    {
        // Strict comparisons leave a gap of exactly the clearance to the finer box test.
        return left > o.right + gap || o.left > right + gap || top > o.bottom + gap || o.top > bottom + gap;
    }
};

Bounds BoundsOf(const InkBox& box)
{
    Bounds b;
    b.Add(box);
    return b;
}

// Whether the block, whose ink at its own place is `ink`, keeps the clearance from
// `avoid` when moved by whole pixels (dx, dy). Glyph ink moves with its anchor, so the
// block is measured once and only its boxes are shifted (the clearance is judged on
// boxes).
bool BlockClear(const std::vector<InkGlyph>& ink, const Bounds& inkBounds, const CaptionStyle& st,
                const std::vector<const InkGlyph*>& avoid, const std::vector<InkDisc>& marks, int dx, int dy)
{
    const Bounds movedBounds{inkBounds.left + dx, inkBounds.top + dy, inkBounds.right + dx, inkBounds.bottom + dy};
    for (const InkGlyph* a : avoid) {
        const Bounds other = BoundsOf(a->box);
        if (movedBounds.Apart(other, st.clearance))
            continue;
        for (const InkGlyph& g : ink) {
            Bounds glyph = BoundsOf(g.box);
            glyph = {glyph.left + dx, glyph.top + dy, glyph.right + dx, glyph.bottom + dy};
            if (glyph.Apart(other, st.clearance))
                continue;
            InkBox moved = g.box;
            for (InkCorner& c : moved) {
                c.x += dx;
                c.y += dy;
            }
            if (BoxesWithin(moved, a->box, st.clearance))
                return false;
        }
    }
    for (const InkDisc& m : marks) {
        const InkDisc moved{{m.c.x + dx, m.c.y + dy}, m.r};
        const Bounds disc{moved.c.x - moved.r, moved.c.y - moved.r, moved.c.x + moved.r, moved.c.y + moved.r};
        for (const InkGlyph* g : avoid)
            if (!disc.Apart(BoundsOf(g->box), st.clearance) && BoxNearDisc(g->box, moved, st.clearance))
                return false;
    }
    return true;
}

} // namespace

std::optional<PixelPoint> ClearingMove(const RenderContext& ctx, const CaptionStyle& st, const std::vector<CaptionRun>& block,
                                       const std::vector<InkGlyph>& avoid, const std::vector<PixelPoint>& directions,
                                       int maxSteps, const std::vector<InkDisc>& marks)
{
    const std::vector<InkGlyph> ink = BlockInk(ctx, st, block, 0, 0);
    Bounds inkBounds;
    for (const InkGlyph& g : ink)
        inkBounds.Add(g.box);
    // Without the marks in the bounds, ink that just a symbol could touch would be dropped from
    // near and the collision missed.
    for (const InkDisc& m : marks)
        inkBounds.Add(SquareInk(m, 0, 0).box);
    // Only what the block can reach by its farthest move can stop it.
    double reach = 0;
    // Ten steps of (3, 4) reach 50 pixels, no less than the shift along either axis.
    for (const PixelPoint& d : directions)
        reach = std::max(reach, maxSteps * std::hypot(d.x, d.y));
    std::vector<const InkGlyph*> near;
    for (const InkGlyph& g : avoid)
        if (!inkBounds.Apart(BoundsOf(g.box), reach + st.clearance))
            near.push_back(&g);

    if (BlockClear(ink, inkBounds, st, near, marks, 0, 0))
        return PixelPoint{0, 0};
    std::optional<PixelPoint> best;
    double shortest = 1e300;
    // A direction stops once its step is no shorter than the best move: after a clear move of 12,
    // direction (0, 3) is tried at 3, 6 and 9 but not 12, so a tie goes to the earlier direction.
    for (const PixelPoint& d : directions)
        for (int k = 1; k <= maxSteps && k * std::hypot(d.x, d.y) < shortest; ++k)
            if (BlockClear(ink, inkBounds, st, near, marks, k * d.x, k * d.y)) {
                best = PixelPoint{k * d.x, k * d.y};
                shortest = k * std::hypot(d.x, d.y);
                break;
            }
    return best;
}

// With the centre at 400, 7 characters of height 12 start at 400 - 42 = 358.
int CenteredY(const RenderContext& ctx, double n, int height) { return RoundToInt32(ctx.centerY - n * height / 2); }

void DrawCaption(RenderContext& ctx, const CaptionStyle& st, int size, int x, int y, const std::string& text)
{
    // Face and escapement must match those in BlockInk, or the measured ink no longer tells where
    // the drawn text lands.
    DrawRotatedText(ctx, {size, st.face, kCaptionEscapement}, {x, y}, text);
}

} // namespace sn
