/*
 * Fills the panel's start-up state and copies the panel into the render settings, both driven by
 * the SettingsFields table, whose rows hold member pointers into the two structs. InitialPanel
 * writes the panel, CaptureSettings reads it, and a row's kind decides which pointers are used.
 * User colours take another path: ChooseUserColor writes the settings directly and capture leaves
 * them alone.
 */
#include "core/PanelModel.h"

#include "core/SettingsFields.h"

#include <algorithm>
#include <cstdlib>

namespace sn {

const std::string& PanelList::SelectedText() const
{
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    if (selected < 0 || selected >= static_cast<int>(entries.size()))
        return empty;
    return entries[static_cast<std::size_t>(selected)];
}

PanelModel InitialPanel(int currentYear)
{
    PanelModel p;
    for (const auto* rows : {&SettingsFields(), &PanelOnlySwitches()}) {
        for (const SettingsField& f : *rows) {
            switch (f.kind) {
            case FieldKind::Switch:
                p.*f.box = f.initiallyOn;
                break;
            case FieldKind::List: {
                PanelList& list = p.*f.list;
                list.entries = f.entries;
                // A year outside the list is pulled to its nearest end: 2060 selects 2050.
                const int initial =
                    f.initial == kCurrentYear ? std::clamp(currentYear, kFirstYear, kLastYear) : f.initial;
                SelectListValue(f, list, initial);
                break;
            }
            case FieldKind::Months:
                p.months[static_cast<std::size_t>(f.planet)] = f.initialMonths;
                break;
            case FieldKind::Colour: {
                const auto g = static_cast<std::size_t>(ColorGroupIndex(f.colour));
                p.colorOption[g] = ColorGroups()[g].initial;
                p.userSwatch[g] = kButtonShadow;
                break;
            }
            case FieldKind::Text:
            case FieldKind::Derived:
                break;
            }
        }
    }
    return p;
}

// Text that starts with no number reads as 0 and, like the 1 below, is clamped to 2000.
int ClampedYear(const std::string& shortDate)
{
    // The leading-number rule: "1/27/2005" gives 1.
    const int year = static_cast<int>(std::strtod(shortDate.substr(0, 4).c_str(), nullptr));
    return std::clamp(year, kFirstYear, kLastYear);
}

void CaptureSettings(const PanelModel& p, RenderSettings& s)
{
    for (const SettingsField& f : SettingsFields()) {
        switch (f.kind) {
        case FieldKind::Switch:
            s.*f.flag = p.*f.box;
            break;
        case FieldKind::List: {
            const PanelList& list = p.*f.list;
            s.*f.number = ListValueAt(f, list, list.selected);
            break;
        }
        case FieldKind::Months:
            s.*f.months = p.months[static_cast<std::size_t>(f.planet)];
            break;
        case FieldKind::Colour: {
            // A selected user option keeps the colour the chooser stored.
            const int g = ColorGroupIndex(f.colour);
            const ColorGroup& group = ColorGroups()[static_cast<std::size_t>(g)];
            const ColorOption* opt = group.Option(p.colorOption[static_cast<std::size_t>(g)]);
            // A user option, or a selection that matches no option, leaves the field as it is;
            // writing here would overwrite the colour ChooseUserColor stored.
            if (opt && !opt->isUser)
                s.*f.colour = opt->stored;
            break;
        }
        case FieldKind::Text:
            if (f.words)
                s.*f.words = p.*f.text;
            else
                s.*f.degrees = DegreesOf(p.*f.text);
            break;
        // Rows run in table order, so a derive function finds only the rows before it freshly
        // captured in s.
        case FieldKind::Derived:
            if (f.derive)
                f.derive(p, s);
            break;
        }
    }
}

void ChooseUserColor(int group, PanelModel& panel, RenderSettings& settings, ColorChooser& chooser)
{
    const auto& groups = ColorGroups();
    if (group < 0 || group >= kColorGroupCount)
        return;
    // Keeps the low 24 bits, the &H00BBGGRR layout. Cancelling returns the preset, which is then
    // stored like a picked colour.
    const Color c = chooser.Choose(panel.chooserColor) & 0xFFFFFFu;
    panel.chooserColor = c;
    settings.*groups[static_cast<std::size_t>(group)].field = c;
    panel.userSwatch[static_cast<std::size_t>(group)] = c;
}

} // namespace sn
