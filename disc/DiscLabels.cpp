// The placement step of the disc: every name and planet label of the sheet is placed
// before the names are drawn, so that each keeps clear of the others, of the stars,
// of the planet symbols and of the disc's edge, whatever the layers' order.
#include "core/Units.h"
#include "disc/DiscLayers.h"

#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "disc/DiscGeometry.h"
#include "disc/GridWidths.h"
#include "disc/LabelPlacer.h"

#include <algorithm>
#include <map>

namespace sn {

namespace {

// The least paper between a label's ink and anything else drawn, in millimetres of
// the sheet.
constexpr double kLabelClearanceMm = 0.3;
// Dots of these classes and brighter are never written over (-1 to 2).
constexpr int kBrightestFaintClass = 3;
// The candidate rings around what a label names, in half cell heights beyond the
// first. A name's own reach (Names.cpp) bounds how far from its rule's place it goes;
// the rings reach past it, since a constellation's name stands off its star by its
// rule and its nearest spots may lie on the far side of the star. A planet's date
// goes up to 6 heights, on its leader, and no farther from where its rule set it.
constexpr int kKeptNameRings = 32;
constexpr int kOtherNameRings = 8;
constexpr int kPlanetLabelRings = 12;
constexpr double kRingsPerHeight = 2;

// Two labels on one line keep at least a half-width blank (half a cell height) between
// them beyond the clearance, or "レグルス" and "12月" read as one word.
constexpr double kWordGapHeights = 0.5;

// A constellation's name may go anywhere its ink's centre lies this near one of its
// figure's stars and no nearer another figure's: it still reads as naming its figure.
constexpr double kFigureMarginHeights = 4;

// The stars of every figure where they lie on the disc, drawn or not, numbered by the
// name the figure file gives the figure; the Edo asterisms, whose file names none, each
// line a figure. `ids` maps a name to its figure.
void FigureStars(const RenderContext& ctx, const DiscPointArray& stars, const FigureLines& lines, LabelField& field,
                 std::map<std::string, int>& ids)
{
    const double r2 = static_cast<double>(ctx.discRadius) * ctx.discRadius;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const FigureLine& f = lines[i];
        if (f.greatTriangle)
            continue;
        const std::string key = f.figure.empty() ? "#" + std::to_string(i) : f.figure;
        const int id = ids.emplace(key, static_cast<int>(ids.size())).first->second;
        for (const int k : f.stars)
            if (k != 0 && stars.Holds(k) && stars[k].x * stars[k].x + stars[k].y * stars[k].y <= r2)
                field.figureStars.push_back({ToPage(ctx, stars[k].x, stars[k].y), id});
    }
}

// The figure a name names: the one of its name, else the first line through its star.
int FigureOf(const DiscText& d, const FigureLines& lines, const std::map<std::string, int>& ids)
{
    if (const auto it = ids.find(d.text); it != ids.end())
        return it->second;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].greatTriangle && lines[i].figure.empty() &&
            std::find(lines[i].stars.begin(), lines[i].stars.end(), d.star) != lines[i].stars.end())
            return ids.at("#" + std::to_string(i));
    return -1;
}

LabelRequest Request(const RenderContext& ctx, const DiscText& d, int rings, bool leader)
{
    LabelRequest r;
    r.ink = RotatedTextInkBoxes(ctx, d.Style(), d.at, d.text); // the placer judges boxes alone
    r.at = d.at;
    r.mark = d.mark;
    r.markReach = d.markReach;
    r.along = d.along;
    r.top = d.top;
    r.height = d.height;
    r.rings = rings;
    r.keep = d.keep;
    r.importance = d.importance;
    r.reach = d.reach;
    r.farReach = d.farReach;
    r.leader = leader;
    r.wordGap = kWordGapHeights * d.height;
    return r;
}

} // namespace

double LabelClearance(const RenderSettings& s, const RenderContext& ctx)
{
    // The sheet's own scale where the radius is known (the preview draws 34 pixels to
    // the centimetre), else the device's.
    const double pxPerCm = s.radiusCm > 0 ? static_cast<double>(ctx.discRadius) / s.radiusCm
                                          : kTwipsPerCm / ctx.surface->TwipsPerPixelX();
    return kLabelClearanceMm * pxPerCm / kMmPerCm;
}

std::vector<std::string> PlaceDiscTexts(const RenderSettings& s, const RenderContext& ctx,
                                        const DiscPointArray& stars, const FigureLines& figureLines,
                                        std::vector<DiscText>& names, PlanetMarkSet& marks)
{
    const std::vector<FigureSegment> figures = FigureSegments(s, ctx, stars, figureLines);
    LabelField field;
    field.centre = {static_cast<double>(ctx.centerX), static_cast<double>(ctx.centerY)};
    field.edgeRadius = ctx.discRadius - OutlinePenWidth(ctx) / 2.0;
    field.clearance = LabelClearance(s, ctx);
    const double starPen = ctx.surface->DrawWidth() / 2.0; // the pen DrawStars drew with
    for (const DiscPoint& p : stars) {
        if (p.magnitude > s.faintestMagnitude)
            continue;
        const PagePoint at = ToPage(ctx, p.x, p.y);
        const InkDisc dot{{static_cast<double>(RoundToInt32(at.x)), static_cast<double>(RoundToInt32(at.y))},
                          StarDotRadius(ctx.discRadius, p.magnitude) + starPen};
        (p.magnitude < kBrightestFaintClass ? field.marks : field.faintDots).push_back(dot);
    }
    const double figurePen = ScaledLineWidth(ctx, s.constellationLineWidth) / 2.0;
    for (const FigureSegment& f : figures)
        field.lines.push_back({f.a, f.b, figurePen});

    std::map<std::string, int> figureIds;
    FigureStars(ctx, stars, figureLines, field, figureIds);

    std::vector<LabelRequest> requests;
    std::vector<DiscText*> texts;
    for (DiscText& d : names) {
        requests.push_back(Request(ctx, d, d.keep ? kKeptNameRings : kOtherNameRings, false));
        if (d.namesFigure) {
            requests.back().figure = FigureOf(d, figureLines, figureIds);
            requests.back().figureMargin = kFigureMarginHeights * d.height;
        }
        texts.push_back(&d);
    }
    for (std::vector<PlanetMark>& planet : marks)
        for (PlanetMark& m : planet) {
            field.marks.push_back({m.label.mark, m.label.markReach});
            requests.push_back(Request(ctx, m.label, kPlanetLabelRings, true));
            // A date's leading blank lies on its symbol by the rules, its first digit
            // just outside: the symbol does not move it.
            requests.back().overOwnMark = true;
            requests.back().reach = kPlanetLabelRings / kRingsPerHeight * m.label.height;
            texts.push_back(&m.label);
        }

    const std::vector<LabelPlace> places = PlaceLabels(requests, field);
    std::vector<std::string> leftOut;
    for (std::size_t i = 0; i < places.size(); ++i) {
        DiscText& d = *texts[i];
        d.shown = places[i].shown;
        d.at = places[i].at;
        d.leader = places[i].leader;
        d.leaderFrom = places[i].leaderFrom;
        d.leaderTo = places[i].leaderTo;
        if (!d.shown)
            leftOut.push_back(d.text);
    }
    return leftOut;
}

} // namespace sn
