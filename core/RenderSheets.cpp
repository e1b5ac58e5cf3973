/*
 * Draws one or both versions of the disc, each with its cover when asked for, on the preview
 * picture or the printer. PreviewCommand and PrintCommand pick the target, RunVersions calls
 * RenderSheets for each ticked version, and RenderSheets captures the panel, fixes the scale in
 * the shared RenderContext and has the layers draw. The context must be filled before DrawDisc,
 * which takes surface, centre and radius from it. A failure travels up as an exception and becomes
 * the message RunVersions returns; nullopt means none occurred.
 */
#include "core/RenderSheets.h"

#include "astro/Projection.h"
#include "core/Numeric.h"
#include "core/RotatedText.h"
#include "cover/CoverLayers.h"
#include "data/Catalogue.h"
#include "disc/DiscLayers.h"

#include <exception>

namespace sn {

// Radius and margin are rounded first and the centre is summed from the results, so the three
// agree to the pixel: r 100 and m 20 give centre 121.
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

// A 900-pixel picture in a 600-pixel viewport scrolls up to 300; one that fits gives 0, never a
// negative maximum.
int ScrollMaximum(int side, int viewportExtent)
{
    const int m = side - viewportExtent;
    return m >= 1 ? m : 0;
}

namespace {

void DrawDisc(RenderJob& job, bool isAllSky)
{
    const RenderSettings& s = *job.settings;
    RenderContext& ctx = *job.ctx;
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
    // No colour is passed, so the outline takes ForeColor; its width is the one RenderSheets set
    // for the target. Drawn first, because a filled disc would cover earlier layers.
    surf.Circle(ctx.centerX, ctx.centerY, ctx.discRadius);

    DrawDateRing(s, ctx, isAllSky, ctx.margin);

    if (s.showMilkyWay) {
        const DiscPointArray points = ProjectRecords(isAllSky, ctx.discRadius, ParseSkyRecords(ReadMilkyWayFile()));
        DrawMilkyWay(s, ctx, points);
    }
    if (s.showRaLines)
        DrawRaLines(s, ctx, isAllSky);
    if (s.showDecCircles)
        DrawDecCircles(s, ctx, isAllSky);
    if (s.showEquator)
        DrawEquator(s, ctx, isAllSky);
    if (s.showEcliptic)
        DrawEcliptic(s, ctx, isAllSky);

    // Read even with figures and names off, because DrawStars needs them; the three layers share
    // this one projection.
    const SkyArray starRecords = ParseSkyRecords(ReadStarFile());
    const DiscPointArray stars = ProjectRecords(isAllSky, ctx.discRadius, starRecords);

    if (s.showGreatTriangles || s.showConstellationLines)
        DrawFigures(s, ctx, stars, ReadFigureFile(s.edoEra));
    DrawStars(s, ctx, stars);
    if (s.showConstellationNames)
        DrawNames(s, ctx, isAllSky, ReadNameFile(s.edoEra), stars, starRecords);

    for (const PlanetInfo& p : kPlanets)
        if (s.*p.shown)
            DrawPlanetPositions(s, ctx, p.planet, s.year, s.month, s.day, s.*p.months, isAllSky);
}

} // namespace

void RenderSheets(RenderJob& job, bool isAllSky)
{
    RenderSettings& s = *job.settings;
    RenderContext& ctx = *job.ctx;

    s.edoFontName = kEdoFace;
    // Must come before the scale, which uses the captured radius.
    CaptureSettings(*job.panel, s);

    ctx.isAllSky = isAllSky;
    Scale scale{};
    if (ctx.toPrinter) {
        ctx.surface = job.printer;
        scale = PrinterScale(s.radiusCm, ctx.surface->TwipsPerPixelX());
        ctx.surface->SetDrawWidth(2);
    } else {
        ctx.surface = job.preview;
        scale = PreviewScale(s.radiusCm);
        ctx.surface->SetDrawWidth(1);
        const int side = PictureSide(scale);
        if (job.viewport) {
            job.viewport->ResizePicture(side, side);
            job.viewport->SetScrollMaxima(ScrollMaximum(side, job.viewport->ViewportHeight()),
                                          ScrollMaximum(side, job.viewport->ViewportWidth()));
        }
    }
    ctx.discRadius = scale.discRadius;
    ctx.margin = scale.margin;
    ctx.centerX = ctx.centerY = scale.center;

    try {
        DrawDisc(job, isAllSky);
        if (ctx.toPrinter)
            ctx.surface->EndDoc();
        if (!s.makeCover)
            return;
        // The preview has a single picture, so the disc is cleared before the cover; on the
        // printer, EndDoc has already made the cover a separate document.
        if (!ctx.toPrinter)
            ctx.surface->Cls();
        if (isAllSky)
            DrawAllSkyCover(s, ctx, *job.places, ctx.margin);
        else
            DrawSouthernCover(s, ctx, *job.places, ctx.margin);
        if (ctx.toPrinter)
            ctx.surface->EndDoc();
    } catch (...) {
        // Concerns the unfinished document only: when the cover fails, the disc's document has
        // already been ended.
        if (ctx.toPrinter)
            ctx.surface->AbortDoc();
        throw;
    }
}

namespace {

std::optional<std::string> RunVersions(RenderJob& job)
{
    // Without a chosen municipality the render would take the prefecture row's
    // coordinates, 0 and 0: nothing is drawn then.
    if ((job.panel->check8 || job.panel->check9) && job.panel->combo4.selected < 0)
        return std::string(kNoMunicipalityMessage);
    try {
        // If this version throws, the southern one is not attempted.
        if (job.panel->check8)
            RenderSheets(job, true);
        if (job.panel->check9)
            RenderSheets(job, false);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> PreviewCommand(RenderJob& job)
{
    job.ctx->toPrinter = false;
    return RunVersions(job);
}

std::optional<std::string> PrintCommand(RenderJob& job)
{
    // RenderSheets dereferences the printer without a check, so a missing one has to stop here.
    if (!job.printer)
        return std::string("プリンタがありません");
    job.ctx->toPrinter = true;
    return RunVersions(job);
}

} // namespace sn
