// soranowa-render --all-places DIR: a kit PDF for every municipality of the place
// table, for an education board or a publisher. The places are shared out to worker
// processes, one a core, each with its own toolkit: the PDF engine and its fonts are
// never used by two threads at once. Each file goes through the safe output path; a
// place that fails is told on stderr with its name, and the others are still written.
#pragma once

#include "core/PanelModel.h"
#include "core/RenderSettings.h"
#include "data/Places.h"
#include "shell/cli/CliOptions.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sn::cli {

struct PlaceFile {
    int prefectureNo = 0, municipalityNo = 0;
    std::string name; // prefecture and municipality, e.g. 滋賀県高島市
    QString file;     // DIR/25-11_滋賀県高島市.pdf
};

// Every municipality of `places`, in table order, with the file its kit goes to.
std::vector<PlaceFile> PlaceFiles(const Places& places, const QString& dir);

// Writes every kit and returns the exit status: 0, or 1 when any place failed (each
// told on stderr). `panel` and `settings` are as the options set them (a design, the
// settings); each kit is that panel with its place chosen. `startPainting` sets the
// toolkit up in a worker (a status on failure). `workers` 0: one a core.
int WriteAllPlaces(const Options& opt, const Places& places, const PanelModel& panel, const RenderSettings& settings,
                   const std::function<std::optional<int>()>& startPainting, unsigned workers = 0);

} // namespace sn::cli
