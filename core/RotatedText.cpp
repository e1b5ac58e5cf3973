/*
 * Turns a point size, a width percentage and the device resolution into a pixel text cell, and
 * builds the TextRun that drawing and measuring share. DrawRotatedText and the two ink functions
 * all pass the result of RotatedTextRun to the surface, so measured ink and drawn text start from
 * the same run. TextCellBoxes takes a finished run and finds the character cells by geometry
 * alone, without a surface.
 */
#include "core/RotatedText.h"

#include "core/Numeric.h"
#include "core/Utf8.h"

#include <cmath>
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
    // Height is rounded from the exact quotient, while width starts from one already cut to an
    // integer. Size 11 at t = 15 is 220 twips: 14.67 gives height 15, and 14 / 2 gives width 7 at
    // 100 percent.
    return {static_cast<int>(RoundHalfEven(static_cast<double>(twips) / t)), (twips / t) / d};
}

TextRun RotatedTextRun(const RenderContext& ctx, const TextStyle& style, PixelPoint at, const std::string& text)
{
    const TextMetrics m = RotatedTextMetrics(style.size, style.widthPercent, RoundedTwipsPerPixel(ctx));
    TextRun run;
    run.x = at.x;
    run.y = at.y;
    run.size = style.size;
    run.height = m.height;
    run.width = m.width;
    run.escapement = style.escapement;
    run.faceName = style.face;
    run.text = text;
    return run;
}

std::vector<InkGlyph> RotatedTextInk(const RenderContext& ctx, const TextStyle& style, PixelPoint at,
                                   const std::string& text)
{
    if (text.empty())
        return {};
    return ctx.surface->TextInk(RotatedTextRun(ctx, style, at, text));
}

std::vector<InkGlyph> RotatedTextInkBoxes(const RenderContext& ctx, const TextStyle& style, PixelPoint at,
                                          const std::string& text)
{
    if (text.empty())
        return {};
    return ctx.surface->TextInkBoxes(RotatedTextRun(ctx, style, at, text));
}

void DrawRotatedText(RenderContext& ctx, const TextStyle& style, PixelPoint at, const std::string& text)
{
    const TextRun run = RotatedTextRun(ctx, style, at, text); // refuses a bad width even for ""
    if (text.empty())
        return;
    ctx.surface->TextOut(run);
}

namespace {

bool IsHalfWidth(char32_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F); }

} // namespace

std::vector<InkGlyph> TextCellBoxes(const TextRun& run)
{
    // Along the baseline (cos, -sin) on the page, y down, and at right angles to it
    // towards the bottoms of the characters.
    const double a = run.escapement / 10.0 * kPi / 180.0;
    // An escapement of 900 gives u = (0, -1) and v = (1, 0): the text climbs the page and the
    // character bottoms face right.
    const double ux = std::cos(a), uy = -std::sin(a), vx = std::sin(a), vy = std::cos(a);
    auto at = [&](double s, double t) { return InkCorner{run.x + s * ux + t * vx, run.y + s * uy + t * vy}; };
    const std::string& text = run.text;
    std::vector<InkGlyph> cells;
    double along = 0;
    for (const char32_t cp : CodePoints(text)) {
        const double advance = IsHalfWidth(cp) ? run.width : 2.0 * run.width;
        if (cp != U' ' && cp != U'\u3000') {
            // Corners go top-left, top-right, bottom-right, bottom-left as the text reads; the
            // same four form the glyph's single outline.
            const InkBox box{at(along, 0), at(along + advance, 0), at(along + advance, run.height), at(along, run.height)};
            cells.push_back({box, {{box.begin(), box.end()}}});
        }
        // Spaces get no box but still take up their width.
        along += advance;
    }
    return cells;
}

} // namespace sn
