// The preview command as the main window runs it, timed inside one process: the
// all-sky 8 cm disc with every layer on, drawn into the preview picture again and
// again. Prints the median and the fastest of the runs in milliseconds.
#include "core/PanelModel.h"
#include "core/SettingsFields.h"
#include "data/DataFiles.h"
#include "data/Places.h"
#include "platform/PreviewSurface.h"
#include "render/PanelPlaces.h"
#include "render/RenderSheets.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace sn;

constexpr int kDefaultRuns = 30;
constexpr int kWarmupRuns = 3;
// Any year of the planet series' span; the time does not depend on it.
constexpr int kYear = 2025;

} // namespace

int main(int argc, char** argv)
{
    // scripts/bench.sh runs it from the checkout, which holds DATA/.
    if (std::filesystem::exists("DATA"))
        SetDataRoot(std::filesystem::current_path());
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    const Places places = LoadPlaces();
    PanelModel panel = InitialPanel(kYear);
    FillPanelPlaces(panel, places);
    RenderSettings settings;
    const std::vector<std::string> everyLayer = {
        "showMilkyWay=1",  "showConstellationLines=1", "showConstellationNames=1", "showGreatTriangles=1",
        "showRaLines=1",   "showDecCircles=1",         "showEquator=1",            "showEcliptic=1",
        "showVenus=1",     "showMars=1",               "showJupiter=1",            "showSaturn=1",
        "faintestMagnitude=5"};
    if (auto err = ApplySettings(everyLayer, panel, settings, MunicipalityListerOf(places))) {
        std::fprintf(stderr, "%s\n", err->c_str());
        return 1;
    }
    CaptureRenderSettings(panel, settings);

    // The main window's picture, sized once as its preview command does.
    PreviewSurface picture;
    const int side = PictureSide(PreviewScale(settings.radiusCm));
    picture.ResizePicture(side, side);
    RenderContext ctx;
    std::vector<double> ms;
    for (int i = 0; i < kWarmupRuns + runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (auto err = PreviewCommand(panel, settings, places, picture, ctx)) {
            std::fprintf(stderr, "%s\n", err->c_str());
            return 1;
        }
        picture.Image(); // the window shows the finished image
        const auto t1 = std::chrono::steady_clock::now();
        if (i >= kWarmupRuns)
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.2f %.2f\n", ms[ms.size() / 2], ms.front());
    return 0;
}
