// The checks of the own place that need the data path and the faces: both programs
// refuse a place their sheets could not show before anything is drawn.
#pragma once

#include "core/PanelModel.h"

#include <optional>
#include <string>

namespace sn {

// The first character of `name` that the Shift-JIS data path cannot hold or the
// gothic face (every face falls back on it) has no glyph for, as a message; nothing
// when every one can be printed.
std::optional<std::string> UnprintableInName(const std::string& name);

// OwnPlaceProblem, then UnprintableInName of the name, prefixed as OwnPlaceProblem
// prefixes: the row's caption for the window, its field name for the command line.
std::optional<std::string> OwnPlaceRefusal(const PanelModel& panel, bool byCaption);

} // namespace sn
