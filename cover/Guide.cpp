#include "cover/Guide.h"

#include "core/RotatedText.h"
#include "core/Units.h"
#include "core/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace sn {

namespace {

// Text heights of the marks and the guide page, chosen to read at arm's length.
constexpr double kNameMm = 5;
constexpr double kPlaceMm = 4;
constexpr double kNoteMm = 3.5;
constexpr double kTitleMm = 7;
constexpr double kHeadingMm = 5;
constexpr double kBodyMm = 4;
constexpr double kLineGap = 1.6; // line pitch in text heights on the guide page
constexpr double kCutGapMm = 2;  // between the cut label and the cut circle

constexpr double kCrossArmMm = 4;
constexpr double kBarTickMm = 3;
constexpr double kBarSmallTickMm = 1.5;
constexpr double kBarNoteGapMm = 1.5;
constexpr double kScissorsMm = 5; // length of the scissors mark

constexpr Color kGuideInk = kBlack;

double Px(const RenderContext& page, double mm) { return mm * PixelsPerMm(page); }

// The point size whose cell is `heightPx` high on this surface.
int PointsFor(const RenderContext& page, double heightPx)
{
    const int t = RoundedTwipsPerPixel(page);
    return std::max(1, static_cast<int>(std::lround(heightPx * t / kTwipsPerPoint)));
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
double Write(RenderContext& page, double mm, double x, double y, const std::string& text)
{
    const int points = PointsFor(page, Px(page, mm));
    page.surface->SetForeColor(kGuideInk);
    DrawRotatedText(page, {points, kGothicFace, 0, kNormalTextWidth},
                    {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}, text);
    return TextWidth(page, points, text);
}

double WriteCentred(RenderContext& page, double mm, double centreX, double y, const std::string& text)
{
    const double w = TextWidth(page, PointsFor(page, Px(page, mm)), text);
    Write(page, mm, centreX - w / 2, y, text);
    return w;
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

} // namespace

double PixelsPerMm(const RenderContext& page) { return kTwipsPerMm / page.surface->TwipsPerPixelX(); }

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
    const double barY = noteTop - Px(page, kBarNoteGapMm);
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
    WriteCentred(page, kNoteMm, centreX, noteTop, "拡大・縮小せずに印刷してください（この線が 10 cm）");
}

void DrawSheetGuide(RenderContext& page, const GuideSheet& sheet)
{
    const GuideArea& a = sheet.area;
    WriteCentred(page, kNameMm, sheet.centerX, a.top, sheet.name);
    WriteCentred(page, kPlaceMm, sheet.centerX, a.top + Px(page, kNameMm * 1.3), sheet.placeAndYear);

    // The cut label sits centred just above the top of its circle, the scissors before it.
    const double labelTop = sheet.centerY - sheet.cutRadius - Px(page, kCutGapMm + kPlaceMm);
    const std::string label = "切り取り線";
    const double gap = Px(page, 1.5);
    const double labelWidth = TextWidth(page, PointsFor(page, Px(page, kPlaceMm)), label);
    const double scissors = Px(page, kScissorsMm);
    const double x = sheet.centerX - (scissors + gap + labelWidth) / 2;
    DrawScissors(page, x, labelTop + Px(page, kPlaceMm) / 2);
    Write(page, kPlaceMm, x + scissors + gap, labelTop, label);

    DrawPivotCross(page, sheet.centerX, sheet.centerY);
    DrawCheckBar(page, sheet.centerX, a.bottom);
}

std::vector<std::string> AssemblyGuideLines(const GuidePage& g)
{
    std::vector<std::string> lines = {
        "#1. 切り抜く",
        "星の盤は、いちばん外側の円（「切り取り線」）にそって切り抜きます。",
    };
    if (g.cover)
        lines.push_back("星野窓の盤も、「切り取り線」の円にそって切り抜きます。");
    if (g.cover) {
        lines.push_back("#2. 窓をつくる");
        if (g.allSky) {
            lines.push_back("全天用：中心（天の北極）が窓の中にあるので、窓を切り抜くと");
            lines.push_back("とめる所が残りません。星野窓の盤を透明フィルムに印刷するか、");
            lines.push_back("窓を切り抜いてから、切り開いたクリアファイルを裏にはって");
            lines.push_back("窓をふさぎます。中心の十字はクリアファイルに写しておきます。");
        }
        if (g.southern)
            lines.push_back("南天用：中心が窓の外にあるので、窓を切り抜いてそのまま使えます。");
    }
    lines.push_back(g.cover ? "#3. 中心でとめる" : "#2. 中心でとめる");
    lines.push_back("星の盤の上に星野窓の盤を重ね、両方の中心の十字を合わせます。");
    lines.push_back("十字のまん中に割りピン（ハトメ）を通し、星の盤だけが回るようにします。");
    lines.push_back(g.cover ? "#4. 日時を合わせる" : "#3. 日時を合わせる");
    lines.push_back("星の盤を回して、見たい日の日付を見たい時刻の目盛りに合わせます。");
    lines.push_back("窓の中に見える星が、その日時に地平線より上にある星です。");
    lines.push_back(g.cover ? "#5. 空とくらべる" : "#4. 空とくらべる");
    lines.push_back("見たい方角を向き、その方角の文字（東・西・南・北）が下になるように");
    lines.push_back("持って、頭の上にかざします。南を向くときは「南」を下にします。");
    return lines;
}

void DrawAssemblyGuide(RenderContext& page, const GuidePage& g)
{
    const GuideArea& a = g.area;
    const double centreX = (a.left + a.right) / 2;
    double y = a.top;
    WriteCentred(page, kTitleMm, centreX, y, "組み立て案内");
    y += Px(page, kTitleMm * 1.4);
    WriteCentred(page, kPlaceMm, centreX, y, g.placeAndYear);
    y += Px(page, kPlaceMm * 2.5);

    // Steps start at the left of a column as wide as the longest body line allows.
    const double indent = Px(page, kHeadingMm * 1.6);
    constexpr double kColumnMm = 170; // the longest body line and its indent, with room
    const double column = std::min(a.right - a.left, Px(page, kColumnMm));
    const double x0 = centreX - column / 2;
    for (const std::string& line : AssemblyGuideLines(g)) {
        if (line.front() == '#') {
            y += Px(page, kBodyMm * 0.6);
            const std::string heading = line.substr(1);
            Write(page, kHeadingMm, x0, y, heading);
            // The steps the sheets mark get their mark beside the heading.
            const double markX = x0 + TextWidth(page, PointsFor(page, Px(page, kHeadingMm)), heading) + indent / 2;
            if (heading.find("切り抜く") != std::string::npos)
                DrawScissors(page, markX, y + Px(page, kHeadingMm) / 2);
            else if (heading.find("とめる") != std::string::npos)
                DrawPivotCross(page, markX + Px(page, kCrossArmMm), y + Px(page, kHeadingMm) / 2);
            y += Px(page, kHeadingMm * kLineGap);
        } else {
            Write(page, kBodyMm, x0 + indent, y, line);
            y += Px(page, kBodyMm * kLineGap);
        }
    }
    DrawCheckBar(page, centreX, a.bottom);
}

} // namespace sn
