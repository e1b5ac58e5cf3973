// The preview command as the main window runs it, timed inside one process: the
// all-sky 8 cm disc with every layer on, drawn into the preview picture again and
// again. Prints the median and the fastest of the runs in milliseconds.
#include "core/PanelModel.h"
#include "core/RenderSheets.h"
#include "core/SettingsFields.h"
#include "data/DataFiles.h"
#include "data/Places.h"
#include "platform/PreviewSurface.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace sn;

// The GUI's viewport: 673 pixels square (10095 twips at 15 twips per pixel).
constexpr int kViewportPixels = 673;
constexpr int kDefaultRuns = 30;
constexpr int kWarmupRuns = 3;
// Any year of the planet series' span; the time does not depend on it.
constexpr int kYear = 2025;

class Viewport : public PreviewViewport {
public:
    explicit Viewport(PreviewSurface& p) : picture_(p) {}
    void ResizePicture(int w, int h) override { picture_.ResizePicture(w, h); }
    int ViewportWidth() const override { return kViewportPixels; }
    int ViewportHeight() const override { return kViewportPixels; }
    void SetScrollMaxima(int, int) override {}

private:
    PreviewSurface& picture_;
};

} // namespace

int main(int argc, char** argv)
{
    SetExecutablePath(argv[0]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    const Places places = LoadPlaces();
    const MunicipalityLister lister = [&places](int p) {
        std::vector<std::string> names;
        for (int m = 1; m <= MunicipalityCount(places.table, p); ++m)
            names.push_back(MunicipalityName(places.table, p, m));
        return names;
    };
    PanelModel panel = InitialPanel(kYear);
    std::vector<std::string> prefectures;
    for (int p = 1; p <= kPrefectureCount; ++p)
        prefectures.push_back(PrefectureName(places.table, p));
    FillPlaceLists(panel, prefectures, lister);
    RenderSettings settings;
    const std::vector<std::string> everyLayer = {
        "showMilkyWay=1",  "showConstellationLines=1", "showConstellationNames=1", "showGreatTriangles=1",
        "showRaLines=1",   "showDecCircles=1",         "showEquator=1",            "showEcliptic=1",
        "showVenus=1",     "showMars=1",               "showJupiter=1",            "showSaturn=1",
        "faintestMagnitude=5"};
    if (auto err = ApplySettings(everyLayer, panel, settings, lister)) {
        std::fprintf(stderr, "%s\n", err->c_str());
        return 1;
    }

    PreviewSurface picture;
    Viewport viewport(picture);
    RenderContext ctx;
    RenderJob job{&panel, &settings, &ctx, &places, &picture, &viewport, nullptr};
    std::vector<double> ms;
    for (int i = 0; i < kWarmupRuns + runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (auto err = PreviewCommand(job)) {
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
