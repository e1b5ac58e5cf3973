// A design: the whole panel kept under a name of the user's choosing, so a teacher
// keeps one a class. The text is the panel file's "name=value" lines after a first
// line that marks it as a design; both programs read it.
#pragma once

#include "core/PanelModel.h"
#include "core/RenderSettings.h"
#include "core/SettingsFields.h"

#include <QString>

#include <optional>
#include <string>

namespace sn {

// The file name extension of a design (registered as application/x-soranowa-design).
inline constexpr const char* kDesignSuffix = "soranowa";
// The first line of every design.
inline constexpr const char* kDesignMark = "soranowaDesign=1";
// The largest design a file named from outside may be: a whole panel is about 2 KB.
inline constexpr qint64 kDesignMaxBytes = 64 * 1024;

std::string DesignText(const PanelModel& panel);

// Writes `panel` to `path` whole or not at all; the message of a failure (file and
// reason), or nothing.
std::optional<QString> WriteDesign(const QString& path, const PanelModel& panel);

struct DesignRead {
    std::optional<PanelModel> panel; // set: the design, restored over `initial`
    QString error;                   // else why not, naming the file
};
// Reads a design over `initial` (the start-up panel with its place lists filled): as
// the kept panel, a field that cannot be read keeps its value, but a file without the
// design's first line is refused.
DesignRead ReadDesign(const QString& path, const PanelModel& initial, RenderSettings& settings,
                      const MunicipalityLister& municipalities);

} // namespace sn
