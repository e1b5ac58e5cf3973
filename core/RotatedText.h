// The one text primitive of both sheets. Sizes follow the classic font-cell rules:
// the cell height h (ascent + descent, internal leading included) and the average
// character width w are computed in device pixels from a size in points, and the
// string is rotated about the top-left corner of its cell.
#pragma once

#include "core/RenderContext.h"
#include "core/Units.h"

#include <string>
#include <string_view>
#include <vector>

namespace sn {

// A device's twips per pixel rounded half to even and never below 1: every text
// size in pixels is size * 20 divided by it, and on a device finer than 2880 dpi the
// rounded value would be 0.
int RoundedTwips(double twipsPerPixel);

// The current target's twips per pixel (x) as RoundedTwips: 15 on the preview, 2
// (not 2.4) on a 600 dpi printer.
int RoundedTwipsPerPixel(const RenderContext& ctx);

struct TextMetrics {
    int height; // h = size * 20 / t, rounded half to even
    int width;  // w = ((size * 20) div t) div d, d = round(widthPercent * 2 / 100)
};
// `twipsPerPixel` is a RoundedTwips value (at least 1).
TextMetrics RotatedTextMetrics(int size, int widthPercent, int twipsPerPixel);

// The two narrownesses callers set text in: normal, and a third narrower for long
// labels (width divisor 2 and 3).
inline constexpr int kNormalTextWidth = 100;
inline constexpr int kNarrowTextWidth = 150;

// How one string is set. `escapement` is in tenths of a degree counter-clockwise;
// `widthPercent` below 25 is refused (std::invalid_argument) because the width
// divisor would be 0.
struct TextStyle {
    int size = 0; // points
    std::string_view face;
    int escapement = 0;
    int widthPercent = kNormalTextWidth;
};

// Device pixels of the top-left of a string's unrotated cell.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

// The run DrawRotatedText hands to the surface.
TextRun RotatedTextRun(const RenderContext& ctx, const TextStyle& style, PixelPoint at, const std::string& text);
// The ink DrawRotatedText would put down, as the target surface measures it.
std::vector<InkGlyph> RotatedTextInk(const RenderContext& ctx, const TextStyle& style, PixelPoint at,
                                   const std::string& text);
// Its glyph boxes alone (TextInkBoxes).
std::vector<InkGlyph> RotatedTextInkBoxes(const RenderContext& ctx, const TextStyle& style, PixelPoint at,
                                          const std::string& text);

// Draws `text` (UTF-8) in ForeColor with a transparent ground, rotated about `at`.
// An empty string draws nothing.
void DrawRotatedText(RenderContext& ctx, const TextStyle& style, PixelPoint at, const std::string& text);

} // namespace sn
