#include "cover/Captions.h"

#include "core/Numeric.h"
#include "core/RotatedText.h"

#include <cmath>

namespace sn {

int CaptionSize(const CaptionStyle& st, double f) { return RoundToInt32(st.radiusCm * f / 10); }

int CaptionHeight(const CaptionStyle& st, int size) { return size * kTwipsPerPoint / st.twips; }

int NorthClearance(const CaptionStyle& st, int x, int height)
{
    const double overlap = x - kInkTop * height - st.northLetterLeft; // the block's top side
    return overlap > 0 ? static_cast<int>(std::ceil(overlap)) : 0;
}

int CenteredY(const RenderContext& ctx, double n, int height) { return RoundToInt32(ctx.centerY - n * height / 2); }

void DrawCaption(RenderContext& ctx, const CaptionStyle& st, int size, int x, int y, const std::string& text)
{
    DrawRotatedText(ctx, {size, st.face, kCaptionEscapement}, {x, y}, text);
}

} // namespace sn
