// Every field of RenderSettings by its own name, with its panel control, range and
// initial value; the setting of one field from text ("radiusCm=8") by working the
// panel as a user would: selecting a list entry, ticking a box, choosing a colour
// option, so that the next CaptureSettings yields the value; and the whole panel as
// text, to keep it between sessions.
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
    Text,    // a text box: a name, or a number of degrees within a range
    Derived, // not on the panel; follows other fields
};

// A list gives the number shown by its selected entry, or its position plus an offset.
enum class ListReading { ByText, ByPosition };

// The initial value of the year list: the current year, clamped into the list.
inline constexpr int kCurrentYear = -1;

// The frames of the panel; a row names the frame its control sits in.
enum class PanelFrame { None, Place, General, Constellations, Other, Stars, Edo, Planets, Colours };

// The frame's title on the panel, e.g. "星座"; empty for None.
const char* FrameTitle(PanelFrame frame);

// One field of RenderSettings: how it is named, where it sits on the panel, what the
// panel starts with and how the capture reads it. Capture, --set, --help, the initial
// panel, the stored panel and the panel's controls (their names, captions and
// bindings) all work from these rows; only the members of the row's kind are set.
struct SettingsField {
    const char* name;    // the field's own name, e.g. "showMilkyWay"
    FieldKind kind;
    const char* control; // the panel control it works, e.g. "Check1"; the month boxes'
                         // common start ("CheckKin" for CheckKin1..CheckKin12)
    PanelFrame frame;
    const char* caption; // the caption the panel shows: a tick box's text, a list's label
    const char* unit = ""; // shown in brackets after a list ("cm")
    const char* note = ""; // what --help adds: the value's meaning, or how a derived field follows

    bool PanelModel::*box = nullptr;
    bool RenderSettings::*flag = nullptr; // null for a box that is not captured
    bool initiallyOn = false;

    PanelList PanelModel::*list = nullptr;
    int RenderSettings::*number = nullptr;
    ListReading reading = ListReading::ByText;
    int offset = 0;                     // value = position + offset, when read by position
    std::vector<std::string> entries{}; // empty: filled from the place table
    int initial = 0;                    // the value selected at start-up, or kCurrentYear

    int planet = -1;
    MonthFlags RenderSettings::*months = nullptr;
    MonthFlags initialMonths{};

    Color RenderSettings::*colour = nullptr; // its group in ColorGroups()

    std::string PanelModel::*text = nullptr;
    std::string RenderSettings::*words = nullptr; // a name of at most maxChars characters
    std::size_t maxChars = 0;
    double RenderSettings::*degrees = nullptr; // a decimal number from minimum to maximum
    double minimum = 0, maximum = 0;

    void (*derive)(const PanelModel&, RenderSettings&) = nullptr; // null: set by the pipeline
};

const std::vector<SettingsField>& SettingsFields();
const SettingsField* FindSettingsField(const std::string& name);

// The tick boxes of the panel that are no field of RenderSettings (the versions to
// render); they are stored with the panel but are not settable by --set.
const std::vector<SettingsField>& PanelOnlySwitches();

// The row of SettingsFields or PanelOnlySwitches whose control is `control`, or null.
const SettingsField* FindPanelControl(const std::string& control);

// The row's field in `settings` as --set writes it: 0 or 1, the number, the months
// ("1,3,5", empty for none) or the colour as #RRGGBB; empty for a derived field.
std::string SettingValue(const SettingsField& row, const RenderSettings& settings);

// The value a list row reads from the entry at `position`: by text, 0 where there is
// no such entry.
int ListValueAt(const SettingsField& row, const PanelList& list, int position);

// Selects the entry whose value is `value`; false, and the list unchanged, when none has it.
bool SelectListValue(const SettingsField& row, PanelList& list, int value);

// The own place's limits. Latitude and longitude: the extreme offices of the place
// table (竹富町 24.34°N, 稚内市 45.42°N, 与那国町 123.00°E, 根室市 145.58°E) widened
// to the half degree, which takes in every inhabited island and cape of the country
// (波照間島 24.05°N, 宗谷岬 45.52°N, 納沙布岬 145.82°E). The name: as many characters
// as the longest prefecture and municipality the sheets print (神奈川県横浜市保土ケ谷区).
inline constexpr double kOwnLatitudeMin = 24.0, kOwnLatitudeMax = 46.0;
inline constexpr double kOwnLongitudeMin = 122.5, kOwnLongitudeMax = 146.0;
inline constexpr std::size_t kOwnNameMaxChars = 12;

// What is wrong with `value` for a text row, or nothing: an empty or too long name, a
// control character, a number that is no plain decimal or lies outside the row's range.
std::optional<std::string> TextProblem(const SettingsField& row, const std::string& value);

// When the own place is chosen on `panel`, the first of its text boxes that cannot be
// drawn, as "北緯: …" (the row's caption, for the window) or "ownLatitude: …" (its
// name, for the command line); nothing when the lists choose the place.
std::optional<std::string> OwnPlaceProblem(const PanelModel& panel, bool byCaption);

// The degrees a number row's text stands for (full-width digits read as a Japanese
// input method types them); 0 for a text that is no number.
double DegreesOf(const std::string& typed);

// The municipality names of a prefecture (1-based), as the municipality list shows them.
using MunicipalityLister = std::function<std::vector<std::string>(int prefecture)>;

// The prefecture chosen at start-up (1-based).
inline constexpr int kInitialPrefectureNo = 25;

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

// The whole panel as lines "name=value": every switch, list value, month row, colour
// option by control name and user colour ("name.user=#RRGGBB"), the version boxes and
// the chooser's current colour.
std::string StorePanel(const PanelModel& panel);

// The panel of a StorePanel text, starting from `initial` (the start-up panel with its
// place lists filled). A field whose line is missing, unreadable or out of range keeps
// its initial value, silently; unknown lines are passed over, so a text from another
// version of the program restores what it can. A group whose user option is selected
// takes its user colour into `settings`, as the chooser would have.
PanelModel RestorePanel(const std::string& text, const PanelModel& initial, RenderSettings& settings,
                        const MunicipalityLister& municipalities);

} // namespace sn
