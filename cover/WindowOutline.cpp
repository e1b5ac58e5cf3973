/*
 * Strokes an outline from the points `at` supplies in order, holding just the previous one.
 */
#include "cover/WindowOutline.h"

#include "core/Numeric.h"

namespace sn {

void DrawWindowOutline(RenderContext& ctx, const std::function<PagePoint(int)>& at,
                       const std::function<void(int, PagePoint)>& after)
{
    PagePoint prev{};
    for (int i = 0; i < kWindowPoints; ++i) {
        const PagePoint p = at(i);
        if (i == 0)
            ctx.surface->PSet(p.x, p.y);
        else
            ctx.surface->Line(p.x, p.y, prev.x, static_cast<double>(RoundHalfEven(prev.y)));
        after(i, p);
        // Kept unrounded: the whole-pixel y serves only as the line's end.
        prev = p;
    }
}

} // namespace sn
