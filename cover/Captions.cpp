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

InkGlyph SquareInk(double x, double y, double r)
{
    InkGlyph g;
    g.box = {InkCorner{x - r, y - r}, InkCorner{x + r, y - r}, InkCorner{x + r, y + r}, InkCorner{x - r, y + r}};
    g.contours = {{g.box.begin(), g.box.end()}};
    return g;
}

std::vector<InkGlyph> BlockInk(const RenderContext& ctx, const CaptionStyle& st, const std::vector<CaptionRun>& block,
                               int dx, int dy, const std::vector<InkGlyph>& marks)
{
    std::vector<InkGlyph> ink;
    for (InkGlyph g : marks) {
        for (InkCorner& c : g.box)
            c.x += dx, c.y += dy;
        g.contours = {{g.box.begin(), g.box.end()}};
        ink.push_back(std::move(g));
    }
    for (const CaptionRun& c : block) {
        const std::vector<InkGlyph> g = RotatedTextInk(ctx, {c.size, st.face, kCaptionEscapement}, {c.x + dx, c.y + dy}, c.text);
        ink.insert(ink.end(), g.begin(), g.end());
    }
    return ink;
}

std::optional<PixelPoint> ClearingMove(const RenderContext& ctx, const CaptionStyle& st, const std::vector<CaptionRun>& block,
                                       const std::vector<InkGlyph>& avoid, const std::vector<PixelPoint>& directions,
                                       int maxSteps, const std::vector<InkGlyph>& marks)
{
    if (!InkWithin(BlockInk(ctx, st, block, 0, 0, marks), avoid, st.clearance))
        return PixelPoint{0, 0};
    std::optional<PixelPoint> best;
    double shortest = 1e300;
    for (const PixelPoint& d : directions)
        for (int k = 1; k <= maxSteps && k * std::hypot(d.x, d.y) < shortest; ++k)
            if (!InkWithin(BlockInk(ctx, st, block, k * d.x, k * d.y, marks), avoid, st.clearance)) {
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
