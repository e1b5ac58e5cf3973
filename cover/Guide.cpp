#include "cover/Guide.h"

#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "core/Units.h"
#include "core/RenderSettings.h"
#include "cover/CutLines.h"
#include "cover/Ruby.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace sn {

namespace {

// Text heights of the marks and the guide page, chosen to read at arm's length.
constexpr double kNameMm = 5;
constexpr double kPlaceMm = 4;
constexpr double kNoteMm = 3.5;
constexpr double kTitleMm = 7;
constexpr double kHeadingMm = 4.6;
constexpr double kBodyMm = 3.8;
constexpr double kRubyScale = 0.5;   // a reading is half the height of its base
constexpr double kRubyGap = 0.05;    // between a reading and its base, in base heights
constexpr double kLinePitch = 1.75;  // line to line on the guide page, in text heights (readings fit between)
constexpr double kLabelMm = 3.5;     // 「ここを切り抜く」, shrunk where the window is small
constexpr double kSmallestLabelMm = 2;
constexpr double kRoundingMm = 0.2; // texts start this far inside the area: their anchors round to whole pixels
constexpr double kCutLabelGapMm = 2; // between the cut label and the cut circle

constexpr double kCrossArmMm = 4;
constexpr double kBarTickMm = 3;
constexpr double kBarSmallTickMm = 1.5;
constexpr double kBarNoteGapMm = 1.5;
constexpr double kScissorsMm = 5; // length of the scissors mark

constexpr Color kGuideInk = kBlack;
constexpr Color kHatchInk = 0xA0A0A0; // light grey: the part of a figure that is cut away
constexpr int kFigurePen = 3; // a figure's cut lines: a picture, not a line to cut
constexpr double kStepGapMm = 1.5;    // between one step's figure and the next step
constexpr double kFigureMm = 34;      // width of a step's figure on the guide page

double Px(const RenderContext& page, double mm) { return mm * PixelsPerMm(page); }

// The point size whose cell is `heightPx` high on this surface.
int PointsFor(const RenderContext& page, double heightPx)
{
    const int t = RoundedTwipsPerPixel(page);
    return std::max(1, static_cast<int>(RoundHalfEven(heightPx * t / kTwipsPerPoint)));
}

// Width of a line: a half-width character advances the average width w, a full-width
// one 2w (the text cell's rule; measured on the gothic face).
double TextWidth(const RenderContext& page, int points, const std::string& text)
{
    const TextMetrics m = RotatedTextMetrics(points, kNormalTextWidth, RoundedTwipsPerPixel(page));
    double halves = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        halves += c < 0x80 ? 1 : 2;
        i += len;
    }
    return halves * m.width;
}

// Draws `text` with its cell `mm` high, top-left at (x, y); returns its width.
double Write(RenderContext& page, double mm, double x, double y, const std::string& text, Color ink = kGuideInk)
{
    const int points = PointsFor(page, Px(page, mm));
    page.surface->SetForeColor(ink);
    DrawRotatedText(page, {points, kGothicFace, 0, kNormalTextWidth},
                    {RoundToInt32(x), RoundToInt32(y)}, text);
    return TextWidth(page, points, text);
}


void Pen(DrawingSurface& surf, int width)
{
    surf.SetDrawWidth(width);
    surf.SetDrawStyle(kSolid);
    surf.SetFillStyle(kFillTransparent);
}

// Open scissors pointing right, the loops at (x, y) on the left.
void DrawScissors(RenderContext& page, double x, double y)
{
    DrawingSurface& surf = *page.surface;
    const double len = Px(page, kScissorsMm);
    const double loop = len * 0.17;
    Pen(surf, kPrinterOutlineWidth);
    surf.SetForeColor(kGuideInk);
    surf.Circle(x + loop, y - loop * 1.3, loop);
    surf.Circle(x + loop, y + loop * 1.3, loop);
    // Each blade runs from its loop across the pivot to the far end.
    const double pivotX = x + len * 0.5;
    surf.Line(x + 2 * loop, y - loop, x + len, y + loop * 1.4);
    surf.Line(x + 2 * loop, y + loop, x + len, y - loop * 1.4);
    surf.Circle(pivotX, y, std::max(1.0, loop * 0.25));
}


