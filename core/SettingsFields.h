// Every field of RenderSettings by its own name, with its range and initial value,
// and the setting of one field from text ("radiusCm=8") by working the panel as a
// user would: selecting a list entry, ticking a box, choosing a colour option. The
// next CaptureSettings then yields the value. Used by the command-line renderer.
#pragma once

#include "core/PanelModel.h"
#include "core/RenderSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sn {

enum class FieldKind {
    Switch,  // a tick box: 0 or 1
    List,    // a drop-down list: a whole number among its entries
    Months,  // twelve month boxes: "1,3,5", or empty for none
    Colour,  // a colour group: #RRGGBB, &H00BBGGRR or the control name of one option
    Derived, // not on the panel; follows other fields
};

struct SettingsField {
    const char* name;    // the field's own name, e.g. "showMilkyWay"
    FieldKind kind;
    const char* control; // the panel control it works, e.g. "Check1"
    const char* caption; // the control's caption on the panel
};

const std::vector<SettingsField>& SettingsFields();
const SettingsField* FindSettingsField(const std::string& name);

// The municipality names of a prefecture (1-based), as the municipality list shows them.
using MunicipalityLister = std::function<std::vector<std::string>(int prefecture)>;

// Fills the prefecture list with the 47 names and selects the 25th, and the
// municipality list with that prefecture's names, selecting the 11th, or the first
// when it has fewer (the main window's start-up state).
void FillPlaceLists(PanelModel& panel, const std::vector<std::string>& prefectureNames,
                    const MunicipalityLister& municipalities);

// Applies one "FIELD=VALUE". A colour value selects the group's user option and stores
// the colour in `settings` at once (a user option keeps the field at capture); an
// option's control name selects that option. prefectureNo refills the municipality
// list and selects its first entry. Returns a message when the name is unknown or the
// value out of range; the panel is then unchanged.
std::optional<std::string> ApplySetting(const std::string& assignment, PanelModel& panel, RenderSettings& settings,
                                        const MunicipalityLister& municipalities);

// Applies several assignments; every prefectureNo goes first, so municipalityNo is
// checked against the prefecture finally chosen. Stops at the first refusal.
std::optional<std::string> ApplySettings(const std::vector<std::string>& assignments, PanelModel& panel,
                                         RenderSettings& settings, const MunicipalityLister& municipalities);

// One line per field: name, range and the value the panel starts with (`initial` is the
// start-up panel with its place lists filled).
std::string SettingsHelp(const PanelModel& initial);

} // namespace sn
