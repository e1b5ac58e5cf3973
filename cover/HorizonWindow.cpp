#include "core/Numeric.h"
#include "core/RotatedText.h"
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

} // namespace

double WindowLatitude(const RenderSettings& s, const Places& places)
{
    return PlaceAt(places.table, s.prefectureNo, s.municipalityNo).latitude * kPi / 180;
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
    return w;
}

KeepOut WindowKeepOut(const RenderContext& ctx, const WindowLayout& w, const std::string& face, double clearance)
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
    return KeepOut(w.points, std::move(letters), std::move(grounded), clearance);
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
    return w;
}

} // namespace sn
