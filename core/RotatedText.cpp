#include "core/RotatedText.h"

#include "core/Numeric.h"

#include <stdexcept>

namespace sn {

int RoundedTwips(double twipsPerPixel)
{
    const std::int64_t t = RoundHalfEven(twipsPerPixel);
    return t < 1 ? 1 : static_cast<int>(t);
}

int RoundedTwipsPerPixel(const RenderContext& ctx) { return RoundedTwips(ctx.surface->TwipsPerPixelX()); }

TextMetrics RotatedTextMetrics(int size, int widthPercent, int t)
{
    if (widthPercent < 25)
        throw std::invalid_argument("widthPercent below 25");
    const int twips = size * kTwipsPerPoint;
    const int d = static_cast<int>(RoundHalfEven(widthPercent * 2.0 / 100.0));
    return {static_cast<int>(RoundHalfEven(static_cast<double>(twips) / t)), (twips / t) / d};
}

void DrawRotatedText(RenderContext& ctx, const TextStyle& style, PixelPoint at, const std::string& text)
{
    const TextMetrics m = RotatedTextMetrics(style.size, style.widthPercent, RoundedTwipsPerPixel(ctx));
    if (text.empty())
        return;
    TextRun run;
    run.x = at.x;
    run.y = at.y;
    run.size = style.size;
    run.height = m.height;
    run.width = m.width;
    run.escapement = style.escapement;
    run.faceName = style.face;
    run.text = text;
    ctx.surface->TextOut(run);
}

} // namespace sn
