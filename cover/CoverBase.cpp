#include "core/RotatedText.h"
#include "cover/Captions.h"
#include "cover/CoverText.h"
#include "cover/HorizonWindow.h"
#include "cover/HourRing.h"

namespace sn {

namespace {
constexpr int kCentreMarkTwips = 60; // 4 pixels on a screen, 30 at 600 dpi
} // namespace

CaptionStyle DrawCoverBase(const RenderSettings& s, RenderContext& ctx, const Places& places, bool isAllSky,
                           int margin)
{
    const CaptionStyle style{s.radiusCm, RoundedTwipsPerPixel(ctx), s.TextFace()};
    DrawHourRing(s, ctx, places, isAllSky, margin);
    ctx.surface->SetForeColor(s.windowTextColor);
    if (isAllSky)
        DrawAllSkyWindow(s, ctx, places);
    else
        DrawSouthernWindow(s, ctx, places);
    // A small ring at the centre, where the two sheets are pinned together.
    ctx.surface->Circle(ctx.centerX, ctx.centerY, kCentreMarkTwips / style.twips);
    return style;
}

} // namespace sn
