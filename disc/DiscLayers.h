// The layers of the turning star disc, in the order the pipeline draws them. Each
// reads its own settings, draws on ctx.surface and inherits the surface state the
// previous layer left.
#pragma once

#include "core/RenderContext.h"
#include "core/RotatedText.h"
#include "core/RenderSettings.h"
#include "data/Records.h"
#include "data/SeriesFiles.h"
#include "disc/DiscPoints.h"
#include "disc/PlanetTable.h"

#include <array>
#include <string>
#include <vector>

namespace sn {

// A label of the disc (a name or a planet's date) as its drawing rules set it, with
// what the label placer needs to move it; `shown` and `at` are where it is drawn.
struct DiscText {
    int size = 0;
    std::string face;
    int escapement = 0;
    int widthPercent = 0;
    PixelPoint at;
    std::string text;
    bool shown = true;

    PagePoint mark{};          // what it names: its star, or its planet's mark
    double markReach = 0;      // radius of the dot or symbol drawn there
    PagePoint along{}, top{};  // the label's reading and top directions on the page
    int height = 0;            // cell height
    bool keep = true;          // never left out: constellations, first-magnitude stars, planets
    double importance = 0;     // of two that may be left out, the lower goes first
    double reach = 0;          // farthest the placer may move it, page pixels
    double farReach = 0;       // and where nothing that near is clear of faint dots
    bool namesFigure = false;  // a constellation's (or Edo asterism's): may go inside its figure
    int star = 0;              // the catalogue star it hangs on

    bool leader = false;       // a thin line from the mark to a label moved away from it
    PagePoint leaderFrom{}, leaderTo{};

    TextStyle Style() const { return {size, face, escapement, widthPercent}; }
};

// One planet mark: the symbol at (x, y) and its date label.
struct PlanetMark {
    int x = 0, y = 0;
    int size = 0; // as given to the symbol
    DiscText label;
};
using PlanetMarkSet = std::array<std::vector<PlanetMark>, 4>; // in kPlanets order

void DrawDateRing(const RenderSettings& s, RenderContext& ctx, bool isAllSky, int margin);
void DrawMilkyWay(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& points);
// The random numbers DrawMilkyWay takes for `points` at ctx's radius and target, the
// dots dropped at the rim included.
std::uint64_t MilkyWayNumbersTaken(const RenderContext& ctx, const DiscPointArray& points);
void DrawRaLines(const RenderSettings& s, RenderContext& ctx, bool isAllSky);
void DrawDecCircles(const RenderSettings& s, RenderContext& ctx, bool isAllSky);
void DrawEquator(const RenderSettings& s, RenderContext& ctx, bool isAllSky);
void DrawEcliptic(const RenderSettings& s, RenderContext& ctx, bool isAllSky);
void DrawFigures(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& stars, const FigureLines& lines);
void DrawStars(const RenderSettings& s, RenderContext& ctx, const DiscPointArray& stars);
// One figure edge as DrawFigures draws it.
struct FigureSegment {
    PagePoint a, b;
    bool greatTriangle;
};
std::vector<FigureSegment> FigureSegments(const RenderSettings& s, const RenderContext& ctx,
                                          const DiscPointArray& stars, const FigureLines& lines);

// The names where their drawing rules put them, in drawing order, and drawing them
// (those shown, at their `at`). DrawNames draws them unmoved.
std::vector<DiscText> NameTexts(const RenderSettings& s, const RenderContext& ctx, bool isAllSky,
                                const NameArray& names, const DiscPointArray& stars, const SkyArray& starRecords);
void DrawNameTexts(const RenderSettings& s, RenderContext& ctx, const std::vector<DiscText>& texts);
void DrawNames(const RenderSettings& s, RenderContext& ctx, bool isAllSky, const NameArray& names,
               const DiscPointArray& stars, const SkyArray& starRecords);

// The marks of one planet from its series as the render read them; months indexed
// 1..12; and drawing them (each label shown at its `at`, with its leader if it has
// one). DrawPlanetPositions draws them unmoved.
std::vector<PlanetMark> PlanetMarks(const RenderSettings& s, const RenderContext& ctx, Planet planet, int year,
                                    int month, int day, const MonthFlags& months, bool isAllSky,
                                    const PlanetSeriesTerms& series);
void DrawPlanetMarks(const RenderSettings& s, RenderContext& ctx, Planet planet, const std::vector<PlanetMark>& marks);
void DrawPlanetPositions(const RenderSettings& s, RenderContext& ctx, Planet planet, int year, int month, int day,
                         const MonthFlags& months, bool isAllSky, const PlanetSeriesTerms& series);

// Places every name and planet label of the sheet before any is drawn (LabelPlacer.h):
// against each other, the stars as DrawStars drew them (with the surface's current
// pen), the planet symbols, the figure lines and the disc's edge, a constellation's
// name kept near its rule's place or inside its figure. Moves and hides texts in place
// and returns the texts left out.
std::vector<std::string> PlaceDiscTexts(const RenderSettings& s, const RenderContext& ctx,
                                        const DiscPointArray& stars, const FigureLines& figureLines,
                                        std::vector<DiscText>& names, PlanetMarkSet& marks);

} // namespace sn
