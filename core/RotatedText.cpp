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

void DrawRotatedText(RenderContext& ctx, int size, const std::string& faceName, int escapement, bool bold,
                     int x, int y, int widthPercent, const std::string& text)
{
    const TextMetrics m = RotatedTextMetrics(size, widthPercent, RoundedTwipsPerPixel(ctx));
    if (text.empty())
        return;
    TextRun run;
    run.x = x;
    run.y = y;
    run.size = size;
    run.height = m.height;
    run.width = m.width;
    run.escapement = escapement;
    run.bold = bold;
    run.faceName = faceName;
    run.text = text;
    ctx.surface->TextOut(run);
}

} // namespace sn
