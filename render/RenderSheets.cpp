#include "render/RenderSheets.h"

#include "disc/DiscPoints.h"
#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "cover/CoverLayers.h"
#include "data/Catalogue.h"
#include "disc/DiscLayers.h"
#include "render/LaterPart.h"

#include <exception>
#include <future>
#include <new>
#include <system_error>
#include <tuple>
#include <utility>

namespace sn {

namespace {
bool ShowsFigures(const RenderSettings& s) { return s.showGreatTriangles || s.showConstellationLines; }
} // namespace

Scale PrinterScale(int radiusCm, double tpp)
{
    const auto r = static_cast<std::int32_t>(RoundHalfEven(radiusCm * static_cast<double>(kTwipsPerCm) / tpp));
    const auto m = static_cast<std::int32_t>(RoundHalfEven(kMarginTwips / tpp));
    return {r, m, m + r + 1};
}

Scale PreviewScale(int radiusCm)
{
    const std::int32_t r = radiusCm * kPreviewPixelsPerCm;
    return {r, kPreviewMargin, kPreviewMargin + r + 1};
}

int PictureSide(const Scale& s) { return (s.margin + s.discRadius + kPictureGap) * 2; }

void CaptureRenderSettings(const PanelModel& panel, RenderSettings& s)
{
    s.edoFontName = kEdoFace;
    CaptureSettings(panel, s);
}

RenderContext SheetContext(DrawingSurface& surface, const Scale& scale, bool toPrinter, bool isAllSky)
{
    RenderContext ctx;
    ctx.surface = &surface;
    ctx.toPrinter = toPrinter;
    ctx.isAllSky = isAllSky;
    ctx.discRadius = scale.discRadius;
    ctx.margin = scale.margin;
    ctx.centerX = ctx.centerY = scale.center;
    return ctx;
}

void DrawDiscSheet(const RenderSettings& s, RenderContext& ctx) { DrawDiscSheet(s, ReadSkyData(s), ctx); }

void DrawDiscSheet(const RenderSettings& s, const SkyData& sky, RenderContext& ctx)
{
    const bool isAllSky = ctx.isAllSky;
    DrawingSurface& surf = *ctx.surface;

    // Disc background: a bare black outline for the white option, else a disc filled
    // with the chosen colour inside a white outline.
    if (s.discOutlineOnly) {
        surf.SetFillStyle(kFillTransparent);
        surf.SetForeColor(kBlack);
    } else {
        surf.SetForeColor(kWhite);
        surf.SetFillStyle(kFillSolid);
        surf.SetFillColor(s.discColor);
    }
    surf.SetDrawStyle(kSolid);
    surf.Circle(ctx.centerX, ctx.centerY, ctx.discRadius);

    DrawDateRing(s, ctx, isAllSky, ctx.margin);

    if (s.showMilkyWay)
        DrawMilkyWay(s, ctx, ProjectRecords(isAllSky, ctx.discRadius, sky.milkyWay));
    if (s.showRaLines)
        DrawRaLines(s, ctx, isAllSky);
    if (s.showDecCircles)
        DrawDecCircles(s, ctx, isAllSky);
    if (s.showEquator)
        DrawEquator(s, ctx, isAllSky);
    if (s.showEcliptic)
        DrawEcliptic(s, ctx, isAllSky);

    const DiscPointArray stars = ProjectRecords(isAllSky, ctx.discRadius, sky.stars);

    if (ShowsFigures(s))
        DrawFigures(s, ctx, stars, sky.figures);
    DrawStars(s, ctx, stars);

    // Every label of the sheet is placed before the first is drawn.
    std::vector<DiscText> names;
    if (s.showConstellationNames)
        names = NameTexts(s, ctx, isAllSky, sky.names, stars, sky.stars);
    PlanetMarkSet marks;
    for (std::size_t i = 0; i < kPlanets.size(); ++i)
        if (s.*kPlanets[i].shown)
            marks[i] = PlanetMarks(s, ctx, kPlanets[i].planet, s.year, s.month, s.day, s.*kPlanets[i].months, isAllSky,
                                   sky.series[i]);
    for (const std::string& text : PlaceDiscTexts(s, ctx, stars, sky.figures, names, marks))
        surf.LeaveOutLabel(text);

    if (s.showConstellationNames)
        DrawNameTexts(s, ctx, names);
    for (std::size_t i = 0; i < kPlanets.size(); ++i)
        if (s.*kPlanets[i].shown)
            DrawPlanetMarks(s, ctx, kPlanets[i].planet, marks[i]);
}

void DrawCoverSheet(const RenderSettings& s, RenderContext& ctx, const Places& places)
{
    if (ctx.isAllSky)
        DrawAllSkyCover(s, ctx, places, ctx.margin);
    else
        DrawSouthernCover(s, ctx, places, ctx.margin);
}

namespace {
// `read` on a thread of its own, or when the result is asked for if the system gives
// no thread.
template <class Read>
auto Beside(Read read)
{
    try {
        return std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, read);
    }
}
} // namespace

