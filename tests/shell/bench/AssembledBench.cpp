// Not a test: how fast the assembled view draws. Prints the time of the first view
// (both sheet images) beside the time of the preview command for the same panel, and
// the frames per second of turning: each frame composes the turned disc image and
// the cover image into a widget-sized picture, as a paint of the view does.
#include "core/PanelModel.h"
#include "data/Places.h"
#include "platform/PreviewSurface.h"
#include "render/AssembledView.h"
#include "render/PanelPlaces.h"
#include "render/RenderSheets.h"
#include "shell/gui/AssembledView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    using namespace sn;
    const Places places = LoadPlaces();
    PanelModel panel = InitialPanel(2025);
    FillPanelPlaces(panel, places);
    RenderSettings s;
    CaptureRenderSettings(panel, s);
    constexpr int kRuns = 5;
    constexpr int kFrames = 600; // ten seconds at 60 frames a second

    QElapsedTimer t;
    double preview = 1e9, previewCover = 1e9, first = 1e9;
    RenderSettings withCover = s;
    withCover.makeCover = true;
    for (int i = 0; i < kRuns; ++i) {
        PreviewSurface picture;
        const int side = PictureSide(PreviewScale(s.radiusCm));
        t.start();
        picture.ResizePicture(side, side);
        RenderContext ctx;
        PreviewCommand(panel, s, places, picture, ctx);
        picture.Image();
        preview = std::min(preview, t.nsecsElapsed() / 1e6);
        t.start();
        PreviewCommand(panel, withCover, places, picture, ctx);
        picture.Image();
        previewCover = std::min(previewCover, t.nsecsElapsed() / 1e6);

        AssembledSheets sheets;
        t.start();
        sheets.Render(s, places, true);
        first = std::min(first, t.nsecsElapsed() / 1e6);
    }

    AssembledSheets sheets;
    sheets.Render(s, places, true);
    QImage frame(sheets.Side(), sheets.Side(), QImage::Format_ARGB32_Premultiplied);
    t.start();
    for (int i = 0; i < kFrames; ++i) {
        QPainter p(&frame);
        p.fillRect(frame.rect(), Qt::lightGray);
        sheets.Compose(p, i * 0.01);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("8 cm, all-sky: first view %.1f ms (preview command %.1f ms, with the cover %.1f ms); turning %.0f frames per second "
                "(%.2f ms a frame)\n",
                first, preview, previewCover, kFrames / (ms / 1000), ms / kFrames);
    return 0;
}
