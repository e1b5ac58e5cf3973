#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "core/Units.h"
#include "cover/CoverText.h"
#include "cover/HorizonWindow.h"
#include "cover/WindowOutline.h"

#include <cmath>

namespace sn {

namespace {

void DrawLetters(const RenderSettings& s, RenderContext& ctx, const WindowLayout& w)
{
    const std::string face = s.TextFace();
    DrawWindowOutline(
        ctx, [&](int i) { return w.points[static_cast<std::size_t>(i)]; },
        [&](int i, PagePoint) {
            for (const WindowLetter& l : w.letters) {
                if (l.point != i)
                    continue;
                if (l.groundBox) {
                    // "南" lies beyond the south point, often over the hour ring: a box in
                    // the cover colour blanks the ring beneath it first.
                    ctx.surface->FilledBox(l.x - 1, l.y + 1, w.letterHeight + 1, -w.letterHeight - 1, s.coverColor);
                }
                DrawRotatedText(ctx, {kWindowLetterPoints, face, l.escapement}, {l.x, l.y}, l.text);
            }
        });
}

WindowLayout Letters(const RenderContext& ctx, std::vector<PagePoint> points)
{
    WindowLayout w;
    w.points = std::move(points);
    w.letterHeight = kWindowLetterPoints * kTwipsPerPoint / RoundedTwipsPerPixel(ctx);
    return w;
}

// Moves each letter away from the window, a whole pixel step at a time along the way
// out of its point (`out`, unit vectors in the order of w.letters), until its cells
// keep kLetterClearanceMm from the outline. The cells hold the ink whatever the face,
// so the letters stand where they stand on every surface.
void KeepLettersClear(const RenderContext& ctx, WindowLayout& w, const std::vector<PagePoint>& out)
{
    const double pxPerMm = PixelsPerMm(ctx.surface->TwipsPerPixelX());
    const KeepOut outline(w.points, {}, {}, kLetterClearanceMm * pxPerMm);
    // Far more than any letter needs (a few millimetres): a bound, not a limit met.
    const int maxSteps = static_cast<int>(std::ceil(10 * kLetterClearanceMm * pxPerMm)) + w.letterHeight;
    for (std::size_t k = 0; k < w.letters.size(); ++k) {
        WindowLetter& l = w.letters[k];
        const int x0 = l.x, y0 = l.y;
        for (int step = 0; step <= maxSteps; ++step) {
            l.x = x0 + RoundToInt32(step * out[k].x);
            l.y = y0 + RoundToInt32(step * out[k].y);
            const TextRun run = RotatedTextRun(ctx, {kWindowLetterPoints, kGothicFace, l.escapement}, {l.x, l.y}, l.text);
            bool clear = true;
            for (const InkGlyph& cell : TextCellBoxes(run))
                clear = clear && !outline.Hits(cell);
            if (clear)
                break;
        }
    }
}

} // namespace

double WindowLatitude(const RenderSettings& s, const Places& places)
{
    return PlaceOf(places, s).latitude * kPi / 180;
}

WindowLayout AllSkyWindowLayout(const RenderContext& ctx, double phi)
{
    WindowLayout w = Letters(ctx, WindowOpening(ctx, true, phi));
    const int h = w.letterHeight;
    const double c = std::cos(kPi / 4), sn45 = std::sin(kPi / 4);
    const PagePoint s = w.points[0], west = w.points[90], n = w.points[180], e = w.points[270];
    w.letters = {
        {0, 900, RoundToInt32(s.x), RoundToInt32(s.y + h / 2.0), "南", true},
        {90, 2250, RoundToInt32(west.x + h * c / 2), RoundToInt32(west.y - h * sn45 / 2), "西", false},
        {180, 2700, RoundToInt32(n.x), RoundToInt32(n.y - h / 2.0), "北", false},
        {270, -450, RoundToInt32(e.x - h * c / 2), RoundToInt32(e.y - h * sn45 / 2), "東", false},
    };
    // South lies right of the oval, west at its top, north left, east at its bottom.
    KeepLettersClear(ctx, w, {{1, 0}, {0, -1}, {-1, 0}, {0, 1}});
    return w;
}

KeepOut WindowKeepOut(const RenderContext& ctx, const WindowLayout& w, const std::string& face, double clearance,
                      double labelClearance)
{
    std::vector<Quad> letters;
    std::vector<InkGlyph> grounded;
    for (const WindowLetter& l : w.letters) {
        std::vector<InkGlyph> ink = RotatedTextInk(ctx, {kWindowLetterPoints, face, l.escapement}, {l.x, l.y}, l.text);
        if (l.groundBox) {
            grounded.insert(grounded.end(), ink.begin(), ink.end());
        } else {
            const std::vector<Quad> boxes = QuadsOf(ink);
            letters.insert(letters.end(), boxes.begin(), boxes.end());
        }
    }
    return KeepOut(w.points, std::move(letters), std::move(grounded), clearance, labelClearance);
}

std::vector<InkGlyph> WindowLetterInk(const RenderContext& ctx, const WindowLayout& w, const std::string& face)
{
    std::vector<InkGlyph> ink;
    for (const WindowLetter& l : w.letters) {
        const std::vector<InkGlyph> g = RotatedTextInk(ctx, {kWindowLetterPoints, face, l.escapement}, {l.x, l.y}, l.text);
        ink.insert(ink.end(), g.begin(), g.end());
    }
    return ink;
}

void DrawAllSkyWindow(const RenderSettings& s, RenderContext& ctx, const Places& places)
{
    ctx.surface->SetDrawWidth(OutlinePenWidth(ctx));
    DrawLetters(s, ctx, AllSkyWindowLayout(ctx, WindowLatitude(s, places)));
}

void DrawSouthernWindow(const RenderSettings& s, RenderContext& ctx, const Places& places)
{
    ctx.surface->SetDrawWidth(OutlinePenWidth(ctx));
    DrawLetters(s, ctx, SouthernWindowLayout(ctx, WindowLatitude(s, places)));
}

WindowLayout SouthernWindowLayout(const RenderContext& ctx, double phi)
{
    WindowLayout w = Letters(ctx, WindowOpening(ctx, false, phi));
    const int h = w.letterHeight;
    const double c = std::cos(kPi / 4), sn45 = std::sin(kPi / 4);
    const PagePoint z = w.points[0], e = w.points[90], s = w.points[180], west = w.points[270];
    w.letters = {
        {0, 2700, RoundToInt32(z.x + h + 1), RoundToInt32(z.y - h), "天頂", false},
        {90, 3150, RoundToInt32(e.x - h * c / 2), RoundToInt32(e.y - h * sn45 / 2), "東", false},
        {180, 2700, RoundToInt32(s.x), RoundToInt32(s.y - h / 2.0), "南", false},
        {270, 2250, RoundToInt32(west.x + h * c / 2), RoundToInt32(west.y - h * sn45 / 2), "西", false},
    };
    // The zenith is the window's right end and south its left end (towards the
    // centre); east and west are corners where the prime vertical meets the horizon,
    // the window lying below and right of east, above and right of west.
    KeepLettersClear(ctx, w, {{1, 0}, {-c, -sn45}, {-1, 0}, {-c, sn45}});
    return w;
}

} // namespace sn