SkyData ReadSkyData(const RenderSettings& s)
{
    // Read side by side in three parts, a preview's 1.3 ms of reading in the time of
    // its longest part (files unchanged since an earlier command are not read again);
    // a file that cannot be read is told as when they are read one after another: the
    // first of the series, the stars, the Milky Way, the figures and the names.
    auto series = Beside([&s] { return ReadShownPlanetSeries(s); });
    auto lines = Beside([&s] {
        std::pair<FigureLines, NameArray> read;
        if (ShowsFigures(s))
            read.first = ReadFigureFile(s.edoEra);
        if (s.showConstellationNames)
            read.second = ReadNameFile(s.edoEra);
        return read;
    });
    SkyData sky;
    std::exception_ptr starsFailed;
    try {
        sky.stars = ReadStarRecords();
        if (s.showMilkyWay)
            sky.milkyWay = ReadMilkyWayRecords();
    } catch (...) {
        starsFailed = std::current_exception();
    }
    sky.series = series.get();
    if (starsFailed)
        std::rethrow_exception(starsFailed);
    std::tie(sky.figures, sky.names) = lines.get();
    return sky;
}

PlanetSeriesSet ReadShownPlanetSeries(const RenderSettings& s)
{
    PlanetSeriesSet series;
    for (std::size_t i = 0; i < kPlanets.size(); ++i)
        if (s.*kPlanets[i].shown)
            series[i] = ReadPlanetSeries(kPlanets[i].seriesStem);
    return series;
}

void RenderSheets(const RenderSettings& s, const Places& places, RenderContext& ctx)
{
    RenderSheets(s, places, ReadSkyData(s), ctx);
}

void RenderSheets(const RenderSettings& s, const Places& places, const SkyData& sky, RenderContext& ctx)
{
    ctx.surface->SetDrawWidth(OutlinePenWidth(ctx));
    try {
        DrawDiscSheet(s, sky, ctx);
        if (ctx.toPrinter)
            ctx.surface->EndDoc();
        if (!s.makeCover)
            return;
        if (!ctx.toPrinter)
            ctx.surface->Cls();
        DrawCoverSheet(s, ctx, places);
        if (ctx.toPrinter)
            ctx.surface->EndDoc();
    } catch (...) {
        if (ctx.toPrinter)
            ctx.surface->AbortDoc();
        throw;
    }
}

std::uint64_t AllSkyMilkyWayNumbers(const RenderSettings& s, const Scale& scale, bool toPrinter, const SkyData& sky)
{
    if (!s.showMilkyWay)
        return 0;
    RenderContext allSky;
    allSky.toPrinter = toPrinter;
    allSky.discRadius = scale.discRadius;
    return MilkyWayNumbersTaken(allSky, ProjectRecords(true, scale.discRadius, sky.milkyWay));
}

namespace {

std::optional<std::string> RunVersions(const PanelModel& panel, const RenderSettings& s, const Places& places,
                                       DrawingSurface& surface, bool toPrinter, RenderContext& ctx,
                                       const SkyData* given)
{
    // Without a chosen municipality the render would take the prefecture row's
    // coordinates, 0 and 0: nothing is drawn then.
    if (AnyVersionTicked(panel) && panel.combo4.selected < 0)
        return std::string(kNoMunicipalityMessage);
    const Scale scale = toPrinter ? PrinterScale(s.radiusCm, surface.TwipsPerPixelX()) : PreviewScale(s.radiusCm);
    SkyData read;
    auto draw = [&](bool isAllSky) {
        ctx = SheetContext(surface, scale, toPrinter, isAllSky);
        RenderSheets(s, places, given ? *given : read, ctx);
    };
    try {
        if (AnyVersionTicked(panel) && !given)
            read = ReadSkyData(s);
        const SkyData& sky = given ? *given : read;
        if (panel.check8 && panel.check9) {
            // The southern version, whose labels take the longest to place, is drawn
            // beside the all-sky one; its sheets follow the all-sky sheets.
            RenderContext southern;
            LaterPart later(
                surface,
                [&](PartTarget& on) {
                    southern = SheetContext(on.surface, scale, toPrinter, false);
                    RenderSheets(s, places, sky, southern);
                },
                [&] { return AllSkyMilkyWayNumbers(s, scale, toPrinter, sky); });
            draw(true);
            // The context is the southern version's from here, as drawn after, even
            // should it fail.
            const auto southernOnSurface = [&] {
                ctx = southern;
                ctx.surface = &surface;
            };
            try {
                later.Finish();
            } catch (...) {
                southernOnSurface();
                throw;
            }
            southernOnSurface();
        } else if (panel.check8) {
            draw(true);
        } else if (panel.check9) {
            draw(false);
        }
    } catch (const std::bad_alloc&) {
        throw; // the front end words it with the memory it has
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace

bool AnyVersionTicked(const PanelModel& panel) { return panel.check8 || panel.check9; }

std::optional<std::string> PreviewCommand(const PanelModel& panel, const RenderSettings& s, const Places& places,
                                          DrawingSurface& picture, RenderContext& ctx, const SkyData* sky)
{
    return RunVersions(panel, s, places, picture, false, ctx, sky);
}

std::optional<std::string> PrintCommand(const PanelModel& panel, const RenderSettings& s, const Places& places,
                                        DrawingSurface* printer, RenderContext& ctx, const SkyData* sky)
{
    if (!printer)
        return std::string(kNoPrinterMessage);
    return RunVersions(panel, s, places, *printer, true, ctx, sky);
}

} // namespace sn
