// The floor of a preview render: only what soranowa-render must do to make the
// preview file. It starts the toolkit offscreen with the sheets' font set-up, draws one
// text through the preview picture (the glyphs read from the face file, drawn as a
// glyph run) and writes the picture at the preview's size the preview's way (its own
// PNG writer, a palette for a picture of few colours), then ends as soranowa-render
// does. scripts/bench.sh times it in the same runs as soranowa-render.
#include "core/RenderSettings.h"
#include "platform/PreviewSurface.h"
#include "platform/SheetFontConfig.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {
// The preview picture of the default 8 cm disc: (51 + 272 + 5) * 2 pixels.
constexpr int kPreviewSide = 656;
// A caption of the preview's usual size: a 10-point cell at 15 twips a pixel.
constexpr int kCellHeight = 13;
constexpr int kCellWidth = 6;
constexpr int kTextAt = 24;
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soranowa-floor OUT.png\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    sn::UseSheetFontsOnly();
    QGuiApplication app(argc, argv);

    sn::PreviewSurface picture;
    picture.ResizePicture(kPreviewSide, kPreviewSide);
    picture.Cls();
    sn::TextRun run;
    run.x = run.y = kTextAt;
    run.height = kCellHeight;
    run.width = kCellWidth;
    run.faceName = sn::kGothicFace;
    run.text = "全天用";
    picture.TextOut(run);
    const bool ok = picture.SavePng(QString::fromLocal8Bit(argv[1]));
    std::fflush(nullptr);
    // Ends as soranowa-render does, without tearing the toolkit down.
    std::_Exit(ok ? 0 : 1);
}