// The UTF-8 characters of a text, each as its own string.
std::vector<std::string> Characters(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

double MarkedWidth(const RenderContext& page, double mm, const std::string& marked)
{
    return TextWidth(page, PointsFor(page, Px(page, mm)), PlainText(marked));
}

// Draws a marked text with its base cell `mm` high, top-left at (x, y), each reading
// centred above its base; returns the width of the base.
double WriteMarked(RenderContext& page, double mm, double x, double y, const std::string& marked,
                   Color ink = kGuideInk)
{
    const int points = PointsFor(page, Px(page, mm));
    const double rubyMm = mm * kRubyScale;
    double at = x;
    for (const RubyPiece& piece : ParseRuby(marked)) {
        const double w = TextWidth(page, points, piece.base);
        Write(page, mm, at, y, piece.base, ink);
        if (!piece.reading.empty()) {
            const double rw = TextWidth(page, PointsFor(page, Px(page, rubyMm)), piece.reading);
            Write(page, rubyMm, at + (w - rw) / 2, y - Px(page, rubyMm + mm * kRubyGap), piece.reading, ink);
        }
        at += w;
    }
    return at - x;
}

double WriteMarkedCentred(RenderContext& page, double mm, double centreX, double y, const std::string& marked)
{
    const double w = MarkedWidth(page, mm, marked);
    WriteMarked(page, mm, centreX - w / 2, y, marked);
    return w;
}

// Characters that never begin a line.
bool NoLineStart(const std::string& c)
{
    for (const char* p : {"、", "。", "）", "」", "・", "ー", "ん", "っ", "ょ", "ゃ", "ゅ"})
        if (c == p)
            return true;
    return false;
}

// A marked text broken into lines no wider than `width` pixels at `mm`; a group with
// its reading is never broken, and no line starts with a closing mark.
std::vector<std::string> Wrap(const RenderContext& page, double mm, double width, const std::string& marked)
{
    struct Unit {
        std::string marked, plain;
    };
    std::vector<Unit> units;
    for (const RubyPiece& piece : ParseRuby(marked)) {
        if (piece.reading.empty())
            for (const std::string& c : Characters(piece.base))
                units.push_back({c, c});
        else
            units.push_back({"{" + piece.base + "|" + piece.reading + "}", piece.base});
    }
    std::vector<std::string> lines(1);
    std::string plain;
    for (const Unit& u : units) {
        const bool fits = MarkedWidth(page, mm, plain + u.plain) <= width;
        if (!fits && !plain.empty() && !NoLineStart(u.plain)) {
            lines.emplace_back();
            plain.clear();
        }
        lines.back() += u.marked;
        plain += u.plain;
    }
    return lines;
}

// A straight line in the guide's pen.
void Stroke(DrawingSurface& surf, double x1, double y1, double x2, double y2, int width = kPrinterOutlineWidth,
            Color c = kGuideInk)
{
    Pen(surf, width);
    surf.Line(x1, y1, x2, y2, c);
}

// Where the closed outline `path` crosses the horizontal at `y`, left to right: pairs
// of them bound the stretches inside.
std::vector<double> RowCrossings(const std::vector<PagePoint>& path, double y)
{
    std::vector<double> xs;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PagePoint a = path[i - 1], b = path[i];
        if ((a.y > y) != (b.y > y))
            xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Where 「ここを切り抜く」 goes: centred on the widest stretch of the window along the
// horizontal through the pivot, as large as keeps it 1.5 mm from the cut line.
struct LabelPlace {
    double mm, x, y; // cell height, top-left of the base
};
std::optional<LabelPlace> PlaceCutOutLabel(const RenderContext& page, const std::vector<PagePoint>& path, double y)
{
    const std::vector<double> xs = RowCrossings(path, y);
    double from = 0, to = 0;
    for (std::size_t i = 1; i < xs.size(); i += 2)
        if (xs[i] - xs[i - 1] > to - from)
            from = xs[i - 1], to = xs[i];
    if (to <= from)
        return std::nullopt;
    const double clear = Px(page, kTextToCutMm + kCutLineMm); // from the cut pen's edge, with room
    for (double mm = kLabelMm; mm >= kSmallestLabelMm; mm -= 0.25) {
        const double w = MarkedWidth(page, mm, kCutOutLabel), h = Px(page, mm);
        const double ruby = Px(page, mm * (kRubyScale + kRubyGap));
        const double x = (from + to) / 2 - w / 2, top = y - (h - ruby) / 2;
        // The label's box, readings included, and the points along its edges.
        bool ok = true;
        constexpr int kEdgePoints = 8;
        for (int k = 0; k <= kEdgePoints && ok; ++k) {
            const double fx = x + w * k / kEdgePoints, fy = top - ruby + (h + ruby) * k / kEdgePoints;
            for (const PagePoint p : {PagePoint{fx, top - ruby}, PagePoint{fx, top + h}, PagePoint{x, fy},
                                      PagePoint{x + w, fy}})
                ok = ok && InsidePath(path, p) && DistanceToPath(path, p) >= clear;
        }
        if (ok)
            return LabelPlace{mm, x, top};
    }
    return std::nullopt;
}

// --- The figures of the guide page: each in a box (x, y) to (x + w, y + h). ---
// Their shapes are drawn in fractions of the box, proportioned by eye to read at
// 3 cm; only the marks a child finds on the sheets (the pivot cross, the dashes, the
// strip and pad) keep their true sizes or their true proportions.

struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

void DashedCircle(RenderContext& page, double cx, double cy, double r)
{
    DrawCutLine(page, CirclePath({cx, cy}, r, PixelsPerMm(page)), kGuideInk, kFigurePen);
}

// A sheet of paper with a wheel printed on it, laid on a thicker card (drawn
// offset below it), an arrow pressing it down.
void FigurePaste(RenderContext& page, const Box& b)
{
    DrawingSurface& surf = *page.surface;
    const double m = std::min(b.w, b.h);
    const double w = m * 0.8, h = m * 0.8, x = b.cx() - w / 2 - m * 0.05, y = b.y + m * 0.05;
    const double d = m * 0.08; // the card's thickness, drawn as an offset
    Pen(surf, 3 * kPrinterOutlineWidth);
    surf.Line(x + d, y + h + d, x + w + d, y + h + d, kGuideInk);
    surf.Line(x + w + d, y + d, x + w + d, y + h + d, kGuideInk);
    Pen(surf, kPrinterOutlineWidth);
    for (const auto& [x1, y1, x2, y2] : {std::array{x, y, x + w, y}, std::array{x + w, y, x + w, y + h},
                                         std::array{x + w, y + h, x, y + h}, std::array{x, y + h, x, y}})
        surf.Line(x1, y1, x2, y2, kGuideInk);
    surf.SetForeColor(kGuideInk);
    surf.Circle(x + w / 2, y + h / 2, w * 0.35);
    surf.Circle(x + w / 2, y + h / 2, w * 0.25);
}

// A dashed circle with scissors at its edge.
void FigureCut(RenderContext& page, const Box& b)
{
    const double r = std::min(b.w, b.h) * 0.4;
    DashedCircle(page, b.cx(), b.cy(), r);
    DrawScissors(page, b.cx() + r * 0.55, b.cy() - r * 0.95);
}

// The all-sky window: its dashed oval, the strip and the pad left standing, hatched
// where it is cut away; or the southern window, a dashed crescent.
void FigureWindow(RenderContext& page, const Box& b, bool allSky)
{
    DrawingSurface& surf = *page.surface;
    const double r = std::min(b.w, b.h) * 0.5;
    const double cx = b.cx(), cy = b.cy();
    surf.SetForeColor(kGuideInk);
    Pen(surf, kPrinterOutlineWidth);
    surf.Circle(cx, cy, r); // the cover's edge
    std::vector<PagePoint> window;
    constexpr int kPoints = 72;
    for (int i = 0; i <= kPoints; ++i) {
        const double a = 2 * kPi * i / kPoints;
        if (allSky) // an oval round the pivot, farther out to the south (right)
            window.push_back({cx + r * 0.2 + r * 0.7 * std::cos(a), cy - r * 0.6 * std::sin(a)});
        else // a crescent right of the pivot
            window.push_back({cx + r * 0.55 + r * 0.3 * std::cos(a), cy - r * 0.6 * std::sin(a)});
    }
    const double pxPerMm = PixelsPerMm(page);
    if (allSky) {
        // Drawn to the figure's scale: a strip and pad a third of their true size.
        std::vector<PagePoint> scaled;
        const double k = r / Px(page, 40);
        for (const PagePoint& p : window)
            scaled.push_back({cx + (p.x - cx) / k, cy + (p.y - cy) / k});
        std::vector<PagePoint> cut = BridgedWindow(scaled, {cx, cy}, pxPerMm);
        for (PagePoint& p : cut)
            p = {cx + (p.x - cx) * k, cy + (p.y - cy) * k};
        window = cut;
    }
    // Hatching where the paper is cut away.
    const double step = Px(page, 1.5);
    for (double y = cy - r; y <= cy + r; y += step) {
        const std::vector<double> xs = RowCrossings(window, y);
        for (std::size_t i = 1; i < xs.size(); i += 2)
            Stroke(surf, xs[i - 1], y, xs[i], y, 1, kHatchInk);
    }
    DrawCutLine(page, window, kGuideInk, kFigurePen);
    DrawPivotCross(page, cx, cy);
}

// Two sheets on each other, pinned: the disc, the smaller cover on it, and beside
// them the split pin seen from the side, its head on the sheets and its two legs
// opened flat beneath them.
void FigurePin(RenderContext& page, const Box& b)
{
    DrawingSurface& surf = *page.surface;
    const double r = std::min(b.w * 0.55, b.h) * 0.45;
    const double cx = b.x + r + Px(page, 1), cy = b.cy();
    surf.SetForeColor(kGuideInk);
    Pen(surf, kPrinterOutlineWidth);
    surf.Circle(cx, cy, r);
    surf.Circle(cx, cy, r * 0.8);
    DrawPivotCross(page, cx, cy);
    const double px = b.x + b.w - r * 0.75, top = cy - r * 0.1, under = top + r * 0.25, half = r * 0.7;
    surf.Line(px - half, top, px + half, top, kGuideInk); // the cover
    surf.Line(px - half, under, px + half, under, kGuideInk); // the disc
    surf.Circle(px, top, r * 0.22, kGuideInk, ArcAngles{0, kPi}); // the pin's round head
    Pen(surf, 3 * kPrinterOutlineWidth);
    surf.Line(px, top, px, under + r * 0.08, kGuideInk); // through both sheets
    surf.Line(px, under + r * 0.08, px - r * 0.45, under + r * 0.08, kGuideInk); // the legs, opened
    surf.Line(px, under + r * 0.08, px + r * 0.45, under + r * 0.08, kGuideInk);
}

// The date ring against the hour ring: two arcs with ticks, the date's tick meeting
// the hour's, an arrow showing the turn.
void FigureSet(RenderContext& page, const Box& b)
{
    DrawingSurface& surf = *page.surface;
    const double r = b.h * 1.1, cx = b.cx(), cy = b.y + b.h + r * 0.55;
    const double inner = r * 0.72, outer = r * 0.86;
    surf.SetForeColor(kGuideInk);
    Pen(surf, kPrinterOutlineWidth);
    const double span = 0.5; // radians each side of the top
    surf.Circle(cx, cy, inner, std::nullopt, ArcAngles{kPi / 2 - span, kPi / 2 + span});
    surf.Circle(cx, cy, outer, std::nullopt, ArcAngles{kPi / 2 - span, kPi / 2 + span});
    constexpr int kTicks = 9;
    for (int i = 0; i < kTicks; ++i) {
        const double a = kPi / 2 - span + 2 * span * i / (kTicks - 1);
        const double c = std::cos(a), s = std::sin(a);
        const double len = i == kTicks / 2 ? r * 0.1 : r * 0.05;
        surf.Line(cx + inner * c, cy - inner * s, cx + (inner - len) * c, cy - (inner - len) * s, kGuideInk);
        surf.Line(cx + outer * c, cy - outer * s, cx + (outer + len) * c, cy - (outer + len) * s, kGuideInk);
    }
    // The meeting ticks, drawn bold.
    Stroke(surf, cx, cy - inner + r * 0.1, cx, cy - outer - r * 0.1, 3 * kPrinterOutlineWidth);
    // An arrow along the disc: it turns.
    const double ar = inner - r * 0.18, a0 = kPi / 2 + span * 0.8, a1 = kPi / 2 + span * 0.2;
    Pen(surf, kPrinterOutlineWidth);
    surf.Circle(cx, cy, ar, kGuideInk, ArcAngles{a1, a0});
    const double tx = cx + ar * std::cos(a1), ty = cy - ar * std::sin(a1), head = r * 0.05;
    surf.Line(tx, ty, tx - head, ty - head, kGuideInk);
    surf.Line(tx, ty, tx - head, ty + head, kGuideInk);
}

// A child holding the wheel overhead, facing the way its bottom letter says.
void FigureSky(RenderContext& page, const Box& b)
{
    DrawingSurface& surf = *page.surface;
    const double u = b.h / 10;
    const double x = b.cx(), feet = b.y + b.h, hip = feet - 3.5 * u, neck = hip - 2.6 * u;
    surf.SetForeColor(kGuideInk);
    Pen(surf, kPrinterOutlineWidth);
    surf.Circle(x, neck - 0.9 * u, 0.9 * u);                 // head
    surf.Line(x, neck, x, hip, kGuideInk);                   // body
    surf.Line(x, hip, x - 1.2 * u, feet, kGuideInk);         // legs
    surf.Line(x, hip, x + 1.2 * u, feet, kGuideInk);
    surf.Line(x, neck + 0.5 * u, x - 1.6 * u, neck - 2.4 * u, kGuideInk); // arms up
    surf.Line(x, neck + 0.5 * u, x + 1.6 * u, neck - 2.4 * u, kGuideInk);
    // The wheel overhead, seen edge on, and stars above it.
    Pen(surf, 3 * kPrinterOutlineWidth);
    surf.Line(x - 2.6 * u, neck - 2.6 * u, x + 2.6 * u, neck - 2.6 * u, kGuideInk);
    Pen(surf, kPrinterOutlineWidth);
    for (const double dx : {-3.5, -1.0, 2.0, 3.8})
        surf.Circle(x + dx * u, b.y + (dx < 0 ? 0.6 : 1.2) * u, 0.3 * u, kGuideInk);
}

// The figure of each step, in the order AssemblyGuideLines numbers them.
enum Figure { kFigurePaste, kFigureCut, kFigureWindow, kFigurePin, kFigureSet, kFigureSky };
std::vector<int> FigureOrder(const GuidePage& g)
{
    if (!g.cover)
        return {kFigurePaste, kFigureCut};
    return {kFigurePaste, kFigureCut, kFigureWindow, kFigurePin, kFigureSet, kFigureSky};
}

} // namespace

double PixelsPerMm(const RenderContext& page) { return PixelsPerMm(page.surface->TwipsPerPixelX()); }

std::vector<PagePoint> WindowCutLine(const GuideSheet& sheet, double pxPerMm)
{
    if (!sheet.bridged)
        return sheet.windowOutline;
    return BridgedWindow(sheet.windowOutline, {sheet.centerX, sheet.centerY}, pxPerMm);
}

void DrawPivotCross(RenderContext& page, double x, double y)
{
    DrawingSurface& surf = *page.surface;
    const double arm = Px(page, kCrossArmMm);
    // A white line three times as wide under the black one.
    Pen(surf, 3 * kPrinterOutlineWidth);
    surf.Line(x - arm, y, x + arm, y, kWhite);
    surf.Line(x, y - arm, x, y + arm, kWhite);
    Pen(surf, kPrinterOutlineWidth);
    surf.Line(x - arm, y, x + arm, y, kGuideInk);
    surf.Line(x, y - arm, x, y + arm, kGuideInk);
}

void DrawCheckBar(RenderContext& page, double centreX, double bottom)
{
    DrawingSurface& surf = *page.surface;
    const double noteTop = bottom - Px(page, kNoteMm);
    const double barY = noteTop - Px(page, kBarNoteGapMm + kNoteMm * (kRubyScale + kRubyGap));
    const double x0 = centreX - Px(page, kCheckBarMm) / 2;
    Pen(surf, kPrinterOutlineWidth);
    surf.SetForeColor(kGuideInk);
    surf.Line(x0, barY, x0 + Px(page, kCheckBarMm), barY);
    constexpr int kCentimetres = static_cast<int>(kCheckBarMm / 10);
    for (int cm = 0; cm <= kCentimetres; ++cm) {
        const double x = x0 + Px(page, cm * 10.0);
        const bool end = cm == 0 || cm == kCentimetres;
        surf.Line(x, barY, x, barY - Px(page, end ? kBarTickMm : kBarSmallTickMm));
    }
    WriteMarkedCentred(page, kNoteMm, centreX, noteTop, "{拡|かく}大・{縮|しゅく}小せずに印刷してください（この線が 10 cm）");
}

void DrawSheetGuide(RenderContext& page, const GuideSheet& sheet)
{
    const GuideArea& a = sheet.area;
    const double rubyAbove = kRubyScale + kRubyGap; // a reading's room above its line, in its line's heights
    const double top = a.top + Px(page, kRoundingMm);
    WriteMarkedCentred(page, kNameMm, sheet.centerX, top + Px(page, kNameMm * rubyAbove), sheet.name);
    WriteMarkedCentred(page, kPlaceMm, sheet.centerX, top + Px(page, kNameMm * (1.3 + rubyAbove) + kPlaceMm * rubyAbove),
                       sheet.placeAndYear);

    // The cut label sits centred just above the top of its circle, the scissors before it.
    const double labelTop = sheet.centerY - sheet.cutRadius - Px(page, kCutLabelGapMm + kPlaceMm);
    const std::string label = "切り取り線";
    const double gap = Px(page, 1.5);
    const double labelWidth = TextWidth(page, PointsFor(page, Px(page, kPlaceMm)), label);
    const double scissors = Px(page, kScissorsMm);
    const double x = sheet.centerX - (scissors + gap + labelWidth) / 2;
    DrawScissors(page, x, labelTop + Px(page, kPlaceMm) / 2);
    Write(page, kPlaceMm, x + scissors + gap, labelTop, label);

    // The lines to cut, dashed over the sheet's own outlines.
    const double pxPerMm = PixelsPerMm(page);
    DrawCutLine(page, CirclePath({sheet.centerX, sheet.centerY}, sheet.cutRadius, pxPerMm), kGuideInk);
    const std::vector<PagePoint> cut = WindowCutLine(sheet, pxPerMm);
    if (!cut.empty()) {
        // Where the bridge leaves the window's edge the sheet's own outline must not
        // invite a cut: the cover's ground covers it, between the strip's dashed edges.
        const double outlinePen = kPrinterOutlineWidth;
        const std::vector<PagePoint>& outline = sheet.windowOutline;
        const std::optional<MouthBox> mouth =
            sheet.bridged ? BridgeMouth(outline, {sheet.centerX, sheet.centerY}, pxPerMm) : std::nullopt;
        if (mouth) {
            const double inset = CutPenWidth(pxPerMm) / 2.0;
            page.surface->FilledBox(mouth->left - 2 * outlinePen, mouth->top + inset,
                                    mouth->right - mouth->left + 4 * outlinePen, mouth->bottom - mouth->top - 2 * inset,
                                    sheet.coverColor);
        }
        DrawCutLine(page, cut, sheet.windowInk);
        if (const std::optional<LabelPlace> at = PlaceCutOutLabel(page, cut, sheet.centerY)) {
            WriteMarked(page, at->mm, at->x, at->y, kCutOutLabel, sheet.windowInk);
        }
    }

    DrawPivotCross(page, sheet.centerX, sheet.centerY);
    DrawCheckBar(page, sheet.centerX, a.bottom);
}

std::vector<std::string> AssemblyGuideLines(const GuidePage& g)
{
    std::vector<std::string> lines;
    if (g.allSky && g.southern)
        lines.push_back("はじめは「全天用」を作りましょう。見えている空がぜんぶうつります。「南天用」は、"
                        "南の空を大きくうつす二つ目の早見{盤|ばん}です。");
    else if (g.southern)
        lines.push_back("この早見{盤|ばん}は、南の空を大きくうつす「南天用」です。");
    lines.push_back("#用意するもの");
    lines.push_back("・{厚|あつ}紙か画用紙（星の{盤|ばん}をはって、じょうぶにします）　・はさみ　・のり");
    lines.push_back("・{割|わ}りピン 1本（頭の下の2本の足を開いてとめる金具。ハトメではありません）");
    lines.push_back("・目打ちか画びょう（中心に{穴|あな}をあけます）。とう明なシートはいりません。");

    int n = 0;
    auto step = [&](const std::string& title) { lines.push_back("#" + std::to_string(++n) + ". " + title); };
    step("星の{盤|ばん}を{厚|あつ}紙にはる");
    lines.push_back("「星の{盤|ばん}」のページを、のりで{厚|あつ}紙か画用紙にはります。画用紙に印刷してもかまいません。"
                    "ページの下の線が 10 cm あるか、ものさしでたしかめます。");
    step("切り取り線で切る");
    lines.push_back(g.cover ? "星の{盤|ばん}と星野{窓|まど}の{盤|ばん}を、外側の点線（切り取り線）にそって、はさみで丸く切ります。"
                            : "星の{盤|ばん}を、外側の点線（切り取り線）にそって、はさみで丸く切ります。");
    if (g.cover) {
        step("{窓|まど}を切りぬく");
        if (g.allSky)
            lines.push_back("全天用：「ここを切り{抜|ぬ}く」と書いた所を点線にそって切りぬきます。北から中心へのびる"
                            "細い帯と中心の丸は、切らずに残します。ここに{割|わ}りピンをさします。");
        if (g.southern)
            lines.push_back("南天用：{窓|まど}のまわりの点線にそって、{窓|まど}をそのまま切りぬきます。中心は{窓|まど}の外にあります。");
        step("中心でとめる");
        lines.push_back("星の{盤|ばん}の上に星野{窓|まど}の{盤|ばん}を重ね、中心の十字を合わせます。下に{厚|あつ}紙をしいて、"
                        "十字のまん中に目打ちで小さな{穴|あな}をあけ、{割|わ}りピンをさして、うらで足を左右に開きます。");
        step("日時を合わせる");
        lines.push_back("星の{盤|ばん}を回して、見たい日の日付を、まわりの時{刻|こく}の目もりに合わせます。");
        if (!g.example.stars.empty()) {
            std::string stars;
            for (std::size_t i = 0; i < g.example.stars.size(); ++i)
                stars += (i == 0 ? "" : "、") + g.example.stars[i];
            const std::string when = std::to_string(g.example.month) + "月" + std::to_string(g.example.day) + "日を" +
                                     std::to_string(g.example.hour) + "時";
            lines.push_back("たとえば " + when + "に合わせると、{窓|まど}の中に " + stars + " が見えます。" +
                            "そのとき" + g.place + "の空に出ている明るい星です。");
        }
        step("空とくらべる");
        lines.push_back("見たい方角を向いて、その方角の文字（東・西・南・北）が下になるように持ち、"
                        "頭の上にかざします。{窓|まど}の中の星が、今の空の星です。");
    }
    return lines;
}

void DrawAssemblyGuide(RenderContext& page, const GuidePage& g)
{
    const GuideArea& a = g.area;
    const double centreX = (a.left + a.right) / 2;
    const double ruby = kRubyScale + kRubyGap;
    double y = a.top + Px(page, kRoundingMm + kTitleMm * ruby);
    WriteMarkedCentred(page, kTitleMm, centreX, y, "星{座|ざ}早見{盤|ばん}の作り方");
    y += Px(page, kTitleMm * 1.25 + kPlaceMm * ruby);
    WriteMarkedCentred(page, kPlaceMm, centreX, y, g.placeAndYear);
    y += Px(page, kPlaceMm * 1.6);

    constexpr double kColumnMm = 190; // the text and figure columns, with room
    const double column = std::min(a.right - a.left, Px(page, kColumnMm));
    const double x0 = centreX - column / 2;
    const double figureW = Px(page, kFigureMm), figureGap = Px(page, 4);

    int stepNo = 0;
    double figureBottom = y;
    bool inSteps = false;
    auto drawFigure = [&](int n, double top) {
        const Box box{x0, top, figureW, Px(page, kFigureMm * 0.75)};
        const std::vector<int> order = FigureOrder(g);
        if (n < 1 || n > static_cast<int>(order.size()))
            return;
        switch (order[static_cast<std::size_t>(n - 1)]) {
        case kFigurePaste: FigurePaste(page, box); break;
        case kFigureCut: FigureCut(page, box); break;
        case kFigureWindow: FigureWindow(page, box, g.allSky); break;
        case kFigurePin: FigurePin(page, box); break;
        case kFigureSet: FigureSet(page, box); break;
        case kFigureSky: FigureSky(page, box); break;
        default: break;
        }
        figureBottom = top + box.h;
    };
    for (const std::string& line : AssemblyGuideLines(g)) {
        const bool heading = line.front() == '#';
        const std::string text = heading ? line.substr(1) : line;
        const bool isStep = heading && text.front() >= '1' && text.front() <= '9';
        if (heading) {
            y = std::max(y, inSteps ? figureBottom + Px(page, kStepGapMm) : y) + Px(page, kHeadingMm * 0.5);
            inSteps = isStep;
            if (isStep)
                drawFigure(++stepNo, y);
        }
        const double left = inSteps ? x0 + figureW + figureGap : x0;
        const double mm = heading ? kHeadingMm : kBodyMm;
        const double width = x0 + column - left;
        for (const std::string& part : Wrap(page, mm, width, text)) {
            WriteMarked(page, mm, left, y + Px(page, mm * ruby), part);
            y += Px(page, mm * kLinePitch);
        }
    }
    DrawCheckBar(page, centreX, a.bottom);
}

} // namespace sn
