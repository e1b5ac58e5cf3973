/*
 * Outlines the southern half of the sky for the latitude of the chosen place, with
 * DrawWindowOutline calling back for each point and then for its letter.
 */
#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "cover/CoverText.h"
#include "cover/HorizonWindow.h"
#include "cover/WindowOutline.h"

#include <cmath>

namespace sn {

void DrawSouthernWindow(const RenderSettings& s, RenderContext& ctx, const Places& places)
{
    ctx.surface->SetDrawWidth(OutlinePenWidth(ctx));
    const std::string face = s.TextFace();
    const double phi = PlaceAt(places.table, s.prefectureNo, s.municipalityNo).latitude * kPi / 180;
    // Letter height in pixels: 240 twips at 15 per pixel make 16.
    const int h = kWindowLetterPoints * kTwipsPerPoint / RoundedTwipsPerPixel(ctx);
    const double c = std::cos(kPi / 4), sn45 = std::sin(kPi / 4);

    auto letter = [&](int esc, double x, double y, const char* text) {
        DrawRotatedText(ctx, {kWindowLetterPoints, face, esc}, {RoundToInt32(x), RoundToInt32(y)}, text);
    };

    DrawWindowOutline(
        ctx,
        [&](int i) { return WindowOutlinePoint(ctx, false, phi, i); },
        [&](int i, PagePoint p) {
            // The zenith, east, south and west points; at latitude 36° the zenith falls 0.7 and
            // the south point 0.2 of the disc radius right of its centre.
            switch (i) {
            case 0: letter(2700, p.x + h + 1, p.y - h, "天頂"); break;
            case 90: letter(3150, p.x - h * c / 2, p.y - h * sn45 / 2, "東"); break;
            case 180: letter(2700, p.x, p.y - h / 2.0, "南"); break;
            case 270: letter(2250, p.x + h * c / 2, p.y - h * sn45 / 2, "西"); break;
            default: break;
            }
        });
}

} // namespace sn
