#include "render/GuideStars.h"

#include "core/Numeric.h"
#include "cover/CutLines.h"
#include "cover/HorizonWindow.h"
#include "disc/DiscPoints.h"
#include "render/AssembledView.h"
#include "render/RenderSheets.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sn {

namespace {

// The 21 stars brighter than magnitude 1.5, positions rounded to a hundredth of a
// degree or so; a catalogue record within kMatchDeg is the star.
constexpr NamedStar kNamedStars[] = {
    {"シリウス", 101.29, -16.72},       {"カノープス", 95.99, -52.70},      {"アークトゥルス", 213.92, 19.18},
    {"リギル・ケンタウルス", 219.90, -60.83}, {"ベガ", 279.23, 38.78},        {"カペラ", 79.17, 46.00},
    {"リゲル", 78.63, -8.20},           {"プロキオン", 114.83, 5.22},       {"アケルナル", 24.43, -57.24},
    {"ベテルギウス", 88.79, 7.41},      {"ハダル", 210.96, -60.37},         {"アルタイル", 297.70, 8.87},
    {"アクルックス", 186.65, -63.10},   {"アルデバラン", 68.98, 16.51},     {"アンタレス", 247.35, -26.43},
    {"スピカ", 201.30, -11.16},         {"ポルックス", 116.33, 28.03},      {"フォーマルハウト", 344.41, -29.62},
    {"デネブ", 310.36, 45.28},          {"ミモザ", 191.93, -59.69},         {"レグルス", 152.09, 11.97},
};
constexpr double kMatchDeg = 0.5;
constexpr JstMoment kExampleMoment{0, 12, 20, 21, 0}; // the year is the sheet's

double Deg(double r) { return r * 180 / kPi; }

// The horizon at an altitude, as a closed outline of the version's window geometry.
std::vector<PagePoint> AltitudeCircle(const RenderContext& ctx, bool isAllSky, double phi, double altitude)
{
    std::vector<PagePoint> out;
    for (int a = 0; a <= 360; ++a)
        out.push_back(WindowPoint(ctx, isAllSky, phi, a * kPi / 180, altitude));
    return out;
}

} // namespace

GuideExample WorkedExample(const RenderSettings& s, const Places& places, bool isAllSky, const SkyArray& sky)
{
    GuideExample example{kExampleMoment.month, kExampleMoment.day, kExampleMoment.hour, {}};
    JstMoment at = kExampleMoment;
    at.year = s.year;

    const Scale scale = PreviewScale(s.radiusCm); // the geometry is the same at any scale
    RenderContext ctx;
    ctx.isAllSky = isAllSky;
    ctx.discRadius = scale.discRadius;
    ctx.margin = scale.margin;
    ctx.centerX = ctx.centerY = scale.center;
    const DrawnPlace place = PlaceOf(places, s);
    const double phi = place.latitude * kPi / 180;
    const double turn = AssemblyTurn(isAllSky, s.preciseDates, at, place.longitude);
    const std::vector<PagePoint> window = WindowOpening(ctx, isAllSky, phi);
    const std::vector<PagePoint> highCircle = AltitudeCircle(ctx, isAllSky, phi, kExampleLeastAltitudeDeg * kPi / 180);

    const DiscPointArray disc = ProjectRecords(isAllSky, ctx.discRadius, sky);
    const double c = std::cos(turn), sn = std::sin(turn);
    std::vector<std::pair<int, const char*>> up; // record number, name
    for (const NamedStar& star : kNamedStars) {
        for (int i = 1; i <= sky.size(); ++i) {
            const double dRa = std::remainder(Deg(sky[i].ra) - star.raDeg, 360.0);
            if (std::fabs(Deg(sky[i].dec) - star.decDeg) > kMatchDeg ||
                std::fabs(dRa) * std::cos(star.decDeg * kPi / 180) > kMatchDeg)
                continue;
            // Where the turned disc puts the star, as TurningSurface turns the drawing.
            const PagePoint p = ToPage(ctx, disc[i].x, disc[i].y);
            const double dx = p.x - ctx.centerX, dy = p.y - ctx.centerY;
            const PagePoint turned{ctx.centerX + dx * c - dy * sn, ctx.centerY + dx * sn + dy * c};
            // The sky above that altitude holds the north pole: on the all-sky disc the
            // centre, inside the circle; on the southern disc the disc's edge, outside it.
            const bool high = InsidePath(highCircle, turned) == isAllSky;
            if (InsidePath(window, turned) && high)
                up.emplace_back(i, star.name);
            break;
        }
    }
    std::sort(up.begin(), up.end());
    for (std::size_t k = 0; k < up.size() && k < static_cast<std::size_t>(kExampleStars); ++k)
        example.stars.push_back(up[k].second);
    return example;
}

} // namespace sn
