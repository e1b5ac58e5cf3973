// The render pipeline: draws one version of the planisphere (all-sky or southern)
// onto the preview picture or the printer, in a fixed layer order, and the preview
// and print commands that run it once per ticked version.
#pragma once

#include "core/DrawingSurface.h"
#include "core/PanelModel.h"
#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "core/Units.h"
#include "data/Places.h"
#include "data/Records.h"
#include "data/SeriesFiles.h"

#include <array>

#include <optional>
#include <string>

namespace sn {

// Preview scale: a fixed 34 pixels per centimetre and a 51-pixel (1.5 cm) margin.
inline constexpr int kPreviewPixelsPerCm = 34;
inline constexpr int kPreviewMargin = 51;
// 1.5 cm in twips.
inline constexpr double kMarginTwips = 1.5 * kTwipsPerCm;
// Gap between the disc's cut circle and the picture's edge, in pixels.
inline constexpr int kPictureGap = 5;

struct Scale {
    std::int32_t discRadius;
    std::int32_t margin;
    std::int32_t center;
};
// printer: R = radiusCm * 567 / tpp, margin = 850.5 / tpp, both rounded half to even;
// preview: R = radiusCm * 34, margin 51. centre = margin + R + 1.
Scale PrinterScale(int radiusCm, double twipsPerPixelX);
Scale PreviewScale(int radiusCm);
// The side S = (margin + R + 5) * 2 of the square a sheet needs.
int PictureSide(const Scale& s);

// The settings a render draws with: the panel captured, with the Edo-era face.
void CaptureRenderSettings(const PanelModel& panel, RenderSettings& s);

// The context of one version on `surface` at `scale`, read by every layer.
RenderContext SheetContext(DrawingSurface& surface, const Scale& scale, bool toPrinter, bool isAllSky);

// The series of the planets a render marks, read once when it starts (in the panel's
// planet order), so every mark of every sheet of one command comes from the files as
// they were then. A planet that is not shown has no terms.
using PlanetSeriesSet = std::array<PlanetSeriesTerms, 4>;
PlanetSeriesSet ReadShownPlanetSeries(const RenderSettings& s);

// Every data file the disc draws from, read and parsed once per command: both versions
// draw the same records, and no file is read twice. What a layer that is not shown
// needs is not read (a bad file of it fails no render). A file unchanged since an
// earlier command is not parsed again (data/KeptReads.h).
struct SkyData {
    SkyArray stars;
    SkyArray milkyWay;
    FigureLines figures;
    NameArray names;
    PlanetSeriesSet series;
};
// Throws DataError naming the file and line.
SkyData ReadSkyData(const RenderSettings& s);

// The two sheets of version ctx.isAllSky, each alone: the disc (background, date
// ring, sky layers) and the cover layout. The disc expects the outline pen width set.
// Without `sky` the disc reads its files first.
void DrawDiscSheet(const RenderSettings& s, RenderContext& ctx);
void DrawDiscSheet(const RenderSettings& s, const SkyData& sky, RenderContext& ctx);
void DrawCoverSheet(const RenderSettings& s, RenderContext& ctx, const Places& places);

// Draws one version (the disc, then the cover when s.makeCover) as `ctx` says. A data
// error or a failed drawing abandons the render: an unfinished print document is
// aborted, not sent, and the exception propagates to the command. Without `sky` it
// reads the files first.
void RenderSheets(const RenderSettings& s, const Places& places, RenderContext& ctx);
void RenderSheets(const RenderSettings& s, const Places& places, const SkyData& sky, RenderContext& ctx);

// The Milky Way's random numbers the all-sky disc at `scale` takes: what a southern
// version drawn beside it skips.
std::uint64_t AllSkyMilkyWayNumbers(const RenderSettings& s, const Scale& scale, bool toPrinter, const SkyData& sky);

inline constexpr const char* kNoMunicipalityMessage = "市町村を選んでください";
inline constexpr const char* kNoPrinterMessage = "プリンタがありません";

// Whether the panel asks for any version at all.
bool AnyVersionTicked(const PanelModel& panel);

// The preview and print commands: one RenderSheets per version ticked on `panel`,
// with settings already captured and the planet series read once for all of them. The picture must already have the preview's size
// (PictureSide of PreviewScale). They return the message of a failed render (nothing
// is shown here), or nothing; with no municipality chosen they draw nothing and return
// kNoMunicipalityMessage. `ctx` is left as the last version was drawn.
// With `sky` the preview draws from it instead of reading the files (read beforehand,
// while the toolkit starts).
std::optional<std::string> PreviewCommand(const PanelModel& panel, const RenderSettings& s, const Places& places,
                                          DrawingSurface& picture, RenderContext& ctx, const SkyData* sky = nullptr);
// `printer` null: nothing is drawn and kNoPrinterMessage returned.
// With `sky` the print command draws from it instead of reading the files (a command
// of many places reads them once).
std::optional<std::string> PrintCommand(const PanelModel& panel, const RenderSettings& s, const Places& places,
                                        DrawingSurface* printer, RenderContext& ctx, const SkyData* sky = nullptr);

} // namespace sn
