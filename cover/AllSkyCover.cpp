#include "core/Numeric.h"
#include "core/ProgramInfo.h"
#include "cover/Captions.h"
#include "cover/CoverLayers.h"
#include "cover/CoverText.h"
#include "disc/PlanetSymbols.h"
#include "disc/PlanetTable.h"

#include <vector>

namespace sn {

namespace {

constexpr double kColumnStep = 1.1; // one caption column to the next, in caption heights

const char* const kMakerLine1 = kMakerHall;
const char* const kMakerLine2 = kMakerTeam;

void DrawEdoCaptions(RenderContext& ctx, const CaptionStyle& st)
{
    const double R = ctx.discRadius;
    const int s1 = CaptionSize(st, 40), h1 = CaptionHeight(st, s1);
    int x1 = RoundToInt32(ctx.centerX - R / 4);
    x1 -= NorthClearance(st, x1, h1); // every line below follows the title
    DrawCaption(ctx, st, s1, x1, CenteredY(ctx, 4, h1), "天文成象");

    const int s2 = CaptionSize(st, 10), h2 = CaptionHeight(st, s2);
    const int x2 = x1 - RoundToInt32(kColumnStep * h1);
    DrawCaption(ctx, st, s2, x2, CenteredY(ctx, 14, h2), "幕府天文方鷹野一雲・雪尾選定");
    const int x3 = x2 - RoundToInt32(kColumnStep * h2);
    DrawCaption(ctx, st, s2, x3, CenteredY(ctx, 15, h2), "江戸時代の星図「天文成象」より");

    // The maker's block stands a full two lines below the credit.
    const int s4 = CaptionSize(st, 12), h4 = CaptionHeight(st, s4);
    const int x4 = x3 - 2 * h2;
    DrawCaption(ctx, st, s4, x4, CenteredY(ctx, CharacterCount(kMakerLine1), h4), kMakerLine1);
    const int x5 = x4 - RoundToInt32(kColumnStep * h4);
    DrawCaption(ctx, st, s4, x5, CenteredY(ctx, CharacterCount(kMakerLine2), h4), kMakerLine2);
}

void DrawStandardCaptions(const RenderSettings& s, RenderContext& ctx, const Places& places, const CaptionStyle& st)
{
    const double R = ctx.discRadius;
    const int cx = ctx.centerX, cy = ctx.centerY;

    // Edition, title, place, coordinates and maker, one column after another.
    std::vector<CaptionRun> main;
    const int editionSize = CaptionSize(st, 20), u = CaptionHeight(st, editionSize);
    int x = RoundToInt32(cx - R / 3.5);
    x -= NorthClearance(st, x, u); // the whole block moves with the edition
    if (s.month >= 1 && s.month <= 12) {
        main.push_back({editionSize, x, CenteredY(ctx, 6.5, u),
                        NumberText(static_cast<long long>(s.year)) + "年" + NumberText(static_cast<long long>(s.month)) +
                            "月版"});
    } else {
        main.push_back({editionSize, x, CenteredY(ctx, 5, u), NumberText(static_cast<long long>(s.year)) + "年版"});
    }

    const int titleSize = CaptionSize(st, 30), ht = CaptionHeight(st, titleSize);
    x -= RoundToInt32(kColumnStep * u);
    main.push_back({titleSize, x, CenteredY(ctx, 5, ht), "星座早見盤"});

    const int placeSize = CaptionSize(st, 14), hp = CaptionHeight(st, placeSize);
    x -= RoundToInt32(kColumnStep * ht);
    const DrawnPlace drawn = PlaceOf(places, s);
    const std::string place = drawn.prefecture + drawn.name + "用";
    main.push_back({placeSize, x, CenteredY(ctx, CharacterCount(place), hp), place});

    // The coordinates exactly as the place file writes them, centred as 15 characters
    // whatever their length.
    const int coordSize = CaptionSize(st, 8), hk = CaptionHeight(st, coordSize);
    x -= RoundToInt32(kColumnStep * hp);
    main.push_back({coordSize, x, CenteredY(ctx, 15, hk), "(" + drawn.coordText + ")"});

    // The maker's lines sit half a character further down than exact centring.
    const int makerSize = CaptionSize(st, 12), hm = CaptionHeight(st, makerSize);
    x -= RoundToInt32(2.1 * hk);
    main.push_back({makerSize, x, CenteredY(ctx, CharacterCount(kMakerLine1) - 1, hm), kMakerLine1});
    x -= RoundToInt32(kColumnStep * hm);
    main.push_back({makerSize, x, CenteredY(ctx, CharacterCount(kMakerLine2) - 1, hm), kMakerLine2});

    // The legend and the credit stand where their rules put them unless that brings
    // them within the clearance of the ring's labels, the letters or the block above
    // (on small sheets, whose captions shrink while the ring's labels do not): then
    // they move up, towards the centre, by the least whole pixels that clear them.
    std::vector<InkGlyph> avoid = st.drawn;
    // Where the block has moved left of a high latitude's "北", the maker's two lines,
    // its last, can reach the ring: they close up on the coordinates (their gap is
    // wider than a column step) or slide along their column, the least that clears;
    // where nothing clears them (5 cm at 43 deg N and beyond) they are left off the
    // sheet rather than written over the night's hours.
    const std::vector<CaptionRun> maker(main.end() - 2, main.end());
    main.resize(main.size() - 2);
    const std::vector<InkGlyph> mainInk = BlockInk(ctx, st, main);
    avoid.insert(avoid.end(), mainInk.begin(), mainInk.end());
    if (const auto makerShift = ClearingMove(ctx, st, maker, avoid, {{1, 0}, {1, -1}, {1, 1}, {0, -1}, {0, 1}}, hk)) {
        for (const CaptionRun& c : maker)
            main.push_back({c.size, c.x + makerShift->x, c.y + makerShift->y, c.text});
        const std::vector<InkGlyph> makerInk = BlockInk(ctx, st, {main.end() - 2, main.end()});
        avoid.insert(avoid.end(), makerInk.begin(), makerInk.end());
    }

    // Planet legend: each symbol one text height before its name, across its column.
    // Star legend: the disc's dot radii of classes 1 to 4 (5R/400 down to 2R/400), as
    // rings in the transparent fill the hour ring left.
    const int legendSize = CaptionSize(st, 10), e = CaptionHeight(st, legendSize);
    const int rowStep = RoundToInt32(1.5 * e);
    const int y0 = RoundToInt32(cy + R / 1.8);
    const char* const starTexts[4] = {"１等星", "２等星", "３等星", "４等星"};
    const int y1 = y0 - 5 * e;
    std::vector<CaptionRun> legend;
    std::vector<InkDisc> symbols; // what the symbols and rings reach, pen included
    const double pen = ctx.surface->DrawWidth() / 2.0;
    x = RoundToInt32(cx - R / 4);
    for (const PlanetInfo& p : kPlanets) {
        legend.push_back({legendSize, x, y0, p.name});
        const int size = RoundToInt32(e / 2.0);
        symbols.push_back({{static_cast<double>(RoundToInt32(x - e / 2.0)), static_cast<double>(y0 - e)},
                           SymbolReach(p.planet, SymbolDrawnSize(p.planet, size)) + pen});
        x -= rowStep;
    }
    x = RoundToInt32(cx - R / 4);
    for (int j = 1; j <= 4; ++j) {
        legend.push_back({legendSize, x, y1, starTexts[j - 1]});
        symbols.push_back({{x - e / 2.0, y1 - e / 2.0}, R * (6 - j) / 400 + pen});
        x -= rowStep;
    }
    const PixelPoint shift =
        ClearingMove(ctx, st, legend, avoid, {{0, -1}, {1, 0}, {1, -1}, {2, -1}, {1, -2}}, 3 * e, symbols)
            .value_or(PixelPoint{});
    const std::vector<InkGlyph> legendInk = BlockInk(ctx, st, legend, shift.x, shift.y);
    avoid.insert(avoid.end(), legendInk.begin(), legendInk.end());
    for (const InkDisc& d : symbols)
        avoid.push_back(SquareInk(d, shift.x, shift.y));

    // Where the planet positions come from: series fitted to ERFA's plan94 (planets)
    // and epv00 (Earth). Keep these lines true if the source of the series changes.
    const int creditSize = CaptionSize(st, 7), hc = CaptionHeight(st, creditSize);
    const int creditStep = RoundToInt32(kColumnStep * hc);
    const int creditY = RoundToInt32(cy - 0.6 * R);
    std::vector<CaptionRun> credit;
    x = RoundToInt32(cx - R / 3);
    for (const char* line : {" 惑星の位置計算は、", " ERFA ライブラリの", "「plan94・epv00」", " の近似解による"}) {
        credit.push_back({creditSize, x, creditY, line});
        x -= creditStep;
    }
    const PixelPoint creditShift =
        ClearingMove(ctx, st, credit, avoid, {{0, -1}, {1, 0}, {1, -1}}, 2 * hc).value_or(PixelPoint{});

    x = RoundToInt32(cx - R / 4) + shift.x;
    for (const PlanetInfo& p : kPlanets) {
        p.symbol(ctx, RoundToInt32(x - e / 2.0), y0 + shift.y - e, s.*p.color, RoundToInt32(e / 2.0));
        DrawCaption(ctx, st, legendSize, x, y0 + shift.y, p.name);
        x -= rowStep;
    }
    x = RoundToInt32(cx - R / 4) + shift.x;
    for (int j = 1; j <= 4; ++j) {
        DrawCaption(ctx, st, legendSize, x, y1 + shift.y, starTexts[j - 1]);
        ctx.surface->Circle(x - e / 2.0, y1 + shift.y - e / 2.0, R * (6 - j) / 400, s.starColor);
        x -= rowStep;
    }
    for (const CaptionRun& c : credit)
        DrawCaption(ctx, st, c.size, c.x + creditShift.x, c.y + creditShift.y, c.text);
    for (const CaptionRun& c : main)
        DrawCaption(ctx, st, c.size, c.x, c.y, c.text);
}

} // namespace

void DrawAllSkyCover(const RenderSettings& s, RenderContext& ctx, const Places& places, int margin)
{
    const CaptionStyle st = DrawCoverBase(s, ctx, places, true, margin);
    if (s.edoEra)
        DrawEdoCaptions(ctx, st);
    else
        DrawStandardCaptions(s, ctx, places, st);
}

} // namespace sn
