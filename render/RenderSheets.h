// The render pipeline: draws one version of the planisphere (all-sky or southern)
// onto the preview picture or the printer, in a fixed layer order.
#pragma once

#include "core/DrawingSurface.h"
#include "core/PanelModel.h"
#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "data/Places.h"

#include <optional>
#include <string>

namespace sn {

// Preview scale: a fixed 34 pixels per centimetre and a 51-pixel (1.5 cm) margin.
inline constexpr int kPreviewPixelsPerCm = 34;
inline constexpr int kPreviewMargin = 51;
// 1.5 cm in twips (567 twips per centimetre).
inline constexpr double kMarginTwips = 850.5;
// Gap between the disc's cut circle and the picture's edge, in pixels.
inline constexpr int kPictureGap = 5;

// The viewport that shows the preview picture and its scroll bars.
class PreviewViewport {
public:
    virtual ~PreviewViewport() = default;
    virtual void ResizePicture(int width, int height) = 0;
    virtual int ViewportWidth() const = 0;
    virtual int ViewportHeight() const = 0;
    // A scroll bar whose value lies above its new maximum moves to the maximum.
    virtual void SetScrollMaxima(int vertical, int horizontal) = 0;
};

// What the main window owns and hands to a render.
struct RenderJob {
    const PanelModel* panel = nullptr;
    RenderSettings* settings = nullptr;
    RenderContext* ctx = nullptr;
    const Places* places = nullptr;
    DrawingSurface* preview = nullptr;   // Picture1
    PreviewViewport* viewport = nullptr; // Picture2 with the scroll bars
    DrawingSurface* printer = nullptr;   // the current printer, or null when none
};

struct Scale {
    std::int32_t discRadius;
    std::int32_t margin;
    std::int32_t center;
};
// printer: R = radiusCm * 567 / tpp, margin = 850.5 / tpp, both rounded half to even;
// preview: R = radiusCm * 34, margin 51. centre = margin + R + 1.
Scale PrinterScale(int radiusCm, double twipsPerPixelX);
Scale PreviewScale(int radiusCm);
// The preview picture's side S = (margin + R + 5) * 2.
int PictureSide(const Scale& s);
// A scroll maximum: S - viewport extent when that is at least 1, else 0.
int ScrollMaximum(int side, int viewportExtent);

// Draws one version on the target chosen by job.ctx->toPrinter. A data error or a
// failed drawing abandons the render: an unfinished print document is aborted, not
// sent, and the exception propagates to the command.
void RenderSheets(RenderJob& job, bool isAllSky);

inline constexpr const char* kNoMunicipalityMessage = "市町村を選んでください";

// The preview and print commands: one RenderSheets per ticked version box. They
// return the message of a failed render (nothing is shown here), or nothing; with no
// municipality chosen they draw nothing and return kNoMunicipalityMessage.
std::optional<std::string> PreviewCommand(RenderJob& job);
std::optional<std::string> PrintCommand(RenderJob& job);

} // namespace sn
