#include "cover/Captions.h"

#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "disc/LabelPlacer.h"

#include <cmath>

namespace sn {

int CaptionSize(const CaptionStyle& st, double f) { return RoundToInt32(st.radiusCm * f / 10); }

int CaptionHeight(const CaptionStyle& st, int size) { return size * kTwipsPerPoint / st.twips; }

int NorthClearance(const CaptionStyle& st, int x, int height)
{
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

// Whether the block moved by (dx, dy) keeps the clearance from `avoid`.
bool BlockClear(const RenderContext& ctx, const CaptionStyle& st, const std::vector<CaptionRun>& block,
                const std::vector<InkGlyph>& avoid, const std::vector<InkDisc>& marks, int dx, int dy)
{
    if (InkWithin(BlockInk(ctx, st, block, dx, dy), avoid, st.clearance))
        return false;
    for (const InkDisc& m : marks) {
        const InkDisc moved{{m.c.x + dx, m.c.y + dy}, m.r};
        for (const InkGlyph& g : avoid)
            if (BoxNearDisc(g.box, moved, st.clearance))
                return false;
    }
    return true;
}

} // namespace

std::optional<PixelPoint> ClearingMove(const RenderContext& ctx, const CaptionStyle& st, const std::vector<CaptionRun>& block,
                                       const std::vector<InkGlyph>& avoid, const std::vector<PixelPoint>& directions,
                                       int maxSteps, const std::vector<InkDisc>& marks)
{
    if (BlockClear(ctx, st, block, avoid, marks, 0, 0))
        return PixelPoint{0, 0};
    std::optional<PixelPoint> best;
    double shortest = 1e300;
    for (const PixelPoint& d : directions)
        for (int k = 1; k <= maxSteps && k * std::hypot(d.x, d.y) < shortest; ++k)
            if (BlockClear(ctx, st, block, avoid, marks, k * d.x, k * d.y)) {
                best = PixelPoint{k * d.x, k * d.y};
                shortest = k * std::hypot(d.x, d.y);
                break;
            }
    return best;
}

int CenteredY(const RenderContext& ctx, double n, int height) { return RoundToInt32(ctx.centerY - n * height / 2); }

void DrawCaption(RenderContext& ctx, const CaptionStyle& st, int size, int x, int y, const std::string& text)
{
    DrawRotatedText(ctx, {size, st.face, kCaptionEscapement}, {x, y}, text);
}

} // namespace sn
