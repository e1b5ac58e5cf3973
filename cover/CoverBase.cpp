#include "core/RotatedText.h"
#include "core/Units.h"
#include "cover/Captions.h"
#include "cover/CoverText.h"
#include "cover/HorizonWindow.h"
#include "cover/HourRing.h"
#include "disc/DiscGeometry.h"

#include <algorithm>

#include <string>

namespace sn {

namespace {
constexpr int kCentreMarkTwips = 60; // 4 pixels on a screen, 30 at 600 dpi
} // namespace

CaptionStyle DrawCoverBase(const RenderSettings& s, RenderContext& ctx, const Places& places, bool isAllSky,
                           int margin)
{
    CaptionStyle style{s.radiusCm, RoundedTwipsPerPixel(ctx), s.TextFace()};
    const double phi = WindowLatitude(s, places);
    const WindowLayout window = isAllSky ? AllSkyWindowLayout(ctx, phi) : SouthernWindowLayout(ctx, phi);
    // The ring keeps a pen width of paper between its marks and the window or a letter,
    // and half a pixel more for the outline's segment ends, rounded to whole pixels.
    const double tickClearance = OutlinePenWidth(ctx) + 0.5;
    const KeepOut keepOut = WindowKeepOut(ctx, window, s.TextFace(), tickClearance);
    // Labels keep the clearance of every text from the window and from the whole ink
    // of its letters ("南" and its ground box included), and from the window's outline
    // what the letters keep, so cutting the window out never cuts into one (where the
    // window crosses the ring, south of about 34 deg N).
    const double clearance = LabelClearance(s, ctx);
    WindowLayout plain = window;
    for (WindowLetter& l : plain.letters)
        l.groundBox = false;
    const double pxPerMm = PixelsPerMm(ctx.surface->TwipsPerPixelX());
    const KeepOut labelKeepOut =
        WindowKeepOut(ctx, plain, s.TextFace(), std::max(tickClearance, clearance), kLetterClearanceMm * pxPerMm);
    style.drawn = DrawHourRing(s, ctx, places, isAllSky, margin, &keepOut, &labelKeepOut);
    const std::vector<InkGlyph> letters = WindowLetterInk(ctx, window, s.TextFace());
    style.drawn.insert(style.drawn.end(), letters.begin(), letters.end());
    style.clearance = clearance;
    for (const WindowLetter& l : window.letters)
        if (isAllSky && std::string(l.text) == "北")
            style.northLetterLeft = l.x - (1 - kInkBottom) * window.letterHeight; // its bottom side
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
